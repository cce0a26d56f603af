/*
 * Checks a demo database from the outside, by SQL and stored procedures: its starting rows, the
 * customer list's source, the creation of further databases in the same folder, and the registry
 * procedures. The fixture opens the database as an administrator, and its call helper runs a
 * procedure there or on another login's connection. The registry tests pass on the key ids that
 * opening a key returns, so their steps depend on the ones before them.
 */
#include "schema/embedded/EmbeddedSchema.h"

#include "platform/core/ProgramInfo.h"
#include "platform/db/StoredProc.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "support/db/TestDatabase.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace lw::schema {
namespace {

using db::embedded::EmbeddedServer;

// The demo's logins are the server's: on a shared server every test gives them one password.
constexpr const char* AdminPassword = test::TestPassword;

// GoogleTest makes a new fixture object for each test, so keys, logins and databases made by one
// test are put into a database that SetUp made for that test.
class SchemaTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The database is kept out of memory because the tests need its folder: it is passed to
        // CreateDatabase and DatabaseFile, and serves as the Server of a second connection.
        FDb = std::make_unique<test::TestDatabase>(test::TestDatabase::Options{
            .Demo = true, .InMemory = false, .Database = QStringLiteral("Demo"), .LoginPassword = QString::fromLatin1(AdminPassword)});
        FFolder = FDb->Folder();
        FAdmin = &FDb->Connection();
    }

    std::unique_ptr<db::Connection> Connect(const QString& login, const QString& password) { return FDb->Connect(login, password); }

    // Calls a procedure with "name=value" pairs; answers the return value.
    Variant Call(const QString& proc, const QVector<std::pair<const char*, Variant>>& args, db::Connection* on = nullptr,
                 Variant* output = nullptr)
    {
        // Without a connection of its own the call runs as the administrator.
        db::StoredProc call(on ? *on : *FAdmin);
        call.SetProcedureName(proc);
        // Refresh comes after the name and before the values: nothing here adds parameters, so
        // ParamByName depends on the ones Refresh sets up.
        call.Refresh();
        for (const auto& [name, value] : args)
            call.ParamByName(QLatin1Char('@') + QLatin1String(name)).Value = value;
        // The direction changes only when the caller wants an output, and before the call runs.
        // ae_rg_RegWriteValue also takes a @Value, as input, and must keep it that way.
        if (db::Parameter* out = call.FindParam(QStringLiteral("@Value")); out && output)
            out->Direction = db::ParamDirection::Output;
        call.ExecProc();
        if (output)
            *output = call.ParamByName(QStringLiteral("@Value")).Value;
        return call.ReturnValue();
    }

    std::unique_ptr<test::TestDatabase> FDb;
    QString FFolder;
    // Not owned: it points into FDb and is valid only as long as FDb lives.
    db::Connection* FAdmin = nullptr;
};

