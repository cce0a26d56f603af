/*
 * Edits the working company and, outside mode 1, the user's list colors and the company's
 * accounts, generators, smallest unit and report logos. The constructor builds the pages, fills
 * them from the registry and the object model, and notes the starting company, level and grouping.
 * Most edits wait in fields until done() sends OK to CloseWithOk, which checks them and then
 * writes them. A level change is different: it saves the employee at once, so any other way of
 * closing goes through CloseOtherwise, which writes the starting values back. Company settings
 * live under HKEY_SERVER and personal ones under HKEY_CURRENT_USER.
 */
#include "masterdata/company/frmOptions.h"

#include "masterdata/lists/EditorCombos.h"

#include "controls/combos/EZComboBoxEx.h"
#include "engine/security/AEApplicationSecurity.h"
#include "engine/operations/AEDataProvider.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/settings/EzRegistry.h"
#include "objmodel/core/ScopedTransaction.h"
#include "platform/core/ScreenServices.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/app/ModalRunner.h"
#include "platform/ui/widgets/TemplateColor.h"

#include <algorithm>

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// These strings are built from one another when the program starts, in the order they stand here,
// so each must stay below the one it extends.
const QString InstallKey = QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick");
const QString SettingsKey = InstallKey + QStringLiteral("\\Settings");
const QString ColorsKey = SettingsKey + QStringLiteral("\\Colors");
// Besides being drawn, this mark is the state itself: CompanyClicked compares a row's first cell
// with it to see whether the row is already the working company.
const QString Tick = QStringLiteral("\u2714");

QString PathText(TEzAggregableObject* object, const QString& path)
{
    QString text;
    Manage()->GetPathValue(object, path, text);
    return text;
}

// A registry value as text; empty when the key or value is missing.
QString ReadText(TEzRegistry& registry, const QString& root, const QString& key, const QString& name)
{
    // The root stays set on the caller's registry object after the read. Code that opens keys
    // itself on the same object has to set its own root again first, as the constructor does
    // before it lists the generators.
    registry.SetRootKey(root);
    if (!registry.OpenKey(key, false))
        return QString();
    Variant value;
    registry.ReadValue(name, value);
    return value.IsEmptyOrNull() ? QString() : value.ToString();
}

