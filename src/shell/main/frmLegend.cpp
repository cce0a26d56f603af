/*
 * Builds the legend window as two tabs of coloured squares with captions. The constructor lays out
 * the empty tabs and group boxes, restores the saved placement, and then runs BuildRows as a
 * guarded creation step. BuildRows fills the shared colour tables if they are empty, reads the
 * account types from the database, and takes person kinds and payment states from the tables
 * alone. Each row goes through AddRow, which places one square and one label at fixed pixel
 * positions, so group heights and row counts must be kept in step by hand.
 */
#include "shell/main/frmLegend.h"

#include "shell/manage/Manage.h"

#include "engine/operations/AEDataProvider.h"
#include "objmodel/core/uConsts.h"
#include "platform/ui/app/CreationStep.h"
#include "platform/ui/widgets/TemplateColor.h"

#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QTabWidget>

namespace {

// A code outside these four gives an empty caption, so its row still appears, with a coloured
// square and no text.
const char* PersonKindCaption(QChar code)
{
    switch (code.unicode()) {
    case 'C': return "Customer";
    case 'E': return "Employee";
    case 'O': return "Payee";
    case 'V': return "Vendor";
    default: return "";
    }
}

// Null and empty field values become an empty string, which BuildRows tests before it reads the
// first character.
QString Text(const Variant& value)
{
    return value.IsEmptyOrNull() ? QString() : value.ToString();
}

QGroupBox* Group(QWidget* parent, const char* name, const char* title, const QRect& geometry)
{
    auto* group = new QGroupBox(QLatin1String(title), parent);
    group->setObjectName(QLatin1String(name));
    group->setGeometry(geometry);
    return group;
}

}  // namespace

TLegendSquare::TLegendSquare(QWidget* parent) : QWidget(parent)
{
    setFixedSize(12, 12);
}

void TLegendSquare::SetColor(const QColor& color)
{
    FColor = color;
    update();
}

void TLegendSquare::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), FColor);
    painter.setPen(Qt::black);
    // A one pixel pen draws the right and bottom edges just outside the given rectangle. Shrinking
    // 12 by 12 to 11 by 11 keeps the border on pixels 0 to 11, inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