TEST_F(SchemaTest, DemoDatabaseHoldsTheProductRowVersionAndCompany)
{
    EXPECT_EQ(test::Scalar(*FAdmin, QStringLiteral("SELECT TAG_VALUE FROM SYS_APPLICATION_INFO WHERE TAG_NAME = 'PRODUCT_NAME'")).ToString(),
              QStringLiteral("Ledgerwick"));
    // The counts are lower limits, so demo rows can be added without changing the test; the SQL
    // text is printed with a failure to tell the cases apart.
    struct Case { const char* sql; int atLeast; };
    const Case cases[] = {
        {"SELECT COUNT(*) FROM COMPANY", 1},
        {"SELECT COUNT(*) FROM CHART_OF_ACCOUNTS", 10},
        {"SELECT COUNT(*) FROM CUSTOMER", 3},
        {"SELECT COUNT(*) FROM VENDOR", 3},
        {"SELECT COUNT(*) FROM EMPLOYEE WHERE LOGIN_NAME = 'ADMIN' AND IS_ADMIN = 1", 1},
    };
    for (const Case& c : cases)
        EXPECT_GE(test::Scalar(*FAdmin, QString::fromLatin1(c.sql)).ToInt(), c.atLeast) << c.sql;
    EXPECT_EQ(test::Scalar(*FAdmin, QStringLiteral("SELECT CREDIT_LIMIT FROM CUSTOMER WHERE ACCOUNT = 'C-ALDER'")).ToCurrency(), Currency::FromInt(5000));

    // CanCreate is not assigned here, unlike in the registry tests below, so the procedure's own
    // default decides.
    const Variant key = Call(QStringLiteral("ae_rg_RegOpenKey"),
                             {{"strRootKey", "HKEY_SERVER"}, {"strKey", "SOFTWARE\\Brindlecote, Inc.\\Ledgerwick\\Settings\\Version"}});
    // An assertion and not an expectation, because the id is the KeyID of the next call.
    ASSERT_GT(key.ToInt(), 0);
    Variant major;
    Call(QStringLiteral("ae_rg_RegReadValue"), {{"KeyID", key}, {"ValueName", "Major"}}, nullptr, &major);
    // The stored version is compared with the running program's and not with a fixed number, so
    // the two have to move together.
    EXPECT_EQ(major.ToInt(), ProgramVersion().Major);
}

// The customer list's source: the company id as the fillers send it (an integer, or
// text from a branch), never every company's customers without one.
TEST_F(SchemaTest, TheCustomerListSourceTakesTheCompanyAsNumberOrTextAndNeverAll)
{
    // Each use makes a fresh call and returns the names in the order of the rows.
    const auto names = [this](const Variant& company) {
        db::StoredProc call(*FAdmin);
        call.SetProcedureName(QStringLiteral("de_report_customers_list"));
        call.Refresh();
        call.ParamByName(QStringLiteral("@company_id")).Value = company;
        call.ParamByName(QStringLiteral("@show_group")).Value = 0;
        QStringList shown;
        const db::RecordSetPtr rows = call.Open();
        for (rows->First(); !rows->Eof(); rows->Next())
            shown << rows->FieldByName(QStringLiteral("NAME")).AsString();
        return shown;
    };
    // Comparing string lists also compares their order, so these names must arrive exactly in this
    // sequence.
    const QStringList active = {"Alder Street Bakery", "Birch Hill Dental", "Cedar & Sons Hardware", "Dogwood Design Studio"};
    EXPECT_EQ(names(1), active);   // the inactive Elm Row Florist is left out
    EXPECT_EQ(names(QStringLiteral("1")), active);
    EXPECT_EQ(names(2), QStringList{QStringLiteral("Pike Place Roasters")});   // the branch company's own
    // An unknown company gives an empty list and does not raise.
    EXPECT_TRUE(names(99).isEmpty());

    // "1;" starts with a valid company number but is refused as a whole, so the text is not cut
    // down to its leading digits. A null that is assigned is also answered with -1, unlike the
    // parameter left out below.
    for (const Variant& bad : {Variant(QStringLiteral("1;")), Variant(QStringLiteral("ALL")), Variant::Null()}) {
        db::StoredProc call(*FAdmin);
        call.SetProcedureName(QStringLiteral("de_report_customers_list"));
        call.Refresh();
        call.ParamByName(QStringLiteral("@company_id")).Value = bad;
        // No rows and -1: the report shows empty, with no error box.
        EXPECT_EQ(call.Open()->RecordCount(), 0) << bad.ToString().toStdString();
        EXPECT_EQ(call.ReturnValue().ToInt(), -1) << bad.ToString().toStdString();
    }
    // Without the company at all the call raises.
    db::StoredProc bare(*FAdmin);
    bare.SetProcedureName(QStringLiteral("de_report_customers_list"));
    bare.Refresh();   // nothing assigned: nothing sent
    EXPECT_THROW(bare.ExecProc(), std::exception);
}