QLabel* Caption(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

// Mode 1 shows the company page alone and loads none of the other settings. Any other mode loads
// all the pages, but OK writes their settings only in mode 0.
std::unique_ptr<TfrmOptions> TfrmOptions::CreateWithMode(QWidget* owner, int mode)
{
    return std::make_unique<TfrmOptions>(owner, mode);
}

// The order matters here: the pages are built first because loading fills their widgets, the
// starting values are noted before LevelChanged overwrites them on the employee, and the tab
// handler is connected last.
TfrmOptions::TfrmOptions(QWidget* owner, int mode) : QDialog(owner), FMode(mode)
{
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(QStringLiteral("Options"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // While this is set, the handlers of the unit combo and the logo list return at once. Without
    // it, filling those widgets would mark the unit as changed and write check states back into
    // the logo objects.
    FLoading = true;
    // The company whose settings the window edits: the level change below repoints the
    // employee, but the settings read here are the ones written back.
    FCompanyName = CompanyName();
    auto* layout = new QVBoxLayout(this);
    pcOptions = new QTabWidget(this);
    pcOptions->setObjectName(QStringLiteral("pcOptions"));
    layout->addWidget(pcOptions);
    const auto page = [&](const char* name, const char* title) {
        auto* widget = new QWidget(pcOptions);
        widget->setObjectName(QString::fromLatin1(name));
        pcOptions->addTab(widget, QString::fromLatin1(title));
        return widget;
    };
    tsCompany = page("tsCompany", "Working &Company");
    QWidget* desktop = page("tsDesktopView", "&Desktop View");
    QWidget* accounting = page("tsAccounting", "&Accounting");
    QWidget* inventory = page("tsInvetrory", "&Inventory");
    QWidget* reports = page("pcReports", "Reports");
    BuildCompanyPage(tsCompany);
    BuildDesktopPage(desktop);
    BuildAccountingPage(accounting);
    BuildInventoryPage(inventory);
    BuildReportsPage(reports);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("bOK"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("bCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // The four pages are hidden rather than left out, so their widget pointers are valid in both
    // modes; the destructor relies on that for cbSmallestUOM.
    if (FMode == 1) {
        for (QWidget* other : {desktop, accounting, inventory, reports})
            pcOptions->setTabVisible(pcOptions->indexOf(other), false);
    } else {
        TEzRegistry registry(Manage()->DataProvider());
        // A missing value reads as empty text, which leaves the box unchecked and is never passed
        // to ToBool.
        const QString split = ReadText(registry, QStringLiteral("HKEY_CURRENT_USER"), SettingsKey, QStringLiteral("EnableSplit"));
        cbxEnableSplit->setChecked(!split.isEmpty() && Variant(split).ToBool());
        // Both the user's own value and the server's are read, each empty when missing, and
        // ListColor settles the color from the two texts and the built-in default.
        const auto color = [&](const QString& name, int fallback) {
            return ListColor(ReadText(registry, QStringLiteral("HKEY_CURRENT_USER"), ColorsKey, name),
                             ReadText(registry, QStringLiteral("HKEY_SERVER"), ColorsKey, name), fallback);
        };
        FColor1 = color(QStringLiteral("Color 1"), DefaultColor1);
        FColor2 = color(QStringLiteral("Color 2"), DefaultColor2);
        ShowColors();
        // Generators and the smallest unit of the company.
        registry.SetRootKey(QStringLiteral("HKEY_SERVER"));
        QStringList names;
        if (registry.OpenKey(CompanyKey() + QStringLiteral("\\Generators"), false))
            registry.GetKeyNames(names);
        for (const QString& name : names) {
            // The 1 is only a placeholder, replaced a few lines below by the stored number: " 42 "
            // becomes 42, and a missing or unreadable value becomes 0.
            TGeneratorValues g{name, ReadText(registry, QStringLiteral("HKEY_SERVER"), CompanyKey() + QStringLiteral("\\Generators\\") + name,
                                              QStringLiteral("Mask")).trimmed(),
                               1};
            const QString value =
                ReadText(registry, QStringLiteral("HKEY_SERVER"), CompanyKey() + QStringLiteral("\\Generators\\") + name, QStringLiteral("Value"));
            g.Value = value.trimmed().toInt();
            // The entry must be in FGenerators before addItem. Adding the first item to an empty
            // combo selects it and fires GeneratorSelected(0), which reads that entry. Appending
            // both together also keeps the combo index equal to the FGenerators index, which the
            // edit handlers depend on.
            FGenerators.append(g);
            cbGenerators->addItem(name);
        }
        const QString smallest = ReadText(registry, QStringLiteral("HKEY_SERVER"), CompanyKey() + QStringLiteral("\\UOM\\DefaultValue"),
                                          QStringLiteral("Smallest UOM"));
        // Null stands for "no unit stored", which keeps it apart from a stored id: empty text
        // gives Null, "7" gives 7.
        FSmallestUOM = smallest.isEmpty() ? Variant::Null() : Variant(smallest.toInt());
        FUnits = Manage()->GetCollection(QStringLiteral("CDEUom"));
        cbSmallestUOM->SetCollection(FUnits.get());
        SetComboValue(cbSmallestUOM, FSmallestUOM);
        TAEApplicationSecurity* security = Manage()->Security();
        // Without a security object the answer is no, so both the grid and the account list are
        // disabled.
        const bool accountsAllowed =
            security && security->IsAllowed(QStringLiteral("Change default account settings"), QStringLiteral("Access to Accounting Options"));
        grdDefAccounts->setEnabled(accountsAllowed);
        cbDefAccountValue->setEnabled(accountsAllowed);
        LoadLogos();
        if (cbGenerators->count() > 0)
            GeneratorSelected(0);
    }
    FLoading = false;

    // The company page, in both modes.
    TEzAggregableObject* employee = Employee();
    TAEDataProvider* gateway = Manage()->Gateway();
    // The starting values must be taken before LevelChanged runs below, since that call already
    // saves a new company, level and ShowGrouped on the employee. CloseOtherwise writes these
    // values back.
    FStartShowGroup = gateway && gateway->ShowGroup();
    cbxShowConsolidated->setChecked(FStartShowGroup);
    const QString branch = gateway ? gateway->BranchID() : QString();
    // The gateway keeps the branch as text: "12" becomes 12, and empty text leaves the value
    // unassigned, which CloseOtherwise turns into Null.
    FStartCompany = branch.isEmpty() ? Variant() : Variant(branch.toInt());
    FStartLevel = employee ? employee->Value("CompanyLevelID") : Variant::Null();
    {
        // Selecting the level would otherwise fire LevelChanged, which is called once, explicitly,
        // just below. An employee without a level gets the first one in the combo, or no selection
        // when the combo is empty.
        QSignalBlocker block(cbCoLevel);
        if (FStartLevel.IsEmptyOrNull())
            cbCoLevel->setCurrentIndex(cbCoLevel->count() > 0 ? 0 : -1);
        else
            SetComboValue(cbCoLevel, FStartLevel);
    }
    LevelChanged();
    TAEApplicationSecurity* security = Manage()->Security();
    // Without the right, or without a security object, the page is hidden. The company list has
    // been filled all the same, because OK checks and writes FWorkingCompany whether or not the
    // page can be seen.
    if (!security || !security->IsAllowed(QStringLiteral("Company Management"))) {
        tsCompany->setEnabled(false);
        pcOptions->setTabVisible(pcOptions->indexOf(tsCompany), false);
    }
    // Default accounts are read when the Accounting tab is opened, not with the other settings. If
    // it is never opened, FAccounts stays empty and SaveSettings has no accounts to write.
    connect(pcOptions, &QTabWidget::currentChanged, this, [this, accounting](int index) {
        if (pcOptions->widget(index) == accounting)
            LoadDefaultAccounts();
    });
    resize(640, 420);
}

// The combos are child widgets, which the base class deletes only after this class's members, the
// collections FLevels and FUnits among them, are gone. Detaching the collections here keeps the
// combos from holding pointers to destroyed objects in between.
TfrmOptions::~TfrmOptions()
{
    for (TEZComboBoxEx* combo : {cbCoLevel, cbSmallestUOM})
        combo->SetCollection(nullptr);
}

// Asks the manager each time instead of keeping a pointer. The result can be null, and the callers
// allow for that.
TEzAggregableObject* TfrmOptions::Employee() const
{
    return Manage()->CurrentEmployee();
}

// Follows the employee's company link, so the answer changes once LevelChanged has moved that
// link. This is why the constructor reads the name once and CompanyKey uses the stored copy.
QString TfrmOptions::CompanyName() const
{
    TEzAggregableObject* employee = Employee();
    TEzAggregableObject* company = employee ? employee->Linked("Company") : nullptr;
    return company ? company->GetPropertyByName(QStringLiteral("Name"))->GetAsString() : QString();
}

// Root of everything stored per company. For a company named "North" it ends in
// "\Settings\Companies\North", with the generators, default accounts and units in subkeys below
// it.
QString TfrmOptions::CompanyKey() const
{
    return SettingsKey + QStringLiteral("\\Companies\\") + FCompanyName;
}

void TfrmOptions::BuildCompanyPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    cbCoLevel = new TEZComboBoxEx(page);
    cbCoLevel->setObjectName(QStringLiteral("cbCoLevel"));
    SetupCombo(cbCoLevel, {{QStringLiteral("Name"), QStringLiteral("Phone"), QStringLiteral("Fax"), QStringLiteral("BillAddress.City"),
                            QStringLiteral("BillAddress.Location.Country.Name")},
                           QStringLiteral("Name"), QStringLiteral("Status=1"), QStringLiteral("ParentCompany"),
                           QStringLiteral("ChildCompanies"), false});
    cbCoLevel->EZCollectionSettings().SetAggregationPaths(
        {QStringLiteral("BillAddress.City"), QStringLiteral("BillAddress.Location.Country.Name")});
    layout->addWidget(Caption(QStringLiteral("Company &Level:"), cbCoLevel, page));
    layout->addWidget(cbCoLevel);
    lvCompany = new QTreeWidget(page);
    lvCompany->setObjectName(QStringLiteral("lvCompany"));
    lvCompany->setRootIsDecorated(false);
    // LevelChanged fills these columns by position, with the tick in column 0, so a column added
    // or moved here has to change there too.
    lvCompany->setHeaderLabels({QStringLiteral("Working"), QStringLiteral("Name"), QStringLiteral("Phone"), QStringLiteral("Fax"),
                                QStringLiteral("City"), QStringLiteral("Country")});
    lvCompany->setColumnWidth(0, 60);
    lvCompany->setColumnWidth(1, 180);
    layout->addWidget(Caption(QStringLiteral("&Companies:"), lvCompany, page));
    layout->addWidget(lvCompany);
    cbxShowConsolidated = new QCheckBox(QStringLiteral("&Show Consolidated"), page);
    cbxShowConsolidated->setObjectName(QStringLiteral("cbxShowConsolidated"));
    layout->addWidget(cbxShowConsolidated);

    // Two separate collections of the same class: FLevels feeds the combo, which is set up with
    // the "Status=1" filter and the parent and child paths, while FCompanies is loaded here and
    // walked by LevelChanged to build the list.
    FLevels = TEzAggregableObjectCollection::Create(Manage()->DataProvider(), QStringLiteral("CDECompany"));
    FCompanies = TEzAggregableObjectCollection::Create(Manage()->DataProvider(), QStringLiteral("CDECompany"));
    FCompanies->Load();
    cbCoLevel->SetCollection(FLevels.get());
    // Connected only after the collection is attached, so attaching it cannot run LevelChanged
    // before the starting values have been noted.
    connect(cbCoLevel, &TEZComboBoxEx::Changed, this, &TfrmOptions::LevelChanged);
    connect(lvCompany, &QTreeWidget::itemClicked, this, &TfrmOptions::CompanyClicked);
}

void TfrmOptions::BuildDesktopPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    auto* colors = new QGroupBox(QStringLiteral("List Colors"), page);
    auto* grid = new QGridLayout(colors);
    const auto shape = [&](const char* name) {
        auto* frame = new QFrame(colors);
        frame->setObjectName(QString::fromLatin1(name));
        frame->setFixedSize(60, 22);
        frame->setFrameShape(QFrame::Box);
        // ShowColors sets the palette's Window color, and a frame paints that color only with this
        // switched on.
        frame->setAutoFillBackground(true);
        return frame;
    };
    const auto label = [&](const char* name, const char* text) {
        auto* button = new QPushButton(QString::fromLatin1(text), colors);
        button->setObjectName(QString::fromLatin1(name));
        button->setFlat(true);
        return button;
    };
    shpColor1 = shape("shpColor1");
    shpColor2 = shape("shpColor2");
    lColor1 = label("lColor1", "Click to set 1st Color");
    lColor2 = label("lColor2", "Click to set 2nd Color");
    grid->addWidget(shpColor1, 0, 0);
    grid->addWidget(lColor1, 0, 1, Qt::AlignLeft);
    grid->addWidget(shpColor2, 1, 0);
    grid->addWidget(lColor2, 1, 1, Qt::AlignLeft);
    bReset = new QPushButton(QStringLiteral("Reset Default &Colors"), colors);
    bReset->setObjectName(QStringLiteral("bReset"));
    grid->addWidget(bReset, 2, 0, 1, 2, Qt::AlignLeft);
    layout->addWidget(colors);
    auto* reset = new QHBoxLayout;
    reset->addWidget(new QLabel(QStringLiteral("Reset user window setting to default:"), page));
    btnResetSettings = new QPushButton(QStringLiteral("&Reset"), page);
    btnResetSettings->setObjectName(QStringLiteral("btnResetSettings"));
    reset->addWidget(btnResetSettings);
    reset->addStretch();
    layout->addLayout(reset);
    layout->addStretch();
    connect(lColor1, &QPushButton::clicked, this, [this] { PickColor(1); });
    connect(lColor2, &QPushButton::clicked, this, [this] { PickColor(2); });
    // Changes only the two fields and the samples; the registry gets the defaults when OK is
    // pressed. The other reset button on this page acts at once.
    connect(bReset, &QPushButton::clicked, this, [this] {
        FColor1 = DefaultColor1;
        FColor2 = DefaultColor2;
        ShowColors();
    });
    connect(btnResetSettings, &QPushButton::clicked, this, &TfrmOptions::ResetSettings);
}

void TfrmOptions::BuildAccountingPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    grdDefAccounts = new QTableWidget(0, 2, page);
    grdDefAccounts->setObjectName(QStringLiteral("grdDefAccounts"));
    grdDefAccounts->setHorizontalHeaderLabels({QStringLiteral("Account"), QStringLiteral("Default value")});
    // Cells are not typed into. The combo below the grid sets the value of the selected row.
    grdDefAccounts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDefAccounts->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDefAccounts->setSelectionMode(QAbstractItemView::SingleSelection);
    grdDefAccounts->verticalHeader()->hide();
    grdDefAccounts->setColumnWidth(0, 36 * 6);
    grdDefAccounts->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(Caption(QStringLiteral("&Default account settings:"), grdDefAccounts, page));
    layout->addWidget(grdDefAccounts);
    cbDefAccountValue = new QComboBox(page);
    cbDefAccountValue->setObjectName(QStringLiteral("cbDefAccountValue"));
    layout->addWidget(cbDefAccountValue);
    cbxEnableSplit = new QCheckBox(QStringLiteral("Enable '&Split' in 'Receive Payment' window"), page);
    cbxEnableSplit->setObjectName(QStringLiteral("cbxEnableSplit"));
    layout->addWidget(cbxEnableSplit);
    auto* generators = new QGroupBox(QStringLiteral("Generator Definition"), page);
    auto* form = new QHBoxLayout(generators);
    cbGenerators = new QComboBox(generators);
    cbGenerators->setObjectName(QStringLiteral("cbGenerators"));
    cbGenerators->setMinimumWidth(160);
    edMask = new QLineEdit(generators);
    edMask->setObjectName(QStringLiteral("edMask"));
    edMask->setMaxLength(12);
    edValue = new QLineEdit(QStringLiteral("1"), generators);
    edValue->setObjectName(QStringLiteral("edValue"));
    // The range runs from 0 to the largest 32-bit signed number, so a number the validator accepts
    // fits into the int that holds it.
    edValue->setValidator(new QIntValidator(0, 2147483647, edValue));
    form->addWidget(Caption(QStringLiteral("Generator:"), cbGenerators, generators));
    form->addWidget(cbGenerators);
    form->addWidget(Caption(QStringLiteral("Mask:"), edMask, generators));
    form->addWidget(edMask);
    form->addWidget(Caption(QStringLiteral("Value:"), edValue, generators));
    form->addWidget(edValue);
    layout->addWidget(generators);
    connect(grdDefAccounts, &QTableWidget::currentCellChanged, this, &TfrmOptions::DefaultAccountRowChanged);
    // The activated signal comes only from a choice by the user. Refilling the combo for another
    // row therefore does not mark an account as changed.
    connect(cbDefAccountValue, qOverload<int>(&QComboBox::activated), this, &TfrmOptions::DefaultAccountChosen);
    connect(cbGenerators, qOverload<int>(&QComboBox::currentIndexChanged), this, &TfrmOptions::GeneratorSelected);
    // The textEdited signal is sent for typing but not for setText, so showing another generator
    // in GeneratorSelected does not mark it as changed. The same holds for the value field below.
    connect(edMask, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int i = cbGenerators->currentIndex();
        if (i < 0)
            return;
        FGenerators[i].Mask = text.trimmed();
        FChangedGenerators.insert(i);
    });
    connect(edValue, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int i = cbGenerators->currentIndex();
        if (i < 0)
            return;
        // An emptied field counts as 0.
        FGenerators[i].Value = text.toInt();
        FChangedGenerators.insert(i);
    });
}

