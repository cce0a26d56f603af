// The company tree's stored methods and the demo companies, through the real
// procedure calls on the demo database.
#include "schema/ledger/Company.h"
#include "schema/embedded/EmbeddedSchema.h"

#include "support/db/TestDatabase.h"
#include "platform/db/StoredProc.h"

#include <QtEndian>
#include <gtest/gtest.h>

namespace lw::schema {
namespace {

using test::TestDatabase;

// The path ends in a separator because Setting() appends the company's name and the rest of the
// path directly to it. Without that separator the last key here and the company's name would run
// together into one part when the path is split.
const QString Companies = QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick\\Settings\\Companies\\");

// Runs the company tree's stored procedures and reads the demo's company rows on a demo database
// opened for each test, connected under the demo login. Company() turns names into ids for the
// tests, Setting() walks the key tables down to a company's setting, and Allowed() asks whether
// the connected employee may work in a company. The tests compare what the procedures answer and
// write with plain queries on the same connection, so a change to a table or to a demo row shows
// up here as well as a change to a procedure.
class CompanySchemaTest : public test::DatabaseTest {
protected:
    void SetUp() override
    {
        TestDatabase::Options options;
        options.Demo = true;
        options.Login = QString::fromLatin1(DemoLogin);   // the stored methods read the connected employee
        OpenDatabase(options);
    }

    // Matches the name exactly as the row stores it, blanks included. A company inserted with
    // blanks around its name has to be looked up with the same blanks.
    int Company(const char* name)
    {
        return Scalar(QStringLiteral("SELECT ID FROM COMPANY WHERE NAME = :N"), {QString::fromLatin1(name)}).ToInt();
    }

    // The value under HKEY_SERVER at the path below "Companies"; Null when missing.
    Variant Setting(const QString& path, const char* name)
    {
        // The walk starts at the one key without a parent that has this name; a deeper key with
        // the same name is not taken.
        Variant key = Scalar(QStringLiteral("SELECT ID FROM AE_RG_KEYS WHERE PARENT_ID IS NULL AND KEY_NAME = 'HKEY_SERVER'"));
        // Goes down one key per part, with the id just found as the next parent. "Harbor Lane
        // Seattle\UOM\DefaultValue" takes eight lookups: five for the fixed prefix and three for
        // the path passed in.
        for (const QString& part : (Companies + path).split(QLatin1Char('\\'))) {
            // A missing key ends the walk, so its Null goes back to the caller and is not bound as
            // the next parent.
            if (key.IsNull())
                return key;
            key = Scalar(QStringLiteral("SELECT ID FROM AE_RG_KEYS WHERE PARENT_ID = :P AND KEY_NAME = :N"), {key, part});
        }
        // The check in the loop runs before each lookup, so the result of the last lookup still
        // has to be tested here.
        if (key.IsNull())
            return key;
        return Scalar(QStringLiteral("SELECT DATA_VALUE FROM AE_RG_VALUES WHERE KEY_ID = :K AND NAME = :N"),
                      {key, QString::fromLatin1(name)});
    }

