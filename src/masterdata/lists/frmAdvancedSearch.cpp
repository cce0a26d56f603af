/*
 * Builds a search form in which one combo box feeds another: the first lists the classes of one
 * class package, the second the fields of the chosen class. The package name comes from the
 * registry, PackageFilter turns it into a collection filter, and the "Classes" of the matching
 * package go to the object box. A change there runs cbObjectListChange, which hands the "Fields"
 * of the class to the field box. Both boxes show collections reached through FPackages, so the
 * form holds on to it for its whole life.
 */
#include "masterdata/lists/frmAdvancedSearch.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/IManage.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/EzPropertyValue.h"
#include "platform/core/Exception.h"
#include "platform/registry/Registry.h"
#include "platform/ui/app/CreationStep.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString InstallKey = QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick");

// Sets how a box shows, finds and sorts its objects. Only the shown property differs between the
// two boxes: the field box displays "FieldName" but is still sorted by "Description".
void SetupCombo(TEZComboBoxEx* combo, const QString& shown)
{
    TEZCollectionSettings& settings = combo->EZCollectionSettings();
    settings.SetDisplayProperties({shown});
    settings.SetSearchProperty(QStringLiteral("ObjectID"));
    settings.SetSortProperty(QStringLiteral("Description"));
    settings.SetSorted(true);
}

}  // namespace