void TfrmOptions::BuildInventoryPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    auto* units = new QGroupBox(QStringLiteral("Default Units of Measure"), page);
    auto* form = new QFormLayout(units);
    cbSmallestUOM = new TEZComboBoxEx(units);
    cbSmallestUOM->setObjectName(QStringLiteral("cbSmallestUOM"));
    SetupCombo(cbSmallestUOM, {{QStringLiteral("Code"), QStringLiteral("Name")}, QStringLiteral("Name"), {}, {}, {}, false});
    form->addRow(QStringLiteral("&Smallest UOM:"), cbSmallestUOM);
    layout->addWidget(units);
    layout->addStretch();
    connect(cbSmallestUOM, &TEZComboBoxEx::Changed, this, [this] {
        if (FLoading)
            return;
        FSmallestUOM = GetComboValue(cbSmallestUOM);
        // SaveSettings writes the unit only when this is set, so opening the window and pressing
        // OK stores no unit for a company that has none.
        FUnitChanged = true;
    });
}

void TfrmOptions::BuildReportsPage(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    auto* group = new QGroupBox(QStringLiteral("&Printing Logotypes:"), page);
    auto* inner = new QHBoxLayout(group);
    lvLogo = new QTreeWidget(group);
    lvLogo->setObjectName(QStringLiteral("lvLogo"));
    lvLogo->setRootIsDecorated(false);
    lvLogo->setHeaderLabels({QStringLiteral("Is Logotype"), QStringLiteral("Report Name")});
    lvLogo->setColumnWidth(0, 70);
    inner->addWidget(lvLogo);
    auto* buttons = new QVBoxLayout;
    btnSelectAll = new QPushButton(QStringLiteral("&Select All"), group);
    btnSelectAll->setObjectName(QStringLiteral("btnSelectAll"));
    btnUnselectLog = new QPushButton(QStringLiteral("&Unselect All"), group);
    btnUnselectLog->setObjectName(QStringLiteral("btnUnselectLog"));
    buttons->addWidget(btnSelectAll);
    buttons->addWidget(btnUnselectLog);
    buttons->addStretch();
    inner->addLayout(buttons);
    layout->addWidget(group);
    connect(lvLogo, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item, int column) {
        // The itemChanged signal also reports changes in other columns, but only column 0 carries
        // the check box.
        if (FLoading || column != 0 || !FLogos)
            return;
        // Rows and FLogos items share the same index, because LoadLogos adds one row per logo in
        // order. Sorting the list would break this link. The value is set on the object here and
        // saved by CloseWithOk.
        const int row = lvLogo->indexOfTopLevelItem(item);
        if (row >= 0 && row < FLogos->GetCount())
            FLogos->GetItem(row)->GetPropertyByName(QStringLiteral("IsShowed"))->SetValue(item->checkState(0) == Qt::Checked ? 1 : 0);
    });
    // Each box that really changes fires the handler above, which updates the logo object, so the
    // two buttons need no code of their own for that. The buttons' handlers hold a copy of this
    // lambda, since the local one is gone when they run.
    const auto all = [this](bool shown) {
        for (int i = 0; i < lvLogo->topLevelItemCount(); ++i)
            lvLogo->topLevelItem(i)->setCheckState(0, shown ? Qt::Checked : Qt::Unchecked);
    };
    connect(btnSelectAll, &QPushButton::clicked, this, [all] { all(true); });
    connect(btnUnselectLog, &QPushButton::clicked, this, [all] { all(false); });
}

