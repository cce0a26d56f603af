/*
 * Prints chosen checks in one of four styles, working from an in-memory table shown in a grid.
 * Callers fill the table and call SetChecks, or load one check with LoadCheck. Print validates the
 * input, then sends a single report for the standard, voucher and wallet styles or goes check by
 * check through PrintSimple, which asks for numbers, records the prints and has MarkPrinted store
 * the numbers. FillerValues reads the style, ids and counts from fields, so these must be set
 * before it runs. FPrinted tells done whether a print was completed or clean-up is due.
 */
#include "transactions/checks/frmPrintSettings.h"

#include "transactions/common/WindowHelpers.h"
#include "codes/LedgerCodes.h"
#include "transactions/banking/BankingSupport.h"
#include "transactions/checks/frmPrintedChecks.h"

#include "controls/manager/IManage.h"
#include "controls/manager/IReportManager.h"
#include "controls/manager/ManagedWindows.h"
#include "controls/manager/ReportItem.h"
#include "controls/manager/WindowFactoryRegistry.h"
#include "engine/operations/AECheck.h"
#include "engine/operations/AEDataProvider.h"
#include "engine/operations/AEPerson.h"
#include "engine/registers/AEPrintedCheckRegistry.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/core/ScopedTransaction.h"
#include "objmodel/core/uConsts.h"
#include "platform/core/Exception.h"
#include "platform/db/MemTable.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/grids/DataGridModel.h"
#include "platform/ui/widgets/DateEdit.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/app/ModalRunner.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>
#include <cmath>

using lw::db::FieldType;