TfrmAdvancedSearch::TfrmAdvancedSearch(QWidget* owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("frmAdvancedSearch"));
    setWindowTitle(QStringLiteral("Advanced Search"));

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    Label1 = new QLabel(QStringLiteral("Look For:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cbObjectList = new TEZComboBoxEx(this);
    cbObjectList->setObjectName(QStringLiteral("cbObjectList"));
    Label1->setBuddy(cbObjectList);
    top->addWidget(Label1);
    top->addWidget(cbObjectList, 1);
    layout->addLayout(top);

    Label4 = new QLabel(QStringLiteral("Find Objects that match these creteria:"), this);
    Label4->setObjectName(QStringLiteral("Label4"));
    lbCrireria = new QListWidget(this);
    lbCrireria->setObjectName(QStringLiteral("lbCrireria"));
    Label4->setBuddy(lbCrireria);
    bntFind = new QPushButton(QStringLiteral("Find"), this);
    bntFind->setObjectName(QStringLiteral("bntFind"));
    layout->addWidget(Label4);
    auto* criteria = new QHBoxLayout;
    criteria->addWidget(lbCrireria, 1);
    auto* findColumn = new QVBoxLayout;
    findColumn->addWidget(bntFind);
    findColumn->addStretch(1);
    criteria->addLayout(findColumn);
    layout->addLayout(criteria);

    GroupBox1 = new QGroupBox(QStringLiteral("Define Criteria"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* grid = new QGridLayout(GroupBox1);
    Label2 = new QLabel(QStringLiteral("Look For Field:"), GroupBox1);
    Label2->setObjectName(QStringLiteral("Label2"));
    cbFieldList = new TEZComboBoxEx(GroupBox1);
    cbFieldList->setObjectName(QStringLiteral("cbFieldList"));
    Label2->setBuddy(cbFieldList);
    Label3 = new QLabel(QStringLiteral("Condition:"), GroupBox1);
    Label3->setObjectName(QStringLiteral("Label3"));
    cbCondition = new QComboBox(GroupBox1);
    cbCondition->setObjectName(QStringLiteral("cbCondition"));
    // Being editable, the box can hold text that is not among its items, so code reading it cannot
    // count on one of the listed conditions.
    cbCondition->setEditable(true);
    cbCondition->addItems({QStringLiteral("Contains"), QStringLiteral("Equal to"), QStringLiteral("Greater than"),
                           QStringLiteral("Smaller than"), QStringLiteral("Greater than or equal to "),
                           QStringLiteral("Smaller than or equal to"), QStringLiteral("Not equal to"), QStringLiteral("Empty"),
                           QStringLiteral("Not empty")});
    cbCondition->setCurrentText(QStringLiteral("Contains"));
    Label3->setBuddy(cbCondition);
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(cbFieldList, 0, 1);
    grid->addWidget(Label3, 1, 0);
    grid->addWidget(cbCondition, 1, 1);
    grid->setColumnStretch(1, 1);
    layout->addWidget(GroupBox1);

    lvList = new QTreeWidget(this);
    lvList->setObjectName(QStringLiteral("lvList"));
    lvList->setRootIsDecorated(false);
    lvList->setHeaderHidden(true);
    layout->addWidget(lvList, 1);
    resize(520, 460);

    SetupCombo(cbObjectList, QStringLiteral("Description"));
    SetupCombo(cbFieldList, QStringLiteral("FieldName"));
    // Keeps only fields whose "System" is 0 in the list; the filter text is set before filtering
    // is switched on.
    cbFieldList->EZCollectionSettings().SetFilterStr(QStringLiteral("System = 0"));
    cbFieldList->EZCollectionSettings().SetFiltered(true);
    // Connected before the step below fills the object box, so a change signalled during that step
    // already reaches the field box.
    connect(cbObjectList, &TEZCustomComboBoxEx::Changed, this, &TfrmAdvancedSearch::cbObjectListChange);

    // Runs last because it needs the finished controls: the saved form state is restored onto
    // them, and the object box receives its collection here.
    lw::ui::RunCreationStep(this, [this] {
        IManage* manage = Manage();
        // The collection is created on the manager's data provider, so both must exist before
        // anything is loaded.
        if (!manage || !manage->DataProvider())
            throw lw::Exception(QStringLiteral("Advanced Search: no database connection."));
        manage->RestoreFormState(this);
        FPackages = TEzAggregableObjectCollection::Create(manage->DataProvider(), QStringLiteral("CAEClassPackage"));
        FPackages->Load();
        // The count below is taken after this filter, so item 0 is the first package of the wanted
        // name. If none matches, the object box gets no collection.
        FPackages->SetFilter(PackageFilter(PackageName()));
        if (FPackages->GetCount() > 0)
            cbObjectList->SetCollection(FPackages->GetItem(0)->GetPropertyByName(QStringLiteral("Classes"))->GetAsCollection());
    });
}

// Saves the form state while the controls still exist. The boxes are child widgets, which the base
// class deletes only after the members are gone, so they outlive FPackages for a moment.
TfrmAdvancedSearch::~TfrmAdvancedSearch()
{
    if (Manage())
        Manage()->SaveFormState(this);
    // The boxes show collections of the packages freed below.
    cbFieldList->SetCollection(nullptr);
    cbObjectList->SetCollection(nullptr);
}

// The default name is used both when the key cannot be opened and when it has no "SearchPackage"
// value.
QString TfrmAdvancedSearch::PackageName()
{
    lw::registry::Registry machine(lw::registry::HKEY_LOCAL_MACHINE);
    if (!machine.OpenKey(InstallKey, false))
        return QStringLiteral("Ledgerwick");
    return machine.ReadString(QStringLiteral("SearchPackage"), QStringLiteral("Ledgerwick"));
}

// Doubles each single quote so that the name cannot end the quoted text early: O'Neil becomes
// Name='O''Neil'. The replacement works on a copy, as the parameter is const.
QString TfrmAdvancedSearch::PackageFilter(const QString& name)
{
    return QStringLiteral("Name='") + QString(name).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// With no class selected the field box is emptied; otherwise its first field is selected, provided
// there is one.
void TfrmAdvancedSearch::cbObjectListChange()
{
    TEzAggregableObject* selected = cbObjectList->GetSelectedObject();
    cbFieldList->SetCollection(selected ? selected->GetPropertyByName(QStringLiteral("Fields"))->GetAsCollection() : nullptr);
    if (cbFieldList->count() > 0)
        cbFieldList->setCurrentIndex(0);
}