void TfrmOptions::LoadLogos()
{
    FLogos = Manage()->GetCollection(QStringLiteral("CDECompanyLogo"));
    lvLogo->clear();
    for (int i = 0; FLogos && i < FLogos->GetCount(); ++i) {
        TEzAggregableObject* logo = FLogos->GetItem(i);
        auto* item = new QTreeWidgetItem(lvLogo, {QString(), PathText(logo, QStringLiteral("Report.Caption"))});
        // Only a stored 1 checks the box; a missing value or any other number leaves it clear.
        const Variant shown = logo->Value("IsShowed");
        item->setCheckState(0, !shown.IsEmptyOrNull() && shown.ToInt() == 1 ? Qt::Checked : Qt::Unchecked);
    }
}

// Runs once from the constructor and again on each change of the level combo. It moves the
// employee to the selected level, then rebuilds the company list and decides which row keeps the
// tick. With no level selected the employee is left alone and only the list is rebuilt.
void TfrmOptions::LevelChanged()
{
    lvCompany->clear();
    TEzAggregableObject* level = cbCoLevel->GetSelectedObject();
    if (TEzAggregableObject* employee = Employee(); employee && level) {
        employee->Linked("Company")->SetLinkedObjectID(level->GetObjectID());
        employee->Linked("CompanyLevel")->SetLinkedObjectID(level->GetObjectID());
        employee->GetPropertyByName(QStringLiteral("ShowGrouped"))->SetValue(true);
        // Saved right away, not on OK, which is why closing without OK has to restore the starting
        // values.
        employee->Save(0);
    }
    // The company ticked last wins over the one the window started with. Starting with 5 and
    // nothing picked, row 5 gets the tick; after a click on 8, a rebuild ticks 8.
    const Variant ticked = FWorkingCompany.IsEmptyOrNull() ? FStartCompany : FWorkingCompany;
    Variant working;
    for (int i = 0; i < FCompanies->GetCount(); ++i) {
        TEzAggregableObject* company = FCompanies->GetItem(i);
        const Variant allowed = company->CallMethod(QStringLiteral("IsCompanyAllowed"), QString(), {})->GetValue();
        // A company is listed only when the method answers exactly 1; null counts as not allowed.
        if (allowed.IsEmptyOrNull() || allowed.ToInt() != 1)
            continue;
        const bool isWorking = !ticked.IsEmptyOrNull() && company->GetObjectID().Equals(ticked);
        auto* item = new QTreeWidgetItem(lvCompany, {isWorking ? Tick : QString(), PathText(company, QStringLiteral("Name")),
                                                     PathText(company, QStringLiteral("Phone")), PathText(company, QStringLiteral("Fax")),
                                                     PathText(company, QStringLiteral("BillAddress.City")),
                                                     PathText(company, QStringLiteral("BillAddress.Location.Country.Name"))});
        // CompanyClicked takes the company id from here, so it needs no lookup in FCompanies.
        item->setData(0, Qt::UserRole, company->GetObjectID().ToInt());
        if (isWorking) {
            working = company->GetObjectID();
            lvCompany->setCurrentItem(item);
        }
    }
    // Stays unassigned when the ticked company is not in the new list. CheckOptions is then told
    // that no working company is chosen, and the next level change falls back to FStartCompany.
    FWorkingCompany = working;
    // In the constructor's call the window is not on screen yet, so the focus is left as it is.
    if (lvCompany->isVisible())
        lvCompany->setFocus();
}

