/*
 * Supplies the control tests with list definitions, a seeded database and a provider over both.
 * Small helpers nest XML fragments as strings, from single values up to whole lists, and one
 * function joins them into the document. Setup writes that document to the program folder, fills
 * the database, and only then creates the provider, which reads the class metadata from the
 * database and the representations from the same XML. Derived fixtures add their own data after
 * this setup and may replace the provider.
 */
#include "ControlsFixture.h"

#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "schema/tables/ClassMetadata.h"
#include "schema/embedded/EmbeddedSchema.h"

namespace {

// Builders of the list-definition XML (ENTITY elements of the objects' XML form).
QString Simple(const char* name, const QString& value)
{
    // The value goes in unescaped, so it must not contain markup characters or quotes. Both
    // arguments are replaced in one pass, so a percent sign in the value, as in "%s", stays as it
    // is.
    return QStringLiteral("<ENTITY Type=\"Simple\" Name=\"%1\" Value=\"%2\"/>").arg(QLatin1String(name), value);
}

// Without a name the element gets no Name attribute at all, which is the form used for the members
// of a set. The body parts must be finished XML, since they are joined as they stand.
QString Object(const char* className, const QStringList& body, const char* name = nullptr)
{
    const QString named = name ? QStringLiteral(" Name=\"%1\"").arg(QLatin1String(name)) : QString();
    return QStringLiteral("<ENTITY Type=\"Object\"%1 ClassName=\"%2\">%3</ENTITY>")
        .arg(named, QLatin1String(className), body.join(QString()));
}

QString Set(const char* name, const char* className, const QStringList& items)
{
    return QStringLiteral("<ENTITYSET Type=\"ObjectSet\" Name=\"%1\" ClassName=\"%2\">%3</ENTITYSET>")
        .arg(QLatin1String(name), QLatin1String(className), items.join(QString()));
}

// The width is text rather than a number so that a definition can also carry one that does not
// parse, as "BadWidth" does with "wide".
QString Column(const char* caption, const char* property, const char* width, bool autoSize)
{
    return Object("CColumnDefinition", {Simple("Caption", QLatin1String(caption)), Simple("ObjectProperty", QLatin1String(property)),
                                        Simple("Width", QLatin1String(width)), Simple("AutoSize", autoSize ? "1" : "0")});
}

// Objects of the class are shown through the format "%s", filled with their Name property.
QString Representation(const char* className)
{
    return Object("CObjectRepresentation",
                  {Simple("ClassName", QLatin1String(className)), Simple("FmtStr", "%s"),
                   Set("PropertiesInfo", "CPropertiesInfo", {Object("CPropertiesInfo", {Simple("PrmStr", "Name")})})});
}

// A list: its class, caption, description, flags and what else it holds (columns, menus, ...).
QString List(const char* name, const char* className, const char* caption, const char* description, const char* editable,
             const char* inactives, const char* release, const QStringList& more)
{
    // The name identifies the definition and may differ from the class: "Customers" and
    // "CDECustomer" both list CDECustomer objects. The flags are passed as text, and the extra
    // parts follow the fixed values.
    return Object("COLProviderData",
                  QStringList{Simple("ClassName", QLatin1String(className)), Simple("FormCaption", QLatin1String(caption)),
                              Simple("ClassDescription", QLatin1String(description)), Simple("EditableList", QLatin1String(editable)),
                              Simple("MayBeInactives", QLatin1String(inactives)), Simple("ReleaseBeforeDelete", QLatin1String(release))}
                      + more,
                  name);
}

// Returns only the inner values, without an enclosing element, because action and report menus
// wrap them in different classes. For instance, "Statement" goes into a CMenuActionsInfo and
// "Customer list" into a CMenuReportsInfo.
QString Menu(const char* caption, const char* image, const char* method, const char* type, const QStringList& params = {})
{
    QStringList body = {Simple("Caption", QLatin1String(caption)), Simple("ImageIndex", QLatin1String(image)),
                        Simple("MethodName", QLatin1String(method)), Simple("MethodType", QLatin1String(type))};
    // A menu without parameters gets no ParamInfos set, rather than an empty one.
    if (!params.isEmpty())
        body << Set("ParamInfos", "CParamsInfo", params);
    return body.join(QString());
}

}  // namespace