    // Passes the company alone. The employee comes from the connection's login, which is why SetUp
    // opens the database with one. The answer is 1 for allowed and 0 for not allowed.
    int Allowed(int company) { return Db().Call(QStringLiteral("de_company_is_allowed"), {{"@company_id", company}}).ToInt(); }
};

// Checks the demo's two companies row by row, then the logo's bytes, then the settings stored for
// the branch. The settings are read through Setting(), so these expectations also need the keys to
// lie at the right depth below the company's name.
TEST_F(CompanySchemaTest, TheDemoHasABranchBelowTheMainCompanyWithAddressesRootItemsLogoAndSettings)
{
    const int main = Company("Harbor Lane Consulting"), branch = Company("Harbor Lane Seattle");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PARENT_COMPANY_ID FROM COMPANY WHERE ID = :B"), {branch}).ToInt(), main);
    for (int company : {main, branch}) {
        // Both joins are inner joins, so the count is 1 only when the billing and the shipping
        // address exist and the billing address has a location. A missing address drops the row
        // and gives 0.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM COMPANY c JOIN DE_ADDRESSES b ON b.ID = c.BILL_ADDRESS_ID"
                                        " JOIN DE_ADDRESSES s ON s.ID = c.SHIP_ADDRESS_ID WHERE c.ID = :C AND b.LOCATION_ID IS NOT NULL"),
                         {company})
                      .ToInt(),
                  1);
        // A company has two root items, read in the order they were added. The name fills both
        // places of the pattern, so the branch gives "BI:Harbor Lane
        // Seattle/1/CDEBranchItem;AI:Harbor Lane Seattle/0/CDEBranchItem".
        EXPECT_EQ(Joined(QStringLiteral("SELECT i.NUMBER || '/' || b.IS_BRANCH_INV || '/' || i.CLASS_NAME"
                                        " FROM DE_BRANCH_ITEMS b JOIN DE_ITEMS i ON i.ID = b.ITEM_ID WHERE b.COMPANY_ID = :C ORDER BY b.ID"),
                         {company}, QStringLiteral(";")),
                  QStringLiteral("BI:%1/1/CDEBranchItem;AI:%1/0/CDEBranchItem")
                      .arg(Scalar(QStringLiteral("SELECT NAME FROM COMPANY WHERE ID = :C"), {company}).ToString()));
        // The main company leaves its logo off the sales order.
        EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_COMPANY_LOGOS WHERE COMPANY_ID = :C AND IS_SHOWED = 1"), {company}).ToInt(),
                  Scalar(QStringLiteral("SELECT COUNT(*) FROM RPT_DEFINITIONS WHERE IS_LOGOTYPE = 1")).ToInt() - (company == main ? 1 : 0));
    }
    // The logo is a bitmap of the logo area's size, stored byte for byte.
    const QString stored = Scalar(QStringLiteral("SELECT LOGOTYPE FROM COMPANY WHERE ID = :C"), {main}).ToString();
    EXPECT_EQ(stored.toLatin1(), DemoLogoBitmap());
    const QByteArray bytes = stored.toLatin1();
    // Stops the test before the reads at offsets 18 and 22 if the data is no longer than a
    // bitmap's two headers, 14 and 40 bytes.
    ASSERT_GT(bytes.size(), 54);
    EXPECT_TRUE(bytes.startsWith("BM"));
    // A bitmap keeps its width at byte 18 and its height at byte 22, both as little-endian 32-bit
    // numbers. They are converted explicitly, so the check does not depend on the byte order of
    // the machine running it.
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 18), 205);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 22), 65);
    // The branch's generators number from 1 with the main company's masks; its accounts are not chosen yet.
    EXPECT_EQ(Setting(QStringLiteral("Harbor Lane Seattle\\Generators\\Customer Code"), "Mask").ToString(), QStringLiteral("C-****"));
    EXPECT_EQ(Setting(QStringLiteral("Harbor Lane Seattle\\Generators\\Customer Code"), "Value").ToInt(), 1);
    EXPECT_EQ(Setting(QStringLiteral("Harbor Lane Seattle\\Generators\\CDEInvoice"), "ClassName").ToString(), QStringLiteral("CDEInvoice"));
    // The setting holds the unit's id, not its code, so the expected value is looked up by the
    // code.
    EXPECT_EQ(Setting(QStringLiteral("Harbor Lane Seattle\\UOM\\DefaultValue"), "Smallest UOM"),
              Scalar(QStringLiteral("SELECT ID FROM DE_UOMS WHERE CODE = 'EA'")));
    EXPECT_EQ(Setting(QStringLiteral("Harbor Lane Seattle\\Fiscal Years"), "Used in system").ToInt(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_CUSTOM_FIELD_VALUES v JOIN DE_CUSTOM_FIELDS f ON f.ID = v.CUSTOM_FIELD_ID"
                                    " WHERE f.CLASS_NAME = 'CDECustomer'"))
                  .ToInt(),
              2);
}

