/*
 * Gives tests of the object combo box a seeded database with vendors, their persons and a chart of
 * accounts, plus list definitions for both. Setup adds rows and class metadata to what the base
 * fixture made, then replaces the base's provider with one that has read them. The combo boxes
 * share one host window and one change counter. Teardown destroys that window before the base
 * fixture drops the provider.
 */
#include "ComboFixture.h"

#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/EzPropertyPath.h"
#include "platform/db/Command.h"
#include "schema/tables/ClassMetadata.h"
#include "support/core/ListDefinitionXml.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace {

// The lists of the test's vendors and of the chart of accounts.
QString ComboListDefinitions()
{
    using lw::test::ListEntity;
    // The vendor's columns read through its "Person" link, so that link is also listed as an
    // aggregation. The account list is a tree, and its two link names tell the list how to go down
    // to children and up to the parent.
    return lw::test::ListEntityXml(ListEntity{.ClassName = QStringLiteral("CTestVendor"),
                                              .FormCaption = QStringLiteral("Vendors"),
                                              .ClassDescription = QStringLiteral("Vendor"),
                                              .Aggregations = {QStringLiteral("Person")},
                                              .Columns = {{"Number", "Person.Number", 100}, {"Name", "Person.Name", 300}}})
           + lw::test::ListEntityXml(ListEntity{.ClassName = QStringLiteral("CAEAccount"),
                                                .FormCaption = QStringLiteral("Chart of accounts"),
                                                .ClassDescription = QStringLiteral("Account"),
                                                .Values = {{QStringLiteral("ChildLinkName"), QStringLiteral("SubAccounts")},
                                                           {QStringLiteral("SelfLinkFieldName"), QStringLiteral("ParentAccount")}},
                                                .Columns = {{"Account", "Description", 250}, {"Number", "AccountNumber", 100}}});
}

}  // namespace

void ComboTest::SetUp()
{
    // The base setup comes first because it opens the database and writes the definition file that
    // the steps below extend.
    ControlsTest::SetUp();
    Exec(QStringLiteral("CREATE TABLE TEST_PERSONS (ID INTEGER PRIMARY KEY AUTOINCREMENT, NUMBER VARCHAR(10), NAME VARCHAR(50))"));
    Exec(QStringLiteral("CREATE TABLE TEST_VENDORS (ID INTEGER PRIMARY KEY AUTOINCREMENT, PERSON_ID INT)"));
    // A vendor holds no name or number of its own. Its "Person" link matches PersonID to the
    // person's ObjectID, so vendor 2 with PERSON_ID 1002 shows the name of person 1002.
    lw::schema::InsertClasses(Connection(),
                              {{"CTestPerson", "TEST_PERSONS", "Person", "B", "",
                                {{"ObjectID", "ID", "", true}, {"Number", "NUMBER", "", false}, {"Name", "NAME", "", false}},
                                {},
                                {}},
                               {"CTestVendor", "TEST_VENDORS", "Vendor", "B", "",
                                {{"ObjectID", "ID", "", true}, {"PersonID", "PERSON_ID", "", false}},
                                {{"Person", "CTestPerson", "PersonID", "ObjectID", "", "R", ""}},
                                {}}});
    AddVendors(3);

    // The accounts below carry type 'Z', so that type is added first, unless the schema's data
    // already has it.
    Exec(QStringLiteral("INSERT INTO ACCOUNT_TYPE (TYPE, DESCRIPTION, CATEGORY, PLUS_SIDE) SELECT 'Z', 'Test', 1, 'D'"
                        " WHERE NOT EXISTS (SELECT 1 FROM ACCOUNT_TYPE WHERE TYPE = 'Z')"));
    // Parents are given by ACCOUNT_ID: 103 Petty cash lies under 102 Cash, which lies under 101
    // Assets, three levels deep. Only 107 has status 0.
    Exec(QStringLiteral("INSERT INTO CHART_OF_ACCOUNTS (ACCOUNT_ID, PARENT_ACCOUNT_ID, ACCOUNT, DESCRIPTION, TYPE, PLUS_SIDE, STATUS) VALUES "
                        "(101, NULL, '1000', 'Assets', 'Z', 'D', 1), (102, 101, '1100', 'Cash', 'Z', 'D', 1), "
                        "(103, 102, '1110', 'Petty cash', 'Z', 'D', 1), (104, 101, '1200', 'Receivables', 'Z', 'D', 1), "
                        "(105, NULL, '2000', 'Liabilities', 'Z', 'D', 1), (106, 105, '2100', 'Payables', 'Z', 'D', 1), "
                        "(107, NULL, '9000', 'Closed', 'Z', 'D', 0)"));

    QString xml = QString::fromUtf8(ListDefinitionXml());
    // Inside the list definitions, which close just before the root does.
    xml.insert(xml.lastIndexOf(QLatin1String("</ENTITY></ENTITY>\n")), ComboListDefinitions());
    FProgramDir->WriteFile(QStringLiteral("ListDefinition.xml"), xml.toUtf8());
    // The new classes need the metadata read again.
    FProvider = std::make_unique<TEZDataProvider>(Connection());
    FProvider->LoadMetadata();
    FProvider->LoadRepresentations(xml);
}