TEST_F(SchemaTest, CreationRefusesWhatItCannotDoSafely)
{
    EXPECT_THROW(CreateDatabase(FFolder, QStringLiteral("Demo"), {}), db::DatabaseError);                 // exists
    // Demo data is asked for with an empty password. The creation raises, and the next check shows
    // that no database file exists under that name afterwards.
    EXPECT_THROW(CreateDatabase(FFolder, QStringLiteral("NoPassword"), {true, QString()}), db::DatabaseError);
    EXPECT_FALSE(QFileInfo::exists(EmbeddedServer::DatabaseFile(FFolder, QStringLiteral("NoPassword"))));
    EXPECT_THROW(Connect(QString::fromLatin1(DemoLogin), QStringLiteral("wrong")), db::DatabaseError);
    // A plain database has the schema and the product row but no demo rows.
    CreateDatabase(FFolder, QStringLiteral("Plain"), {});
    auto driver = MakeDriver();
    db::Connection plain(driver);
    db::ConnectionParams params;
    params.Server = FFolder;
    params.Database = QStringLiteral("Plain");
    // Plain was created without a password, yet it opens with the fixture's one, because the login
    // belongs to the folder both databases share.
    params.UserName = QString::fromLatin1(DemoLogin);
    params.Password = QString::fromLatin1(AdminPassword);
    plain.Open(params);
    EXPECT_EQ(test::Scalar(plain, QStringLiteral("SELECT COUNT(*) FROM SYS_APPLICATION_INFO")).ToInt(), 1);
    EXPECT_EQ(test::Scalar(plain, QStringLiteral("SELECT COUNT(*) FROM CUSTOMER")).ToInt(), 0);
}

TEST_F(SchemaTest, RegistryKeysAndValues)
{
    const QString root = QStringLiteral("HKEY_SERVER");
    // Returns the key's id, or -1 when there is none. With canCreate 1 a missing path is made;
    // with -1 it is only looked up.
    auto open = [&](const char* path, int canCreate) {
        return Call(QStringLiteral("ae_rg_RegOpenKey"), {{"strRootKey", root}, {"strKey", path}, {"CanCreate", canCreate}}).ToInt();
    };
    EXPECT_EQ(open("Test\\A\\B", -1), -1);
    // One call makes the whole path: the parents Test and Test\A are opened later without being
    // created on their own.
    const int b = open("Test\\A\\B", 1);
    EXPECT_GT(b, 0);
    EXPECT_EQ(open("test\\a\\b", -1), b);   // names without regard to case
    // A backslash at either end of the path makes no difference.
    EXPECT_EQ(open("\\Test\\A\\B\\", -1), b);
    // An unknown root gives -1 even though creation is allowed.
    EXPECT_EQ(Call(QStringLiteral("ae_rg_RegOpenKey"), {{"strRootKey", "HKEY_NOWHERE"}, {"strKey", "Test"}, {"CanCreate", 1}}).ToInt(), -1);

    struct Case { const char* name; Variant written; VarType readType; };
    // One value for each type that has to survive storage: the 42 must come back as an Int32, not
    // as the text "42" or a Double.
    const Case cases[] = {
        {"Text", Variant("Hello"), VarType::String},
        {"Number", Variant(42), VarType::Int32},
        {"Real", Variant(2.5), VarType::Double},
        {"Nothing", Variant::Null(), VarType::Null},
    };
    for (const Case& c : cases) {
        Call(QStringLiteral("ae_rg_RegWriteValue"), {{"KeyID", b}, {"Name", c.name}, {"Value", c.written}});
        Variant read;
        // The value is read by its upper-case name, so "Text" is found as "TEXT".
        Call(QStringLiteral("ae_rg_RegReadValue"), {{"KeyID", b}, {"ValueName", QString::fromLatin1(c.name).toUpper()}}, nullptr, &read);
        EXPECT_EQ(read.Type(), c.readType) << c.name;
        EXPECT_TRUE(read == c.written) << c.name;
    }
    // Writing to an existing name replaces its value. The count of 4 further down would be 5 if
    // this had added a second "Text".
    Call(QStringLiteral("ae_rg_RegWriteValue"), {{"KeyID", b}, {"Name", "Text"}, {"Value", "Replaced"}});
    Variant read;
    Call(QStringLiteral("ae_rg_RegReadValue"), {{"KeyID", b}, {"ValueName", "Missing"}}, nullptr, &read);
    // A missing value reads as null, just as the stored "Nothing" does; reading alone cannot tell
    // them apart, but the enumeration counts the stored one.
    EXPECT_TRUE(read.IsNull());

    db::StoredProc values(*FAdmin);
    values.SetProcedureName(QStringLiteral("ae_rg_RegEnumValues"));
    values.Refresh();
    values.ParamByName(QStringLiteral("@KeyID")).Value = b;
    db::RecordSetPtr set = values.Open();
    // Text, Number, Real and Nothing: neither the second write nor the read of "Missing" added a
    // row.
    EXPECT_EQ(set->RecordCount(), 4);
    ASSERT_TRUE(set->Locate(QStringLiteral("NAME"), Variant("Text")));
    EXPECT_EQ(set->FieldByName("DATA_VALUE").AsString(), QStringLiteral("Replaced"));

    // Renaming the parent must leave the child's id alone, so B is found under its new path with
    // the same number.
    const int a = open("Test\\A", -1);
    Call(QStringLiteral("ae_rg_RenameKey"), {{"KeyID", a}, {"Name", "Renamed"}});
    EXPECT_EQ(open("Test\\Renamed\\B", -1), b);
    Call(QStringLiteral("ae_rg_RegDeleteKey"), {{"strRootKey", root}, {"strKey", "Test\\Renamed"}});
    EXPECT_EQ(open("Test\\Renamed", -1), -1);
    // Deleting Test\Renamed also removes the values of B below it, while the parent Test stays.
    EXPECT_EQ(test::Scalar(*FAdmin, QStringLiteral("SELECT COUNT(*) FROM AE_RG_VALUES WHERE KEY_ID = %1").arg(b)).ToInt(), 0);
    EXPECT_GT(open("Test", -1), 0);
}