// Makes the first column work like a group of radio buttons: a click clears every tick and sets
// one. Clicking the ticked row does nothing, so a tick can be moved but not removed. Only the
// field changes here; OK writes it to the employee.
void TfrmOptions::CompanyClicked(QTreeWidgetItem* item, int column)
{
    if (column != 0 || !item || item->text(0) == Tick)
        return;
    for (int i = 0; i < lvCompany->topLevelItemCount(); ++i)
        lvCompany->topLevelItem(i)->setText(0, QString());
    item->setText(0, Tick);
    FWorkingCompany = item->data(0, Qt::UserRole).toInt();
}

void TfrmOptions::ShowColors()
{
    const auto paint = [](QFrame* shape, int color) {
        QPalette palette = shape->palette();
        palette.setColor(QPalette::Window, lw::ui::TemplateColor(quint32(color)));
        shape->setPalette(palette);
    };
    paint(shpColor1, FColor1);
    paint(shpColor2, FColor2);
}

void TfrmOptions::PickColor(int which)
{
    // A reference, so the assignment at the end stores straight into the chosen field. Cancelling
    // the dialog returns before it and leaves the color as it was.
    int& color = which == 1 ? FColor1 : FColor2;
    QColorDialog dialog(lw::ui::TemplateColor(quint32(color)), this);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // Custom colors are static in Qt and shared by every color dialog in the program, so these two
    // slots are set again before each use.
    QColorDialog::setCustomColor(0, QColor(0xDD, 0xEE, 0xFF));
    QColorDialog::setCustomColor(1, QColor(0xFF, 0xFD, 0xDD));
    if (lw::ui::ModalRunner::Exec(dialog) != QDialog::Accepted)
        return;
    const QColor chosen = dialog.selectedColor();
    // Packs the color with red in the lowest byte. Red 0xDD, green 0xEE and blue 0xFF give
    // 0xFFEEDD, which is 16772829. The fields, the registry values and ShowColors use this same
    // form.
    color = chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16);
    ShowColors();
}