void ComboTest::TearDown()
{
    // The combo boxes are children of this window and go with it, while the provider still exists.
    // Left to the member's destructor, they would outlive the provider.
    FHost.reset();
    ControlsTest::TearDown();
}

// The running count FVendors numbers the vendors across calls, so a second call continues without
// clashing keys. Vendor 4 becomes "Vendor 00004", number V004, with person ID 1004. Names go into
// the SQL unescaped and so must not contain an apostrophe.
void ComboTest::AddVendors(int count)
{
    static const char* const First[] = {"Abbot Supply", "Crabtree Tools", "Babel Paper"};
    lw::db::Command command(Connection());
    for (int i = 0; i < count; ++i) {
        ++FVendors;
        const QString name = FVendors <= 3 ? QString::fromUtf8(First[FVendors - 1])
                                           : QStringLiteral("Vendor %1").arg(FVendors, 5, 10, QLatin1Char('0'));
        Exec(QStringLiteral("INSERT INTO TEST_PERSONS (ID, NUMBER, NAME) VALUES (%1, 'V%2', '%3')")
                 .arg(1000 + FVendors)
                 .arg(FVendors, 3, 10, QLatin1Char('0'))
                 .arg(name));
        Exec(QStringLiteral("INSERT INTO TEST_VENDORS (ID, PERSON_ID) VALUES (%1, %2)").arg(FVendors).arg(1000 + FVendors));
    }
}

// The first call makes and shows the host; later calls add another combo box to the same layout.
// The host owns them, and a change in one or another raises the same Changes counter.
TEZComboBoxEx& ComboTest::NewCombo()
{
    if (!FHost) {
        FHost = std::make_unique<QWidget>();
        new QVBoxLayout(FHost.get());
        FHost->resize(400, 200);
        FHost->show();
    }
    auto* combo = new TEZComboBoxEx(FHost.get());
    combo->setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    FHost->layout()->addWidget(combo);
    QObject::connect(combo, &TEZCustomComboBoxEx::Changed, [this] { ++Changes; });
    return *combo;
}

TEZComboBoxEx& ComboTest::Combo()
{
    // Reuses a combo box already in the host, so repeated calls do not add new ones.
    if (FHost)
        if (auto* combo = FHost->findChild<TEZComboBoxEx*>())
            return *combo;
    return NewCombo();
}

// Compares the displayed text of a property path, so a vendor is found with "Person.Name". The
// first match wins. Without a match the test is marked failed but goes on, so the caller must be
// ready for nullptr.
TEzAggregableObject* ComboTest::Named(TEzAggregableObjectCollection& collection, const QString& name,
                                      const QString& property)
{
    for (int i = 0; i < collection.ItemCount(); ++i) {
        QString text;
        GetPropertyTextByPath(collection.Item(i), property, text);
        if (text == name)
            return collection.Item(i);
    }
    ADD_FAILURE() << "no item " << name.toStdString();
    return nullptr;
}

void ComboTest::PressF3(TEZCustomComboBoxEx& combo)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F3, Qt::NoModifier);
    // sendEvent delivers at once and does not take the event over, so it can live on the stack. No
    // key release follows.
    QCoreApplication::sendEvent(&combo, &press);
}