namespace {

void ShowError(QWidget* parent, const QString& text)
{
    lw::ui::MessageBox::Show(QStringLiteral("Error"), text, lw::mtError, lw::mbOK, std::nullopt, parent);
}

// "$1400.00": at least two decimals.
QString TotalText(Currency total)
{
    return CurrencyAmountText(total);
}

// Blanks around the number are accepted and nothing else: " 3 " gives 3, while "", "3.5" and a
// number too large for int give nullopt.
std::optional<int> StrictInt(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

}  // namespace

// The simple style has no case of its own and shares the default, so an unknown code also yields
// de_simple_check.
QString CheckStyleReport(int style)
{
    switch (style) {
    case csStandard:
        return QStringLiteral("de_check");
    case csVoucher:
        return QStringLiteral("de_voucher");
    case csWallet:
        return QStringLiteral("de_wallet");
    default:
        return QStringLiteral("de_simple_check");
    }
}

// With ids "12;15;" and copies "2" the result is "12;12;15;15;", so the copies of one check stay
// together. Text that is not an integer gives nullopt; zero or a negative number gives an empty
// list.
std::optional<QString> RepeatCheckIds(const QString& ids, const QString& copies)
{
    const std::optional<int> times = StrictInt(copies);
    if (!times)
        return std::nullopt;
    QString list;
    for (const QString& id : ids.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        for (int i = 0; i < *times; ++i)
            list += id + QLatin1Char(';');
    return list;
}

// The result is the refusal text, so nullopt means the input is accepted: "2" gives nullopt, "4"
// and "abc" each give a message.
std::optional<QString> CheckFirstPage(const QString& text)
{
    const std::optional<int> count = StrictInt(text);
    if (!count)
        return QStringLiteral("The number of checks on the first page should always be 1,2 or 3");
    if (*count < 1 || *count > 3)
        return QStringLiteral("The number of checks on the first page sholud always be 1,2 or 3");
    return std::nullopt;
}

TfrmPrintSettings::TfrmPrintSettings(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmPrintSettings"));
    setWindowTitle(QStringLiteral("Print Settings"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    resize(560, 420);

    auto* layout = new QVBoxLayout(this);
    lblPrintChecks = new QLabel(QStringLiteral("You have "), this);
    lblPrintChecks->setObjectName(QStringLiteral("lblPrintChecks"));
    layout->addWidget(lblPrintChecks);

    auto* styles = new QGroupBox(QStringLiteral("Check Style:"), this);
    auto* stylesLayout = new QHBoxLayout(styles);
    auto* styleGroup = new QButtonGroup(this);
    btnSimple = new QRadioButton(QStringLiteral("Simple"), styles);
    btnStandard = new QRadioButton(QStringLiteral("Standard"), styles);
    btnVoucher = new QRadioButton(QStringLiteral("Voucher"), styles);
    btnWallet = new QRadioButton(QStringLiteral("Wallet"), styles);
    // Ids 0 to 3 reach SetStyle as the style code, so the order of this list has to match the cs
    // constants and the radios array in SetStyle.
    int code = 0;
    for (QRadioButton* radio : {btnSimple, btnStandard, btnVoucher, btnWallet}) {
        styleGroup->addButton(radio, code++);
        stylesLayout->addWidget(radio);
    }
    btnSimple->setChecked(true);
    connect(styleGroup, &QButtonGroup::idClicked, this, &TfrmPrintSettings::SetStyle);
    layout->addWidget(styles);

    pcSettings = new QTabWidget(this);
    auto* settings = new QWidget(pcSettings);
    auto* settingsLayout = new QGridLayout(settings);
    edtDate = new lw::ui::DateEdit(settings);
    edtDate->setObjectName(QStringLiteral("edtDate"));
    edtDate->SetValue(std::floor(lw::Today()));
    auto* dateLabel = new QLabel(QStringLiteral("Print &Date:"), settings);
    dateLabel->setBuddy(edtDate);
    settingsLayout->addWidget(dateLabel, 0, 0);
    settingsLayout->addWidget(edtDate, 0, 1);
    edtNumberOfCopies = new QLineEdit(QStringLiteral("1"), settings);
    edtNumberOfCopies->setObjectName(QStringLiteral("edtNumberOfCopies"));
    auto* copiesLabel = new QLabel(QStringLiteral("Number of &Copies:"), settings);
    copiesLabel->setBuddy(edtNumberOfCopies);
    settingsLayout->addWidget(copiesLabel, 1, 0);
    settingsLayout->addWidget(edtNumberOfCopies, 1, 1);
    cbxPrintCompany = new QCheckBox(QStringLiteral("Print &Company Name and Address"), settings);
    cbxPrintCompany->setObjectName(QStringLiteral("cbxPrintCompany"));
    settingsLayout->addWidget(cbxPrintCompany, 2, 0, 1, 2);
    auto* firstPage = new QGroupBox(QStringLiteral("Checks on 1st Page:"), settings);
    gbFirstPage = firstPage;
    auto* firstLayout = new QGridLayout(firstPage);
    edtNumberOfChecksOnFirstPage = new QLineEdit(QStringLiteral("3"), firstPage);
    edtNumberOfChecksOnFirstPage->setObjectName(QStringLiteral("edtNumberOfChecksOnFirstPage"));
    firstLayout->addWidget(new QLabel(QStringLiteral("Number of checks on first page:"), firstPage), 0, 0);
    firstLayout->addWidget(edtNumberOfChecksOnFirstPage, 0, 1);
    firstLayout->addWidget(new QLabel(QStringLiteral("To print partial page of checks, place it\r\nin your printer's envelope feeder. "), firstPage), 1, 0, 1, 2);
    settingsLayout->addWidget(firstPage, 3, 0, 1, 2);
    settingsLayout->setRowStretch(4, 1);
    pcSettings->addTab(settings, QStringLiteral("&Settings"));

    auto* partial = new QWidget(pcSettings);
    auto* partialLayout = new QVBoxLayout(partial);
    auto* partialGroup = new QGroupBox(QStringLiteral("Partial Page Printing Style:"), partial);
    auto* partialGroupLayout = new QHBoxLayout(partialGroup);
    btnPortrait = new QRadioButton(QStringLiteral("Portrait"), partialGroup);
    btnCenter = new QRadioButton(QStringLiteral("Center"), partialGroup);
    btnPortrait->setChecked(true);
    partialGroupLayout->addWidget(btnPortrait);
    partialGroupLayout->addWidget(btnCenter);
    partialLayout->addWidget(partialGroup);
    partialLayout->addWidget(new QLabel(QStringLiteral("To print partial page of checks you can use your printer's envelope feeder. "), partial));
    partialLayout->addStretch();
    pcSettings->addTab(partial, QStringLiteral("P&artial Page"));

    grdChecks = new lw::ui::DataGrid(pcSettings);
    grdChecks->setObjectName(QStringLiteral("grdChecks"));
    pcSettings->addTab(grdChecks, QStringLiteral("Print &Checks"));
    layout->addWidget(pcSettings, 1);

    auto* buttons = new QHBoxLayout;
    btnCheckItems = new QPushButton(QStringLiteral("C&hecks Items"), this);
    btnCheckItems->setObjectName(QStringLiteral("btnCheckItems"));
    buttons->addWidget(btnCheckItems);
    buttons->addStretch();
    btnPrint = new QPushButton(QStringLiteral("&Print"), this);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnPrint->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnPrint);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmPrintSettings::Print);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnCheckItems, &QPushButton::clicked, this, &TfrmPrintSettings::ShowCheckItems);

    // The table is both the grid's data and the work list of PrintSimple, MarkPrinted and
    // RemoveUnsaved. New_number holds the number a check was printed under, and PRINTED_CHECK_ID
    // the id of the record made by RecordPrintedCheck, with 0 standing for none.
    mdPrintChecks = std::make_unique<lw::db::MemTable>(QVector<lw::db::FieldDef>{
        {QStringLiteral("SelectCheck"), FieldType::Boolean},       {QStringLiteral("Date"), FieldType::DateTime},
        {QStringLiteral("Check_number"), FieldType::String, 50},   {QStringLiteral("Name"), FieldType::String, 255},
        {QStringLiteral("Amount"), FieldType::Currency},           {QStringLiteral("ID"), FieldType::Integer},
        {QStringLiteral("Subaccount_type"), FieldType::String, 1}, {QStringLiteral("Person_type"), FieldType::String, 1},
        {QStringLiteral("To_print"), FieldType::Integer},          {QStringLiteral("New_number"), FieldType::String, 50},
        {QStringLiteral("PRINTED_CHECK_ID"), FieldType::Integer},  {QStringLiteral("PRINTED_STATUS"), FieldType::Integer},
        {QStringLiteral("IS_SAVED"), FieldType::Integer}});
    // Rows added by the callers start with no printed check.
    mdPrintChecks->SetAfterInsert([](lw::db::MemTable& table) {
        for (const char* name : {"PRINTED_CHECK_ID", "PRINTED_STATUS", "IS_SAVED"})
            table.FieldByName(QString::fromLatin1(name)).SetValue(0);
    });
    // The user's changes recount the label; the caller's filling keeps what SetChecks wrote.
    mdPrintChecks->SetAfterPost([this](lw::db::MemTable&) {
        if (isVisible())
            CountChecks();
    });
    grdChecks->SetTable(mdPrintChecks.get());
    const int chars = fontMetrics().averageCharWidth();
    // Never narrower than the title or a date: average characters run short of both.
    const QFontMetrics titles(grdChecks->horizontalHeader()->font());
    const int dateWidth = grdChecks->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 2 * chars;
    int gridWidth = 0;
    const auto column = [&](const char* field, const char* title, int width, bool readOnly,
                            lw::ui::DataGridColumn::Kind kind = lw::ui::DataGridColumn::Kind::Text) {
        lw::ui::DataGridColumn c;
        c.FieldName = QString::fromLatin1(field);
        c.Title = QString::fromLatin1(title);
        // The widest of three wins. With an average character of 7 pixels, the Date column asks
        // for 12 * 7 = 84, its title for the text width plus 21, and a date for its own text width
        // plus 14.
        c.Width = std::max({width * chars, titles.horizontalAdvance(c.Title) + 3 * chars,
                            c.FieldName == QLatin1String("Date") ? dateWidth : 0});
        // Summed while the column list below is built, so SetColumns has to come before the resize
        // that uses the total.
        gridWidth += c.Width;
        c.ReadOnly = readOnly;
        c.ColumnKind = kind;
        return c;
    };
    grdChecks->SetColumns({column("SelectCheck", "", 3, false, lw::ui::DataGridColumn::Kind::CheckBox), column("Date", "Date", 12, true),
                           column("Check_number", "Check No.", 12, true), column("Name", "Name", 26, true),
                           column("Amount", "Amount", 14, true), column("PRINTED_CHECK_ID", "PRINTED_CHECK_ID", 10, true),
                           column("PRINTED_STATUS", "PRINTED_STATUS", 10, true), column("IS_SAVED", "IS_SAVED", 8, true)});
    resize(std::max(width(), gridWidth + grdChecks->verticalHeader()->sizeHint().width() + 10 * chars), height());
    if (uConsts::PersonKindColors.empty())
        InitPersonKindColors();
    QHash<QString, QColor> colors;
    // Walking backwards lets the first entry win when a code occurs twice, because insert replaces
    // the value stored before. Color holds red in the lowest byte, then green, then blue: 0x0000FF
    // becomes (255, 0, 0).
    for (auto it = uConsts::PersonKindColors.rbegin(); it != uConsts::PersonKindColors.rend(); ++it)
        colors.insert(QString(it->Code), QColor(int(it->Color & 0xFF), int((it->Color >> 8) & 0xFF), int((it->Color >> 16) & 0xFF)));
    grdChecks->GridModel()->SetFontColors(QStringLiteral("Subaccount_type"), colors);
    connect(grdChecks, &lw::ui::DataGrid::TitleClicked, this, [this](int index) {
        // An index out of range gives an empty column, whose blank FieldName then skips the sort.
        const QString field = grdChecks->GridModel()->Columns().value(index).FieldName;
        if (!field.isEmpty())
            SortBy(field);
    });
    // Comes last because SetStyle touches the radios, the first page group, the company box and
    // the copies edit, which must exist by now.
    SetStyle(csSimple);
}

TfrmPrintSettings::~TfrmPrintSettings()
{
    // The table is a member and is destroyed before the base class deletes the child widgets, so
    // the grid must let go of it first or it would be left with a dangling pointer.
    grdChecks->SetTable(nullptr);
}

void TfrmPrintSettings::SetStyle(int style)
{
    FStyle = style;
    QRadioButton* radios[] = {btnSimple, btnStandard, btnVoucher, btnWallet};
    // The clamp keeps a code outside 0 to 3 within the array. Checking a radio from code does not
    // emit idClicked, so this does not call SetStyle again.
    radios[std::clamp(style, 0, 3)]->setChecked(true);
    // The controls follow what FillerValues sends: the first page count for standard and wallet,
    // the company flag for standard and voucher, the copies for voucher.
    gbFirstPage->setVisible(style == csStandard || style == csWallet);
    cbxPrintCompany->setEnabled(style == csStandard || style == csVoucher);
    edtNumberOfCopies->setEnabled(style == csVoucher);
}

// Takes the caller's figures instead of walking the table. The text is added to the label's
// opening "You have ", so call this once per dialog: a count of 1 and a total of 1400 read "You
// have 1 check to print for $1400.00".
void TfrmPrintSettings::SetChecks(const QString& ids, int count, Currency total)
{
    FIds = ids;
    FCount = count;
    lblPrintChecks->setText(lblPrintChecks->text() + QString::number(count) + QStringLiteral(" check") +
                            (count == 1 ? QString() : QStringLiteral("s")) + QStringLiteral(" to print for ") + TotalText(total));
}

void TfrmPrintSettings::CountChecks()
{
    int count = 0;
    Currency sum;
    // The walk moves the current record, and this also runs after the posts made inside
    // PrintSimple's loop over the same table. Going back to the bookmark keeps that loop, and the
    // user's row, where they were.
    const lw::db::Bookmark current = mdPrintChecks->GetBookmark();
    for (mdPrintChecks->First(); !mdPrintChecks->Eof(); mdPrintChecks->Next())
        if (mdPrintChecks->FieldByName(QStringLiteral("SelectCheck")).AsBoolean()) {
            ++count;
            sum = sum + mdPrintChecks->FieldByName(QStringLiteral("Amount")).AsCurrency();
        }
    if (!current.IsNull() && mdPrintChecks->BookmarkValid(current))
        mdPrintChecks->GotoBookmark(current);
    lblPrintChecks->setText(QStringLiteral("You have ") + QString::number(count) + QStringLiteral(" cheks to print for ") + PlainAmountText(sum));
}

void TfrmPrintSettings::SortBy(const QString& field)
{
    // The same field again flips the direction, and a new field starts ascending. From an unsorted
    // grid, clicks on Date, Date and Name give "Date ASC", "Date DESC" and "Name ASC".
    FSortDescending = field.compare(FSortField, Qt::CaseInsensitive) == 0 ? !FSortDescending : false;
    FSortField = field;
    mdPrintChecks->SetSort(field + (FSortDescending ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
    grdChecks->GridModel()->layoutChanged();
}

// Replaces the rows of the table with one check and returns its amount, or -1 after a failure that
// has been shown to the user. FIds and the label are not touched, so they still need a call to
// SetChecks.
Currency TfrmPrintSettings::LoadCheck(const Variant& checkId)
{
    try {
        // The check is read before the table is emptied, so a failed load leaves the rows as they
        // were.
        TAECheck check(ManagerGateway());
        check.SetObjectID(checkId.ToString());
        check.Load();
        if (TAEPerson* person = check.Origin())
            person->Load();
        // An unfinished edit is dropped first, since the row it belongs to is about to go.
        mdPrintChecks->Cancel();
        while (!mdPrintChecks->IsEmpty()) {
            mdPrintChecks->First();
            mdPrintChecks->Delete();
        }
        mdPrintChecks->Append();
        const auto set = [&](const char* name, const Variant& value) { mdPrintChecks->FieldByName(QString::fromLatin1(name)).SetValue(value); };
        set("SelectCheck", true);
        set("ID", check.ObjectID().toInt());
        set("Check_number", check.Number());
        set("Person_type", check.PersonType());
        set("Subaccount_type", check.PersonType());
        set("Name", check.Origin() ? Variant(check.Origin()->Name()) : Variant::Null());
        set("Amount", check.Amount());
        set("Date", Variant::FromDate(check.EntryDate()));
        set("To_print", check.ToPrint());
        mdPrintChecks->Post();
        return check.Amount();
    } catch (const lw::EAbort&) {
        throw;
    } catch (const std::exception&) {
        ShowError(this, QStringLiteral("Could not import print checks"));
        return Currency::FromInt(-1);
    }
}

QList<std::pair<QString, Variant>> TfrmPrintSettings::FillerValues() const
{
    // The branch of the current employee comes first, the gateway's is used when there is no such
    // employee, and with neither the value stays Null.
    Variant company = Variant::Null();
    if (Manage() && Manage()->CurrentEmployee())
        company = Manage()->CurrentEmployee()->GetPropertyByName(QStringLiteral("BranchID"))->GetValue();
    else if (ManagerGateway())
        company = ManagerGateway()->BranchID();
    QList<std::pair<QString, Variant>> values = {{QStringLiteral("company_id"), company},
                                                 {QStringLiteral("show_group"), ManagerGateway() && ManagerGateway()->ShowGroup() ? 1 : 0}};
    const Variant printDate = lw::FormatMDY(edtDate->Value());
    const Variant printCompany = cbxPrintCompany->isChecked() ? 1 : 0;
    switch (FStyle) {
    case csSimple:
        values.append({{QStringLiteral("checks"), FPrintedIds},
                       {QStringLiteral("printed_check_id"), FPrintedCheckID},
                       {QStringLiteral("print_check_number"), FPrintNumber}});
        break;
    case csStandard:
        values.append({{QStringLiteral("checks"), FIds},
                       {QStringLiteral("print_date"), printDate},
                       {QStringLiteral("first_check_count"), FFirstCount},
                       {QStringLiteral("print_company"), printCompany}});
        break;
    case csVoucher: {
        const std::optional<QString> repeated = RepeatCheckIds(FIds, FCopies);
        if (!repeated)
            lw::ui::MessageBox::Show(QStringLiteral("Copy Checks Warning"), QStringLiteral("Could not copy checks"), lw::mtWarning, lw::mbOK);
        values.append({{QStringLiteral("checks"), repeated.value_or(QString())},
                       {QStringLiteral("print_date"), printDate},
                       {QStringLiteral("print_company"), printCompany}});
        break;
    }
    default:
        values.append({{QStringLiteral("checks"), FIds},
                       {QStringLiteral("print_date"), printDate},
                       {QStringLiteral("first_check_count"), FFirstCount}});
    }
    return values;
}

void TfrmPrintSettings::Print()
{
    // A number or mark still being edited counts in what is printed.
    grdChecks->PostEdits();
    // A refused entry is put back to its default and the dialog stays open for another try; no
    // report has been started at that point.
    if (FStyle == csVoucher) {
        if (!StrictInt(edtNumberOfCopies->text())) {
            lw::ui::MessageBox::Show(QStringLiteral("Number of Copies Warning"),
                                     QStringLiteral("The number of copies should always be an integer value"), lw::mtWarning, lw::mbOK);
            edtNumberOfCopies->setText(QStringLiteral("1"));
            return;
        }
        FCopies = edtNumberOfCopies->text().trimmed();
    } else {
        if (const std::optional<QString> refusal = CheckFirstPage(edtNumberOfChecksOnFirstPage->text())) {
            lw::ui::MessageBox::Show(QStringLiteral("Number of Checks Warning"), *refusal, lw::mtWarning, lw::mbOK);
            edtNumberOfChecksOnFirstPage->setText(QStringLiteral("3"));
            return;
        }
        FFirstCount = edtNumberOfChecksOnFirstPage->text().trimmed().toInt();
    }
    // The simple style records and marks its checks itself. A false result, which also covers the
    // answer that the print was not correct, leaves the dialog open.
    if (FStyle == csSimple) {
        if (PrintSimple()) {
            FPrinted = true;
            // Calls the base version directly, past the override, whose clean-up is meant for a
            // dialog closed without a completed print.
            QDialog::done(QDialog::Accepted);
        }
        return;
    }
    if (IReportManager* reports = Manage() ? Manage()->ReportManager() : nullptr) {
        // Built before the call and captured by value, so the filler works on its own copy and not
        // on the dialog's fields. Names for which the report has no parameter are skipped.
        const QList<std::pair<QString, Variant>> values = FillerValues();
        reports->PrintWithFiller(QStringLiteral("Checks"), CheckStyleReport(FStyle), [values](IReportFactory& factory, IReportControl*) {
            for (const auto& [name, value] : values)
                if (TReportParam* param = factory.FindParamByName(name))
                    param->Value = value;
        });
    }
    FPrinted = true;
    QDialog::done(QDialog::Accepted);
}

// Takes the ticked rows one by one: number, record, report, then untick. True means that the user
// confirmed the prints and MarkPrinted stored the numbers. After false, a row whose report did not
// print is still ticked for the next try.
bool TfrmPrintSettings::PrintSimple()
{
    lw::db::MemTable& t = *mdPrintChecks;
    const auto field = [&t](const char* name) -> lw::db::Field& { return t.FieldByName(QString::fromLatin1(name)); };
    try {
        grdChecks->PostEdits();
        grdChecks->clearSelection();
        for (t.First(); !t.Eof(); t.Next()) {
            if (!field("SelectCheck").AsBoolean())
                continue;
            // RecNo counts from 1 and grid rows from 0, so record 1 selects row 0.
            grdChecks->selectRow(t.RecNo() - 1);
            // Unticks the row and clears New_number together. MarkPrinted takes unticked rows that
            // hold a number, so a number left from an earlier round would mark a check the user
            // has just declined.
            const auto skip = [&] {
                t.Edit();
                field("New_number").Clear();
                field("SelectCheck").SetValue(false);
                t.Post();
            };
            // A check with To_print 2 needs a confirmation first; an answer other than Yes skips
            // this check and goes on with the next.
            if (field("To_print").AsInteger() == 2
                && lw::ui::MessageBox::Show(QStringLiteral("Reprint Check"),
                                            QStringLiteral("Check with number ") + field("Check_number").AsString() +
                                                QStringLiteral(" is already printed.") + QStringLiteral("\r\n") +
                                                QStringLiteral("Do you want to reprint it?"),
                                            lw::mtConfirmation, lw::mbYes | lw::mbNo) != lw::mrYes) {
                skip();
                continue;
            }
            const auto factory = lw::controls::WindowFactoryRegistry::Form(QStringLiteral("TfrmCheckNumberEnter"));
            if (!factory)
                throw lw::Exception(QStringLiteral("No window is registered under the name \"TfrmCheckNumberEnter\"."));
            lw::controls::WindowArgs args;
            args.Owner = this;
            args.ID = field("ID").Value();
            args.Mode = field("To_print").AsInteger();
            // The number window gets the number this row was given in an earlier round, if there
            // was one, and the semicolon-separated list of numbers used so far.
            args.List1 = field("New_number").AsString();
            args.List2 = FUsedNumbers;
            // The factory returns a plain widget, owned by this pointer. It is needed as a QDialog
            // to be run and as ICheckNumberEnter to give the number, which is read before the
            // window is destroyed at the end of the pass.
            std::unique_ptr<QWidget> window(factory(std::move(args)));
            auto* dialog = qobject_cast<QDialog*>(window.get());
            auto* numbers = dynamic_cast<ICheckNumberEnter*>(window.get());
            if (!dialog || !numbers)
                throw lw::Exception(QStringLiteral("The check number window cannot be shown."));
            if (lw::ui::ModalRunner::Exec(*dialog) != QDialog::Accepted) {
                skip();
                continue;
            }
            const QString number = numbers->ChosenNumber();
            FPrintedIds += field("ID").AsString() + QLatin1Char(';');
            // The record id and the number must be stored before FillerValues is called, because
            // it reads both; setting FStyle to csSimple makes it pick the branch that does.
            FPrintedCheckID = RecordPrintedCheck(number);
            FPrintNumber = number;
            FStyle = csSimple;
            bool printed = false;
            if (IReportManager* reports = Manage() ? Manage()->ReportManager() : nullptr) {
                const QList<std::pair<QString, Variant>> values = FillerValues();
                printed = reports->PrintWithFiller(QStringLiteral("Checks"), QStringLiteral("de_simple_check"),
                                                   [values](IReportFactory& factory, IReportControl*) {
                                                       for (const auto& [name, value] : values)
                                                           if (TReportParam* param = factory.FindParamByName(name))
                                                               param->Value = value;
                                                   });
            }
            // If the report did not print, the row stays ticked and a further Print tries it
            // again, reusing the id already held in PRINTED_CHECK_ID.
            if (printed) {
                t.Edit();
                field("SelectCheck").SetValue(false);
                // Tested before the new number is written, since the question is whether the row
                // had one until now. After a first print under 1001, FUsedNumbers gains "1001;".
                if (field("New_number").AsString().isEmpty())
                    FUsedNumbers += number + QLatin1Char(';');
                field("New_number").SetValue(number);
                t.Post();
            }
        }
        const QString which = t.RecordCount() == 1 ? QStringLiteral("the check") : QStringLiteral("all checks");
        // Answering No keeps New_number in the rows and the dialog open, so checks can be ticked
        // and printed again before anything is written to them.
        if (lw::ui::MessageBox::Show(QStringLiteral("Printed Checks"), QStringLiteral("Did ") + which + QStringLiteral(" print correct?"),
                                     lw::mtConfirmation, lw::mbYes | lw::mbNo) == lw::mrYes)
            return MarkPrinted();
        grdChecks->clearSelection();
        return false;
    } catch (const lw::EAbort&) {
        throw;
    } catch (const std::exception&) {
        ShowError(nullptr, QStringLiteral("Could not print check"));
        return false;
    }
}

int TfrmPrintSettings::RecordPrintedCheck(const QString& number)
{
    lw::db::MemTable& t = *mdPrintChecks;
    // A check that is printed again reuses the record made for it in this dialog, so a second
    // attempt adds no second record.
    const int existing = t.FieldByName(QStringLiteral("PRINTED_CHECK_ID")).AsInteger();
    if (existing != 0)
        return existing;
    TAEPrintedCheckRegistry checks(ManagerGateway());
    checks.Filter()->check_id = t.FieldByName(QStringLiteral("ID")).AsInteger();
    checks.Filter()->SetEnabled(true);
    checks.Open();
    if (checks.GetRecordCount() == 0)
        throw lw::Exception(QStringLiteral("The check has no print to record."));
    // The last row is the check as it will be printed, with the stub lines to print.
    checks.GoTo(checks.GetRecordCount() - 1);
    TAEPrintedCheckRegistryRecord* coming = checks.GetCurrentRecord();
    coming->PRINTED_NUMBER = number;
    // The record is added first and its items are saved after it, within one transaction, so both
    // are committed together.
    ScopedTransaction transaction(*ManagerGateway());
    const int id = coming->Add();
    coming->Items()->SaveAll();
    transaction.Commit();
    // The id enters the row after the commit. If a step above throws, PRINTED_CHECK_ID stays 0 and
    // the next attempt begins with a new record.
    t.Edit();
    t.FieldByName(QStringLiteral("PRINTED_CHECK_ID")).SetValue(id);
    t.Post();
    return id;
}

bool TfrmPrintSettings::MarkPrinted()
{
    lw::db::MemTable& t = *mdPrintChecks;
    try {
        // One transaction covers the whole table and the commit follows the last row, so an error
        // on one check keeps the commit from being reached for the others too.
        ScopedTransaction transaction(*ManagerGateway());
        for (t.First(); !t.Eof(); t.Next()) {
            const QString number = t.FieldByName(QStringLiteral("New_number")).AsString();
            // An unticked row with a number is one that PrintSimple printed. A row still ticked
            // either did not print or was ticked again, and a row without a number was skipped or
            // left out, so both are passed over.
            if (t.FieldByName(QStringLiteral("SelectCheck")).AsBoolean() || number.isEmpty())
                continue;
            TAECheck check(ManagerGateway());
            check.SetObjectID(t.FieldByName(QStringLiteral("ID")).AsString());
            // Loaded first, so that EditCheck works on the stored check with just its number and
            // print state changed.
            check.Load();
            check.SetNumber(number);
            check.SetToPrint(lw::codes::Printed);
            check.EditCheck();
        }
        transaction.Commit();
        return true;
    } catch (const lw::EAbort&) {
        throw;
    } catch (const std::exception&) {
        ShowError(this, QStringLiteral("Could not update check infoimation"));
        return false;
    }
}

void TfrmPrintSettings::RemoveUnsaved()
{
    lw::db::MemTable& t = *mdPrintChecks;
    try {
        ScopedTransaction transaction(*ManagerGateway());
        for (t.First(); !t.Eof(); t.Next()) {
            const int printed = t.FieldByName(QStringLiteral("PRINTED_CHECK_ID")).AsInteger();
            // PRINTED_CHECK_ID 0 means that no record was made for this row, and a non-zero
            // IS_SAVED that its record is to be kept; in both cases there is nothing to remove.
            if (t.FieldByName(QStringLiteral("IS_SAVED")).AsInteger() != 0 || printed == 0)
                continue;
            TAEPrintedCheckRegistry checks(ManagerGateway());
            checks.Filter()->check_id = t.FieldByName(QStringLiteral("ID")).AsInteger();
            checks.Filter()->SetEnabled(true);
            checks.Open();
            // Searches the prints of this check for the record with the stored id. A row whose
            // status is ComingPrint is left alone even if its id matches.
            for (int i = 0; i < checks.GetRecordCount(); ++i) {
                checks.GoTo(i);
                TAEPrintedCheckRegistryRecord* row = checks.GetCurrentRecord();
                if (row->ID == printed && row->PRINTED_STATUS != lw::codes::ComingPrint) {
                    // The items are reached through the row, so they are deleted before it. The
                    // search then ends at once, because the row it stood on is gone.
                    row->Items()->DeleteAll();
                    row->Delete();
                    break;
                }
            }
        }
        transaction.Commit();
    } catch (const lw::EAbort&) {
        throw;
    } catch (const std::exception& e) {
        ShowError(this, QStringLiteral("Could not print check") + QStringLiteral("\r\n") + lw::ExceptionMessage(e));
    }
}

void TfrmPrintSettings::ShowCheckItems()
{
    try {
        if (mdPrintChecks->IsEmpty())
            return;
        // A pending edit is posted first, because the window below is given this same table and
        // starts from the check in the current row.
        grdChecks->PostEdits();
        TfrmPrintedChecks dialog(this, mdPrintChecks.get(), mdPrintChecks->FieldByName(QStringLiteral("ID")).Value());
        lw::ui::ModalRunner::Exec(dialog);
        grdChecks->GridModel()->layoutChanged();
    } catch (const lw::EAbort&) {
        throw;
    } catch (const std::exception& e) {
        lw::ui::MessageBox::Show(QStringLiteral("Warning"), QStringLiteral("frmPrintedChecks ") + lw::ExceptionMessage(e), lw::mtWarning,
                                 lw::mbOK, std::nullopt, this);
    }
}

// Cancel and the close button of the title bar both arrive here through reject, so leaving the
// dialog either way runs the same clean-up.
void TfrmPrintSettings::done(int result)
{
    // Closing without a completed print: what was printed so far counts as printed
    // (its forms were used), and the records no one saved go.
    if (!FPrinted && !FClosing) {
        // Set before the work below, whose message boxes run an event loop in which done could be
        // called again; the flag keeps such a call from repeating the work.
        FClosing = true;
        MarkPrinted();
        RemoveUnsaved();
    }
    QDialog::done(result);
}