// At once and without asking: every window placement, grid layout and filter of the user.
void TfrmOptions::ResetSettings()
{
    TEzRegistry registry(Manage()->DataProvider());
    // The company settings lie under the same path in HKEY_SERVER, so this root is what confines
    // the deletion to the current user.
    registry.SetRootKey(QStringLiteral("HKEY_CURRENT_USER"));
    registry.DeleteKey(InstallKey);
}

void TfrmOptions::LoadDefaultAccounts()
{
    FAccounts.clear();
    TEzRegistry registry(Manage()->DataProvider());
    registry.SetRootKey(QStringLiteral("HKEY_SERVER"));
    const QString key = CompanyKey() + QStringLiteral("\\DefaultAccount");
    QStringList labels;
    if (registry.OpenKey(key, false))
        registry.GetKeyNames(labels);
    for (const QString& label : labels) {
        const QString path = key + QLatin1Char('\\') + label;
        const QString id = ReadText(registry, QStringLiteral("HKEY_SERVER"), path, QStringLiteral("Account ID"));
        FAccounts.append({label, ReadText(registry, QStringLiteral("HKEY_SERVER"), path, QStringLiteral("Account Name")),
                          ReadText(registry, QStringLiteral("HKEY_SERVER"), path, QStringLiteral("Account Type")),
                          id.isEmpty() ? Variant::Null() : Variant(id.toInt())});
    }
    // Sorted before the grid is filled, so that grid row i is FAccounts[i]; the row handlers index
    // the vector by the current row. The comparison is by character code, which puts "Zeta" before
    // "alpha".
    std::sort(FAccounts.begin(), FAccounts.end(), [](const TAccountRow& a, const TAccountRow& b) { return a.Label < b.Label; });
    grdDefAccounts->setRowCount(int(FAccounts.size()));
    for (int i = 0; i < FAccounts.size(); ++i) {
        grdDefAccounts->setItem(i, 0, new QTableWidgetItem(FAccounts[i].Label));
        grdDefAccounts->setItem(i, 1, new QTableWidgetItem(FAccounts[i].Account));
    }
    // Selecting a cell fires DefaultAccountRowChanged, which fills the account combo, so FAccounts
    // and the rows must be complete by now.
    if (!FAccounts.isEmpty())
        grdDefAccounts->setCurrentCell(0, 1);
}