TEST_F(SchemaTest, CurrentUserKeysBelongToTheirLogin)
{
    FDb->SetLogin(QStringLiteral("keys_clerk"));
    auto clerk = Connect(QStringLiteral("keys_clerk"), QString::fromLatin1(test::TestPassword));
    // The path is the same for both logins; only the connection decides whose key is opened.
    auto openOn = [&](db::Connection* on, int canCreate) {
        return Call(QStringLiteral("ae_rg_RegOpenKey"),
                    {{"strRootKey", "HKEY_CURRENT_USER"}, {"strKey", "SOFTWARE\\Windows\\Grid"}, {"CanCreate", canCreate}}, on)
            .ToInt();
    };
    const int mine = openOn(FAdmin, 1);
    Call(QStringLiteral("ae_rg_RegWriteValue"), {{"KeyID", mine}, {"Name", "Width"}, {"Value", 300}});
    // The administrator's key exists by now, but the clerk's look-up of the same path does not
    // find it.
    EXPECT_EQ(openOn(clerk.get(), -1), -1);
    const int theirs = openOn(clerk.get(), 1);
    EXPECT_NE(theirs, mine);
    Variant read;
    Call(QStringLiteral("ae_rg_RegReadValue"), {{"KeyID", mine}, {"ValueName", "Width"}}, clerk.get(), &read);
    EXPECT_TRUE(read.IsNull());   // another login's key reads as missing
    // Reading by a foreign id is quiet, but writing raises. The last read, as the administrator,
    // shows that the 300 was not replaced by 1.
    EXPECT_THROW(Call(QStringLiteral("ae_rg_RegWriteValue"), {{"KeyID", mine}, {"Name", "Width"}, {"Value", 1}}, clerk.get()),
                 db::DatabaseError);
    Call(QStringLiteral("ae_rg_RegReadValue"), {{"KeyID", mine}, {"ValueName", "Width"}}, nullptr, &read);
    EXPECT_EQ(read.ToInt(), 300);
}

}  // namespace
}  // namespace lw::schema