TEST_F(CompanySchemaTest, GeneratedDefaultsCopyTheModelsLabelsWithoutItsAccountsOrNumbers)
{
    // The name is stored with blanks around it, while the keys generated below are looked up as
    // "Harbor Lane Bend". The test therefore also shows that the procedure trims the name it uses
    // for the key.
    Exec(QStringLiteral("INSERT INTO COMPANY (NAME, PARENT_COMPANY_ID) VALUES ('  Harbor Lane Bend ', 1)"));
    const int bend = Company("  Harbor Lane Bend ");
    EXPECT_EQ(Db().Call(QStringLiteral("de_company_generate_defaults"), {{"@company_id", bend}}).ToInt(), 0);
    // Counts the keys directly below the model company's "DefaultAccount" key: k is the label, p
    // its parent, and c the company's key above that. The second query counts the same for the new
    // company.
    const int labels = Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_RG_KEYS k JOIN AE_RG_KEYS p ON p.ID = k.PARENT_ID"
                                             " JOIN AE_RG_KEYS c ON c.ID = p.PARENT_ID WHERE p.KEY_NAME = 'DefaultAccount'"
                                             " AND c.KEY_NAME = 'Harbor Lane Consulting'"))
                           .ToInt();
    const int copied = Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_RG_KEYS k JOIN AE_RG_KEYS p ON p.ID = k.PARENT_ID"
                                             " JOIN AE_RG_KEYS c ON c.ID = p.PARENT_ID WHERE p.KEY_NAME = 'DefaultAccount'"
                                             " AND c.KEY_NAME = 'Harbor Lane Bend'"))
                           .ToInt();
    // Without this check, two empty trees would also count as an equal copy.
    EXPECT_GT(labels, 0);
    EXPECT_EQ(copied, labels);
    EXPECT_EQ(Setting(QStringLiteral("Harbor Lane Bend\\DefaultAccount\\Accounts Receivable"), "Account Type"),
              Setting(QStringLiteral("Harbor Lane Consulting\\DefaultAccount\\Accounts Receivable"), "Account Type"));
    // The label's account type was copied, but the account is left unset. The model's account
    // belongs to the model company, so the new company has to choose its own.
    EXPECT_TRUE(Setting(QStringLiteral("Harbor Lane Bend\\DefaultAccount\\Accounts Receivable"), "Account ID").IsNull());
    EXPECT_EQ(Setting(QStringLiteral("Harbor Lane Bend\\Generators\\Vendor Code"), "Value").ToInt(), 1);
    // A company that does not exist gets nothing.
    EXPECT_EQ(Db().Call(QStringLiteral("de_company_generate_defaults"), {{"@company_id", 999}}).ToInt(), -1);
}

// Sets up the same employee in five ways and asks about three companies each time. A level, when
// there is one, decides alone, even for an administrator. Without a level an administrator may
// work in all three, and another employee in the own company and those below it.
TEST_F(CompanySchemaTest, ACompanyIsAllowedAtOrBelowTheLevelWhereTheEmployeeMayWork)
{
    const int main = Company("Harbor Lane Consulting"), branch = Company("Harbor Lane Seattle");
    // Has no parent, so it lies outside the main company's tree and separates "everywhere" from
    // "at or below the main company".
    Exec(QStringLiteral("INSERT INTO COMPANY (NAME) VALUES ('Elsewhere Ltd')"));
    const int other = Company("Elsewhere Ltd");
    const int employee = Scalar(QStringLiteral("SELECT EMPLOYEE_ID FROM AE_SE_LOGINS WHERE LOGIN_NAME = 'admin'")).ToInt();
    struct Case {
        const char* name;
        bool admin;
        int own;
        Variant level;
        int expected[3];   // main, branch, other
    };
    const Case cases[] = {
        {"administrator, no level", true, main, Variant::Null(), {1, 1, 1}},
        {"administrator at the branch level", true, main, branch, {0, 1, 0}},
        {"employee of the main company", false, main, Variant::Null(), {1, 1, 0}},
        {"employee of the branch", false, branch, Variant::Null(), {0, 1, 0}},
        {"employee of the main company at the branch level", false, main, branch, {0, 1, 0}},
    };
    for (const Case& c : cases) {
        // Each case writes the administrator flag, the level and, in the next statement, the
        // employee's company. Nothing carries over from the case before, so the cases need no
        // reset and can stand in any order.
        Exec(QStringLiteral("UPDATE AE_EMPLOYEES SET IS_ADMIN = :A, COMPANY_LEVEL_ID = :L WHERE ID = :E"), {c.admin ? 1 : 0, c.level, employee});
        Exec(QStringLiteral("UPDATE AE_PERSONS SET COMPANY_ID = :C WHERE ID = :E"), {c.own, employee});
        EXPECT_EQ(Allowed(main), c.expected[0]) << c.name;
        EXPECT_EQ(Allowed(branch), c.expected[1]) << c.name;
        EXPECT_EQ(Allowed(other), c.expected[2]) << c.name;
    }
}