// The lookup lists the accounts of the row's type in the employee's branch.
void TfrmOptions::DefaultAccountRowChanged()
{
    // Cleared before the checks, so that with no valid row or no gateway the list is empty instead
    // of showing the previous row's accounts.
    cbDefAccountValue->clear();
    const int row = grdDefAccounts->currentRow();
    TAEDataProvider* gateway = Manage()->Gateway();
    if (row < 0 || row >= FAccounts.size() || !gateway)
        return;
    TEzAggregableObject* employee = Employee();
    const Variant branch = employee ? employee->Value("BranchID") : Variant::Null();
    lw::db::RecordSetPtr accounts;
    Variant result;
    // The parameter names are split by semicolons and line up with the values in the same order. A
    // row without an account type sends Null as the type.
    gateway->OpenProc(accounts, QStringLiteral("ae_chart_of_accounts_getall"), QStringLiteral("type;company_id"),
                      {FAccounts[row].Type.isEmpty() ? Variant::Null() : Variant(FAccounts[row].Type), branch}, result);
    for (accounts->First(); accounts && !accounts->Eof(); accounts->Next()) {
        const QString number = accounts->FieldByName(QStringLiteral("ACCOUNT")).Value().ToString();
        const QString description = accounts->FieldByName(QStringLiteral("DESCRIPTION")).Value().ToString();
        // The text takes a form such as "1200 - Cash", with the account id kept as item data.
        // DefaultAccountChosen stores this text as the account name, and the lookup below searches
        // for it again, so changing the format would stop stored names from matching.
        cbDefAccountValue->addItem(number + QStringLiteral(" - ") + description,
                                   accounts->FieldByName(QStringLiteral("ACCOUNT_ID")).Value().ToInt());
    }
    // The match is on the whole text, not on the id. When nothing matches, the index is -1 and the
    // combo shows no choice, while the row keeps its stored account.
    cbDefAccountValue->setCurrentIndex(cbDefAccountValue->findText(FAccounts[row].Account));
}

// Takes the text and id of the chosen account into the row and marks it as changed. The registry
// is written only by SaveSettings, which skips rows without that mark.
void TfrmOptions::DefaultAccountChosen(int index)
{
    const int row = grdDefAccounts->currentRow();
    if (index < 0 || row < 0 || row >= FAccounts.size())
        return;
    TAccountRow& account = FAccounts[row];
    account.Account = cbDefAccountValue->itemText(index);
    account.AccountID = cbDefAccountValue->itemData(index).toInt();
    account.Changed = true;
    grdDefAccounts->item(row, 1)->setText(account.Account);
}

void TfrmOptions::GeneratorSelected(int index)
{
    // The combo reports -1 when nothing is selected.
    if (index < 0 || index >= FGenerators.size())
        return;
    edMask->setText(FGenerators[index].Mask);
    edValue->setText(QString::number(FGenerators[index].Value));
}

// The OK and Cancel buttons, the Escape key and the window's close button all end up here.
// Returning without the base call keeps the window open, which is how a refused OK lets the user
// correct the input.
void TfrmOptions::done(int result)
{
    if (result == QDialog::Accepted) {
        if (!CloseWithOk())
            return;
    } else {
        CloseOtherwise();
    }
    QDialog::done(result);
}