QByteArray ListDefinitionXml()
{
    const QString customerName = Column("Name", "Name", "400", false);
    // Some entries are incomplete on purpose of the tests: "NoCaption" gives nothing but its
    // class, "BadWidth" has a width that is no number, and the second parameter of "Statement" has
    // a type but neither name nor value.
    const QString lists = Object(
        "CObjectListDefinition",
        {
            List("CDECustomer", "CDECustomer", "Customers", "Customer", "0", "0", "0", {Set("Columns", "CColumnDefinition", {customerName})}),
            List("Customers", "CDECustomer", "Customers", "Customer", "1", "0", "2",
                 {Set("AggregationInfos", "CAggregationInfo", {Object("CAggregationInfo", {Simple("Path", "Company")})}),
                  Set("Columns", "CColumnDefinition",
                      {customerName, Column("Phone", "Phone", "120", true), Column("Company", "Company", "100", false)}),
                  Set("MenuActionsInfos", "CMenuActionsInfo",
                      {Object("CMenuActionsInfo",
                              {Menu("Statement", "3", "OpenStatement", "1",
                                    {Object("CParamsInfo", {Simple("ParamName", "Mode"), Simple("ParamType", "Integer"),
                                                            Simple("ParamValue", "7")}),
                                     Object("CParamsInfo", {Simple("ParamType", "String")})})}),
                       Object("CMenuActionsInfo", {Menu("New invoice", "-1", "NewInvoice", "2")})}),
                  Set("MenuReportsInfos", "CMenuReportsInfo",
                      {Object("CMenuReportsInfo", {Menu("Customer list", "0", "CustomerList", "5")})})}),
            List("Accounts", "CTestAccount", "Chart of accounts", "Account", "0", "1", "0",
                 {Simple("ChildLinkName", "Children"), Simple("SelfLinkFieldName", "Parent"),
                  Set("Columns", "CColumnDefinition",
                      {Column("Account", "Name", "200", false), Column("Number", "Number", "80", false)})}),
            Object("COLProviderData", {Simple("ClassName", "CDECustomer")}, "NoCaption"),
            List("BadWidth", "CDECustomer", "Customers", "Customer", "1", "0", "0",
                 {Set("Columns", "CColumnDefinition", {Column("Name", "Name", "wide", false)})}),
        },
        "ObjectListDefinition");
    const QString representations =
        Set("ObjectRepresentation", "CObjectRepresentation", {Representation("CDECompany"), Representation("CDECustomer")});
    // The lists must stay last. The text then ends with the closing tags of the list definitions
    // and of the root, and ComboTest::SetUp searches for exactly that ending, line feed included,
    // to insert its own lists.
    return (QStringLiteral("<?xml version=\"1.0\"?>\n<ENTITY Type=\"Object\">") + representations + lists
            + QStringLiteral("</ENTITY>\n"))
        .toUtf8();
}

void ControlsTest::SetUp()
{
    FProgramDir = std::make_unique<lw::test::TempProgramDir>();
    FProgramDir->WriteFile(QStringLiteral("ListDefinition.xml"), ListDefinitionXml());

    OpenDatabase();

    Exec(QStringLiteral("CREATE TABLE TEST_ACCOUNTS (ID INTEGER PRIMARY KEY AUTOINCREMENT, NUMBER VARCHAR(10), "
                        "NAME VARCHAR(50), PARENT_ID INT)"));
    // Both links join the table to itself. Parent matches ParentID to ObjectID, and Children
    // matches them the other way round: for account 1 it finds the rows whose PARENT_ID is 1,
    // accounts 2 and 4.
    lw::schema::InsertClasses(Connection(),
                              {{"CTestAccount", "TEST_ACCOUNTS", "Account", "B", "",
                                {{"ObjectID", "ID", "", true},
                                 {"Number", "NUMBER", "", false},
                                 {"Name", "NAME", "", false},
                                 {"ParentID", "PARENT_ID", "", false}},
                                {{"Parent", "CTestAccount", "ParentID", "ObjectID", "", "R", ""}},
                                {{"Children", "CTestAccount", "ObjectID", "ParentID", "$Parent", "R", ""}}}});
    // The IDs are fixed because PARENT_ID refers to them; NULL marks a top account.
    Exec(QStringLiteral("INSERT INTO TEST_ACCOUNTS (ID, NUMBER, NAME, PARENT_ID) VALUES "
                        "(1, '1000', 'Assets', NULL), (2, '1100', 'Cash', 1), (3, '1110', 'Petty cash', 2), "
                        "(4, '1200', 'Receivables', 1), (5, '2000', 'Liabilities', NULL), (6, '2100', 'Payables', 5)"));

    // The customers below refer to this company by its ID 1.
    Exec(QStringLiteral("INSERT INTO COMPANY (ID, NAME) VALUES (1, 'Brindle Bakery')"));
    // The names are not in alphabetical order, so a sorted list differs from the insertion order:
    // Abbey Foods, inserted second, sorts first. Abbey and Abcott share their first two letters.
    Exec(QStringLiteral("INSERT INTO V_CUSTOMERS (NAME, PHONE, COMPANY_ID, PERSON_TYPE, ACTIVE) VALUES "
                        "('Cabot Mills', '555-0101', 1, 'C', 1), ('Abbey Foods', '555-0102', 1, 'C', 1), "
                        "('Zephyr Cafe', '555-0103', 1, 'C', 1), ('Abcott Farms', '555-0104', 1, 'C', 1), "
                        "('Dunmore Inn', '555-0105', 1, 'C', 1)"));

    // Created after the class rows are in place, since LoadMetadata would otherwise not find
    // CTestAccount.
    FProvider = std::make_unique<TEZDataProvider>(Connection());
    FProvider->LoadMetadata();
    FProvider->LoadRepresentations(QString::fromUtf8(ListDefinitionXml()));
}

// A derived fixture must release whatever uses the provider before it calls this, as ComboTest
// does with its window.
void ControlsTest::TearDown()
{
    FProvider.reset();
    FProgramDir.reset();
}

// The caller owns the collection. It is created over the current provider, so it should be gone
// before TearDown or before a fixture replaces the provider.
std::unique_ptr<TEzAggregableObjectCollection> ControlsTest::LoadAll(const QString& className)
{
    auto collection = TEzAggregableObjectCollection::Create(FProvider.get(), className);
    collection->Load();
    return collection;
}

int ControlsTest::TracedCalls() const
{
    // Reading the trace does not clear it, so a test clears it first or compares two counts.
    return int(Connection().Trace().size());
}