TEST_F(CompanySchemaTest, ParentCycleAndNameChecks)
{
    const int main = Company("Harbor Lane Consulting"), branch = Company("Harbor Lane Seattle");
    // Answers 1 when the proposed parent is the company itself or lies below it, since either
    // would close a loop in the tree, and 0 when the parent may be used.
    const auto cyclic = [&](int current, int parent) {
        return Db().Call(QStringLiteral("de_company_check_cyclic"), {{"@current_id", current}, {"@parent_id", parent}}).ToInt();
    };
    EXPECT_EQ(cyclic(main, main), 1);
    EXPECT_EQ(cyclic(main, branch), 1);   // the branch lies below the main company
    EXPECT_EQ(cyclic(branch, main), 0);
    // The id is that of the company being edited, or Null for a new one. A company's own row does
    // not count against its name, so the same name is refused for a new company and accepted for
    // the branch itself.
    const auto unique = [&](const char* name, const Variant& id) {
        return Db().Call(QStringLiteral("de_company_name_is_unique"), {{"@value", QString::fromLatin1(name)}, {"@id", id}}).ToInt();
    };
    EXPECT_EQ(unique(" harbor lane seattle ", Variant::Null()), 0);
    EXPECT_EQ(unique("Harbor Lane Seattle", branch), 1);
    EXPECT_EQ(unique("Harbor Lane Bend", Variant::Null()), 1);
}

TEST_F(CompanySchemaTest, DeletingACustomFieldDeletesItsValues)
{
    const Variant field = Scalar(QStringLiteral("SELECT ID FROM DE_CUSTOM_FIELDS WHERE FIELD_NAME = 'Referred by'"));
    Exec(QStringLiteral("DELETE FROM DE_CUSTOM_FIELDS WHERE ID = :F"), {field});
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_CUSTOM_FIELD_VALUES WHERE CUSTOM_FIELD_ID = :F"), {field}).ToInt(), 0);
    // One value is left in the whole table. It belongs to another field, so the delete reached no
    // further than the field's own values.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_CUSTOM_FIELD_VALUES")).ToInt(), 1);
}

TEST_F(CompanySchemaTest, ChartOfAccountsListsTheCompanysActiveAccountsOfAType)
{
    // Account 1050 is made inactive before the list is read, so its absence from the bank list
    // below comes from its status.
    Exec(QStringLiteral("UPDATE CHART_OF_ACCOUNTS SET STATUS = 0 WHERE ACCOUNT = '1050'"));
    // Opens the procedure as a record set and collects the account numbers in the order they come.
    // A Null type is passed through and stands for accounts of any type.
    const auto accounts = [&](const Variant& company, const Variant& type) {
        test::TestDatabase& db = Db();
        db::StoredProc proc(db.Connection());
        proc.SetProcedureName(QStringLiteral("ae_chart_of_accounts_getall"));
        proc.Refresh();
        proc.ParamByName(QStringLiteral("@company_id")).Value = company;
        proc.ParamByName(QStringLiteral("@type")).Value = type;
        db::RecordSetPtr set = proc.Open();
        QStringList numbers;
        for (set->First(); !set->Eof(); set->Next())
            numbers << set->FieldByName(QStringLiteral("ACCOUNT")).Value().ToString();
        return numbers;
    };
    const QString bankType = Scalar(QStringLiteral("SELECT TYPE FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1010'")).ToString();
    const QStringList banks = accounts(1, bankType);
    EXPECT_TRUE(banks.contains(QStringLiteral("1010")));
    EXPECT_FALSE(banks.contains(QStringLiteral("1050")));
    // With no type given, the list must have as many rows as company 1 has active accounts. The
    // count is queried here, so new demo accounts do not break the test.
    EXPECT_EQ(accounts(1, Variant::Null()).size(),
              Scalar(QStringLiteral("SELECT COUNT(*) FROM CHART_OF_ACCOUNTS WHERE COMPANY_ID = 1 AND STATUS = 1")).ToInt());
    EXPECT_TRUE(accounts(2, Variant::Null()).isEmpty());
}

}  // namespace
}  // namespace lw::schema