// Works in stages: checks first, then the employee and the gateway, then the logos, and the
// registry last. Returns false to keep the window open.
bool TfrmOptions::CloseWithOk()
{
    // Only edited generators are checked, and indexes leads back from their position in that short
    // list. With generators 1 and 4 edited, indexes is {1, 4}, so a refusal for position 1 means
    // generator 4.
    QVector<TGeneratorValues> changed;
    QVector<int> indexes;
    for (int i = 0; i < FGenerators.size(); ++i)
        if (FChangedGenerators.contains(i)) {
            changed.append(FGenerators[i]);
            indexes.append(i);
        }
    const auto refusal = CheckOptions(!FWorkingCompany.IsEmptyOrNull(), FMode == 0, changed);
    // A negative Generator means the refusal is not about a generator. It stops the save before
    // anything is written.
    if (refusal && refusal->Generator < 0) {
        lw::ui::MessageBox::Show(QStringLiteral("Warning"), refusal->Text, mtWarning, mbOK, std::nullopt, this);
        return false;
    }
    TEzAggregableObject* employee = Employee();
    if (employee) {
        employee->Linked("Company")->SetLinkedObjectID(FWorkingCompany);
        employee->GetPropertyByName(QStringLiteral("BranchID"))->SetValue(FWorkingCompany);
        employee->GetPropertyByName(QStringLiteral("ShowGrouped"))->SetValue(cbxShowConsolidated->isChecked());
        employee->Save(0);
    }
    // The gateway holds its own copy of the branch and the grouping, the one the constructor reads
    // at the start, so it has to follow the employee.
    if (TAEDataProvider* gateway = Manage()->Gateway()) {
        gateway->SetBranchID(QString::number(FWorkingCompany.ToInt()));
        gateway->SetShowGroup(cbxShowConsolidated->isChecked());
    }
    // In mode 1 the other pages were never loaded, so their empty widgets must not be written over
    // the stored settings.
    if (FMode != 0)
        return true;
    if (FLogos) {
        ScopedTransaction transaction(*Manage()->DataProvider());
        FLogos->Save(0);
        // Reached only when Save returns normally; an exception there skips the commit.
        transaction.Commit();
    }
    // The employee, the gateway and the logos have been updated by now, so a generator refusal
    // holds back only the registry settings.
    if (refusal) {
        // The generator at fault is shown with the refusal.
        pcOptions->setCurrentIndex(pcOptions->indexOf(findChild<QWidget*>(QStringLiteral("tsAccounting"))));
        // A change of index fires GeneratorSelected, which puts the mask and value at fault into
        // the fields.
        cbGenerators->setCurrentIndex(indexes[refusal->Generator]);
        lw::ui::MessageBox::Show(QStringLiteral("Warning"), refusal->Text, mtWarning, mbOK, std::nullopt, this);
        edMask->setFocus();
        return false;
    }
    SaveSettings();
    return true;
}

// Writes go to the key opened last, so each OpenKey must come right before its own values, and the
// switch of root separates the user's settings from the company's.
void TfrmOptions::SaveSettings()
{
    TEzRegistry registry(Manage()->DataProvider());
    registry.SetRootKey(QStringLiteral("HKEY_CURRENT_USER"));
    registry.OpenKey(SettingsKey, true);
    registry.WriteValue(QStringLiteral("EnableSplit"), cbxEnableSplit->isChecked());
    registry.OpenKey(ColorsKey, true);
    registry.WriteValue(QStringLiteral("Color 1"), FColor1);
    registry.WriteValue(QStringLiteral("Color 2"), FColor2);
    registry.SetRootKey(QStringLiteral("HKEY_SERVER"));
    // Generators the user did not edit are left untouched in the registry.
    for (int i : FChangedGenerators) {
        registry.OpenKey(CompanyKey() + QStringLiteral("\\Generators\\") + FGenerators[i].Name, true);
        registry.WriteValue(QStringLiteral("Mask"), FGenerators[i].Mask);
        registry.WriteValue(QStringLiteral("Value"), FGenerators[i].Value);
    }
    for (const TAccountRow& account : FAccounts) {
        if (!account.Changed)
            continue;
        registry.OpenKey(CompanyKey() + QStringLiteral("\\DefaultAccount\\") + account.Label, true);
        registry.WriteValue(QStringLiteral("Account Name"), account.Account);
        registry.WriteValue(QStringLiteral("Account ID"), account.AccountID);
    }
    if (FUnitChanged) {
        registry.OpenKey(CompanyKey() + QStringLiteral("\\UOM\\DefaultValue"), true);
        registry.WriteValue(QStringLiteral("Smallest UOM"), FSmallestUOM);
    }
}

void TfrmOptions::CloseOtherwise()
{
    TEzAggregableObject* employee = Employee();
    if (!employee)
        return;
    if (FMode == 1) {
        employee->Linked("Company")->SetLinkedObjectID(Variant::Null());
        employee->GetPropertyByName(QStringLiteral("BranchID"))->SetValue(Variant::Null());
        employee->Save(0);
        lw::Screen().Terminate(QString(), 0);
    }
    // The starting company is unassigned when the gateway had no branch, and the link is then
    // cleared with Null. The level below is treated the same way.
    employee->Linked("Company")->SetLinkedObjectID(FStartCompany.IsUnassigned() ? Variant::Null() : FStartCompany);
    employee->GetPropertyByName(QStringLiteral("ShowGrouped"))->SetValue(FStartShowGroup);
    employee->Linked("CompanyLevel")->SetLinkedObjectID(FStartLevel.IsUnassigned() ? Variant::Null() : FStartLevel);
    employee->Save(0);
}