TfrmLegend::TfrmLegend(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmLegend"));
    setWindowTitle(QStringLiteral("Color Legend"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(664, 372);

    pcLegend = new QTabWidget(this);
    pcLegend->setObjectName(QStringLiteral("pcLegend"));
    pcLegend->setGeometry(6, 6, 652, 360);
    tsAccountTypes = new QWidget;
    tsAccountTypes->setObjectName(QStringLiteral("tsAccountTypes"));
    pcLegend->addTab(tsAccountTypes, QStringLiteral("&Account Types"));
    tsMisc = new QWidget;
    tsMisc->setObjectName(QStringLiteral("tsMisc"));
    pcLegend->addTab(tsMisc, QStringLiteral("&Misc."));

    // Titles on the frame line, so the rows from top 18 sit clear inside it.
    tsMisc->setStyleSheet(QStringLiteral("QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 7px; }"
                                         " QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; }"));
    gbPersonTypes = Group(tsMisc, "gbPersonTypes", "Person Types:", {8, 8, 310, 92});
    gbCustomersHistory = Group(tsMisc, "gbCustomersHistory", "Customers Payments and Charges History:", {8, 106, 310, 172});
    gbVPCHPayments = Group(gbCustomersHistory, "gbVPCHPayments", "Payments:", {8, 22, 294, 76});
    gbVPCHCharges = Group(gbCustomersHistory, "gbVPCHCharges", "Charges:", {8, 104, 294, 60});
    gbVendorsHistory = Group(tsMisc, "gbVendorsHistory", "Vendors Payments and Charges History:", {326, 8, 310, 270});
    gbCPCHPayments = Group(gbVendorsHistory, "gbCPCHPayments", "Payments:", {8, 22, 294, 60});
    gbCPCHCharges = Group(gbVendorsHistory, "gbCPCHCharges", "Charges:", {8, 88, 294, 60});
    gbCPCHConsolidated = Group(gbVendorsHistory, "gbCPCHConsolidated", "Consolidated:", {8, 154, 294, 94});

    if (TManage* manage = TManage::Instance())
        manage->RestoreFormState(this);
    lw::ui::RunCreationStep(this, [this] { BuildRows(); });
}

TfrmLegend::~TfrmLegend()
{
    FAccountTypes.reset();
    if (TManage* manage = TManage::Instance())
        manage->SaveFormState(this);
}

void TfrmLegend::AddRow(QWidget* parent, int top, const QColor& color, const QString& caption)
{
    auto* square = new TLegendSquare(parent);
    square->move(9, top);
    square->SetColor(color);
    auto* label = new QLabel(caption, parent);
    label->adjustSize();
    label->move(26, top);
}

// The table index and the position in the group run separately: entries 9 to 12 land at tops 18,
// 35, 52 and 69 of their own group.
void TfrmLegend::AddStatusRows(QGroupBox* group, int first, int last)
{
    for (int row = first, n = 0; row <= last; ++row, ++n) {
        const TAccColor& entry = uConsts::AdjustmentCaptions.at(size_t(row));
        AddRow(group, 18 + 17 * n, lw::ui::TemplateColor(entry.Color), entry.Caption);
    }
}

void TfrmLegend::BuildRows()
{
    // One call serves both tables, so it is made when either of them is empty. The tables are
    // shared, and a later legend finds them filled.
    if (uConsts::AccountTypeColors.empty() || uConsts::AdjustmentCaptions.empty())
        InitAccountTypeColors();
    if (uConsts::PersonKindColors.empty())
        InitPersonKindColors();

    TManage* manage = TManage::Instance();
    // Without a manager or a gateway the account types tab stays empty, while the groups of the
    // other tab are still filled below.
    if (TAEDataProvider* gateway = manage ? manage->Gateway() : nullptr) {
        Variant result;
        gateway->OpenProc(FAccountTypes, QStringLiteral("ae_account_type_getall"), QString(), {Variant::Null()}, result);
        const int count = FAccountTypes ? FAccountTypes->RecordCount() : 0;
        if (count > 0)
            FAccountTypes->First();
        // The count is read once and the cursor moves on at the end of each pass, so row n matches
        // record n. The third record, n = 2, sits at top 43.
        for (int n = 0; n < count; ++n) {
            const QString type = Text(FAccountTypes->FieldByName(QStringLiteral("TYPE")).Value());
            QColor color = Qt::white;
            // An empty code has no first character: its square stays white.
            if (!type.isEmpty())
                for (const TAccColor& entry : uConsts::AccountTypeColors)
                    if (entry.Code == type.at(0)) {
                        color = lw::ui::TemplateColor(entry.Color);
                        break;
                    }
            AddRow(tsAccountTypes, 9 + 17 * n, color, Text(FAccountTypes->FieldByName(QStringLiteral("DESCRIPTION")).Value()));
            FAccountTypes->Next();
        }
    }

    int n = 0;
    for (const TAccColor& entry : uConsts::PersonKindColors)
        AddRow(gbPersonTypes, 18 + 17 * n++, lw::ui::TemplateColor(entry.Color), QLatin1String(PersonKindCaption(entry.Code)));

    // The ranges divide entries 0 to 12 of the caption table without gap or overlap, so the table
    // needs at least thirteen entries in this order. Inserting one in the middle shifts the rows
    // of the later groups.
    AddStatusRows(gbVPCHPayments, 0, 2);
    AddStatusRows(gbVPCHCharges, 3, 4);
    AddStatusRows(gbCPCHPayments, 5, 6);
    AddStatusRows(gbCPCHCharges, 7, 8);
    AddStatusRows(gbCPCHConsolidated, 9, 12);
}
