// The list reports of "Lists" and "Items" on the demo database: their sources' rows
// per company set, what they leave out, their figures against the ledger, their
// footers as rendered, bad arguments, and the object lists' print contexts.
#include "ReportWindowsFixture.h"

#include "platform/db/StoredProc.h"
#include "platform/report/Application.h"
#include "platform/report/Report.h"
#include "reports/builders/PrintContextManager.h"
#include "reports/builders/ReportBuilderRegistry.h"
#include "reports/windows/ReportForm.h"
#include "reports/builders/ReportManager.h"
#include "reports/builders/ReportSource.h"
#include "schema/ledger/Ledger.h"
#include "schema/reports/ReportDefinitions.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QWidget>

namespace {

// The current company and the report manager, as the catalogue's fillers and the
// print contexts read them.
class TListManage : public TTestManage {
public:
    using TTestManage::TTestManage;
    // Not owned, and null except in the print test, which points it at a manager on its own stack
    // and clears it again before that manager is destroyed.
    IReportManager* Reports = nullptr;
    Variant CurrentCompanyID() const override { return 1; }
    IReportManager* ReportManager() const override { return Reports; }
};

// "1,234.50": money as the layouts' format shows it.
QString MoneyText(Currency value)
{
    // The value is rounded to two places before it becomes text. Commas then go in from the
    // decimal point leftwards: 1234567.5 becomes "1234567.50" with its point at 7, so commas are
    // inserted at 4 and then at 1, giving "1,234,567.50".
    QString text = value.RoundTo(2).ToFixed(2);
    // The sign is taken off while grouping and put back at the end. Left in place, "-123.00" would
    // have its point at 4, get a comma at 1 and read "-,123.00".
    const bool negative = text.startsWith(QLatin1Char('-'));
    if (negative)
        text.remove(0, 1);
    // The loop stops at 0 without inserting there, so "123.00" gets no leading comma.
    for (qsizetype at = text.indexOf(QLatin1Char('.')) - 3; at > 0; at -= 3)
        text.insert(at, QLatin1Char(','));
    return negative ? QLatin1Char('-') + text : text;
}

// Checks each list at two levels. Rows() and Column() call the stored procedure directly, while
// Render() runs the whole report and Texts() reads back what its pages show. Expected figures come
// from SQL written in the tests or from the ledger's balance rule, so a procedure is not compared
// with itself.
class ListReportsTest : public ReportWindowsTest {
protected:
    void SetUp() override
    {
        ReportWindowsTest::SetUp();
        RegisterReportWindows();
        // The layouts of all definitions are copied into the test's own program folder, not only
        // those of "Lists", because the tests also print through the report manager. A definition
        // without a layout file stops the set-up here.
        for (const auto& d : lw::schema::ReportDefinitions()) {
            QFile layout(QStringLiteral(LW_DATA_DIR "/Reports/") + d.Name + QStringLiteral(".rpt"));
            ASSERT_TRUE(layout.open(QIODevice::ReadOnly));
            FProgramDir->WriteFile(QStringLiteral("Reports/") + d.Name + QStringLiteral(".rpt"), layout.readAll());
        }
        // Takes the place of the base fixture's manage as the current one. FManage stays alive
        // behind it, and TearDown() makes it current again.
        FLists = std::make_unique<TListManage>(Provider());
        SetManage(FLists.get());
        // The demo company has id 1, so the branch must have a higher one. A lookup that found no
        // branch would otherwise let the company set tests run against a wrong id.
        FChild = Scalar(QStringLiteral("SELECT ID FROM COMPANY WHERE NAME = 'Harbor Lane Seattle'")).ToInt();
        ASSERT_GT(FChild, 1);
    }
    void TearDown() override
    {
        // Settle() runs while FLists is still current. The base's manage is then put back before
        // the base tears down, so FLists is no longer the current manage when the fixture destroys
        // it.
        Settle();
        SetManage(FManage.get());
        ReportWindowsTest::TearDown();
    }

    // The sources of the list reports, as their definitions name them.
    static QStringList ListSources()
    {
        // Takes the first source of each definition, so every definition in "Lists" must have at
        // least one. The two reports of "Items" are left out.
        QStringList sources;
        for (const auto& d : lw::schema::ReportDefinitions())
            if (d.Package == QLatin1String("Lists"))
                sources << d.Sources.front().Procedure;
        return sources;
    }

    // Takes the company as a Variant and the group as 0 or 1, where 1 adds the companies below the
    // given one. The procedure is named and refreshed before its parameters are looked up by name.
    // The record set is read by the callers after the local call object is gone.
    lw::db::RecordSetPtr Rows(const QString& source, const Variant& company, int group = 0)
    {
        lw::db::StoredProc call(Connection());
        call.SetProcedureName(source);
        call.Refresh();
        call.ParamByName(QStringLiteral("@company_id")).Value = company;
        call.ParamByName(QStringLiteral("@show_group")).Value = group;
        return call.Open();
    }

    // A column of every row, as text.
    QStringList Column(const QString& source, const QString& column, const Variant& company = 1, int group = 0)
    {
        // Runs the procedure afresh on each call and keeps its row order, so two columns of one
        // source can be matched by index, as statusOf does below.
        QStringList values;
        const auto rows = Rows(source, company, group);
        for (rows->First(); !rows->Eof(); rows->Next())
            values << rows->FieldByName(column).AsString();
        return values;
    }

    // A list of "Lists" rendered by the real runtime with the company and group given.
    std::shared_ptr<TEzRDCReportFactory> Render(const QString& report, const Variant& company, int group = 0)
    {
        // The order matters: the definition is loaded before its parameters are looked up, and the
        // values, application and layout folder are set before the report is opened. The two
        // messages then take it through the preview to finished pages, which callers read from the
        // factory.
        auto factory = std::make_shared<TEzRDCReportFactory>(nullptr, Provider());
        factory->LoadDefinition(QStringLiteral("Lists"), report);
        factory->FindParamByName(QStringLiteral("company_id"))->Value = company;
        factory->FindParamByName(QStringLiteral("show_group"))->Value = group;
        factory->SetApplication(TRDCReportFactory::CreateApplication());
        factory->SetReportFolder(lw::report::ReportFolder());
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(factory->OpenReport());
        factory->Update(MakeReportMessage(rmPreviewReport));
        factory->Update(MakeReportMessage(rmDownloadFinished));
        return factory;
    }

    // Gathers the text of the elements of all pages in page order. A report without pages gives an
    // empty list. Callers use contains(), which compares whole elements, so "Count: 1" does not
    // match "Count: 12".
    static QStringList Texts(TReportFactory& factory)
    {
        QStringList texts;
        if (factory.GetReport() && factory.GetReport()->Pages())
            for (const auto& page : factory.GetReport()->Pages()->Pages)
                for (const auto& element : page.Elements)
                    texts << element.Text;
        return texts;
    }

    // The ledger rule's balances of a person type, every company, as SQL for the test's own statements.
    static QString BalanceSql(const char* personType)
    {
        // The values are written into the SQL as literals rather than bound, so that the result
        // can be placed as a subquery inside another statement.
        return lw::schema::PersonBalanceSql()
            .replace(QStringLiteral("?1"), QStringLiteral("'%1'").arg(QLatin1String(personType)))
            .replace(QStringLiteral("?2"), QStringLiteral("NULL"))
            .replace(QStringLiteral("?3"), QStringLiteral("NULL"));
    }

    // Each person's balance of the ledger rules, by id.
    QHash<int, Currency> LedgerBalances(const char* personType)
    {
        // Persons the ledger rule returns no row for are absent from the hash, and value() then
        // gives a zero Currency. A listed person without entries is thus expected to show a zero
        // balance.
        QHash<int, Currency> balances;
        const auto rows = Db().Open(QStringLiteral("SELECT PERSON_ID, CAST(BALANCE AS MONEY) AS BALANCE FROM (%1) b").arg(BalanceSql(personType)));
        for (rows->First(); !rows->Eof(); rows->Next())
            balances.insert(rows->FieldByName(QStringLiteral("PERSON_ID")).AsInteger(),
                            rows->FieldByName(QStringLiteral("BALANCE")).Value().ToCurrency());
        return balances;
    }

    std::unique_ptr<TListManage> FLists;
    int FChild = 0;
};

}  // namespace

// Each list holds the rows of its company set, counted by SQL of its own: the company,
// the company with the one below it, the branch alone and a company with no rows.
TEST_F(ListReportsTest, EachListHoldsTheRowsOfItsCompanySet)
{
    Exec(QStringLiteral("INSERT INTO COMPANY (NAME) VALUES ('Quiet Books')"));
    const int quiet = Scalar(QStringLiteral("SELECT ID FROM COMPANY WHERE NAME = 'Quiet Books'")).ToInt();
    // Counts stock rows per branch rather than items: an item stocked in two branches counts
    // twice, as long as its own company is in the set.
    const QString inventory = QStringLiteral(
        "SELECT COUNT(*) FROM DE_ITEMS I JOIN DE_MEASURABLE_ITEMS M ON M.ITEM_ID = I.ID JOIN DE_INVENTORY_ITEMS V"
        " ON V.MEASURABLE_ITEM_ID = M.ID JOIN DE_BRANCH_INVENTORY_ITEMS B ON B.INVENTORY_ITEM_ID = V.ID"
        " WHERE I.STATUS = 1 AND I.COMPANY_ID IN (%1)");
    // One entry per source. GroupAdds is true where the demo branch must add rows of its own;
    // false makes no claim either way.
    const struct {
        const char* Source;
        QString Count;   // %1: the set's ids; none: every row, whatever the company
        bool GroupAdds;
    } lists[] = {
        {"de_report_terms_list", "SELECT COUNT(*) FROM DE_TERMS WHERE COMPANY_ID IN (%1)", false},
        {"de_report_inventory_list", inventory, false},
        {"de_report_item_catalog_list", "SELECT COUNT(*) FROM DE_ITEMS WHERE STATUS = 1 AND NUMBER NOT LIKE '_I:%' AND COMPANY_ID IN (%1)", false},
        {"de_report_states_provinces_list", "SELECT COUNT(*) FROM DE_LOCATIONS", false},
        {"de_report_units_of_measure_list", "SELECT COUNT(*) FROM DE_UOMS WHERE COMPANY_ID IN (%1)", false},
        {"de_report_tax_jurisdictions_list", "SELECT COUNT(*) FROM DE_TAX_JURISDICTIONS WHERE COMPANY_ID IN (%1)", false},
        {"de_report_inventory_control_journal_list", "SELECT COUNT(*) FROM DE_INVENTORY_CONTROL_JOURNAL WHERE COMPANY_ID IN (%1)", false},
        {"de_report_companies_list", "SELECT COUNT(*) FROM COMPANY WHERE ID IN (%1)", true},
        {"de_report_customer_class_list", "SELECT COUNT(*) FROM DE_CUSTOMER_CLASSES WHERE COMPANY_ID IN (%1)", false},
        {"de_report_employees_list", "SELECT COUNT(*) FROM AE_PERSONS WHERE PERSON_TYPE = 'E' AND ACTIVE = 1 AND COMPANY_ID IN (%1)", false},
        {"de_report_ship_via_list", "SELECT COUNT(*) FROM DE_SHIP_VIA WHERE COMPANY_ID IN (%1)", true},
        {"de_report_countries_list", "SELECT COUNT(*) FROM DE_COUNTRIES", false},
        {"de_report_customers_list", "SELECT COUNT(*) FROM AE_PERSONS WHERE PERSON_TYPE = 'C' AND ACTIVE = 1 AND COMPANY_ID IN (%1)", true},
        {"de_report_vendors_list", "SELECT COUNT(*) FROM AE_PERSONS WHERE PERSON_TYPE = 'V' AND ACTIVE = 1 AND COMPANY_ID IN (%1)", false},
        {"de_report_payees_list", "SELECT COUNT(*) FROM AE_PERSONS WHERE PERSON_TYPE = 'O' AND ACTIVE = 1 AND COMPANY_ID IN (%1)", false},
    };
    const QString child = QString::number(FChild);
    // The sets pair the procedure's arguments with the ids they should cover. If the branch had id
    // 2, company 1 with group 1 would be counted by "COMPANY_ID IN (1, 2)". The quiet company has
    // none below it, so its group is itself alone, and the companies list still shows one row for
    // it.
    const struct {
        int Company;
        int Group;
        QString Set;
    } sets[] = {{1, 0, QStringLiteral("1")}, {1, 1, QStringLiteral("1, ") + child}, {FChild, 0, child},
                {quiet, 1, QString::number(quiet)}};
    // Collects the sources checked, so that the comparison at the end fails when a definition is
    // added to "Lists" without an entry in the table above.
    QStringList covered;
    for (const auto& list : lists) {
        SCOPED_TRACE(list.Source);
        covered << QString::fromLatin1(list.Source);
        QHash<QString, int> counts;
        for (const auto& set : sets) {
            // Only counts with a %1 get the ids filled in. The % in the catalog's LIKE pattern
            // '_I:%' is left as it is, since no digit follows it.
            const int expected = Scalar(list.Count.contains(QLatin1String("%1")) ? list.Count.arg(set.Set) : list.Count).ToInt();
            const int listed = Rows(QString::fromLatin1(list.Source), set.Company, set.Group)->RecordCount();
            EXPECT_EQ(listed, expected) << set.Company << " group " << set.Group;
            counts.insert(QString::number(set.Company) + QLatin1Char('/') + QString::number(set.Group), listed);
        }
        // Equal counts alone would also pass if both sides were zero, so the demo company must
        // have rows in each list.
        EXPECT_GT(counts.value(QStringLiteral("1/0")), 0) << "the demo company's list is not empty";
        if (list.GroupAdds) {
            EXPECT_GT(counts.value(QStringLiteral("1/1")), counts.value(QStringLiteral("1/0"))) << "the branch adds its rows";
        }
        if (!list.Count.contains(QLatin1String("%1"))) {
            EXPECT_EQ(counts.value(QStringLiteral("1/0")), counts.value(QString::number(quiet) + QStringLiteral("/1")));
        }
    }
    QStringList sources = ListSources();
    // Both sides are sorted because QStringList equality depends on order, and the table and the
    // definitions need not list the sources alike.
    covered.sort();
    sources.sort();
    EXPECT_EQ(covered, sources);
}

// Customers, vendors and items drop their inactive rows, while the reference lists keep them and
// say so in STATUS. Each name expected to be missing is paired with one expected to be there, so
// an empty list or a wrong column can't pass.
TEST_F(ListReportsTest, InactiveObjectsAreLeftOutAndReferenceListsNameTheirStatus)
{
    EXPECT_TRUE(Column(QStringLiteral("de_report_customers_list"), QStringLiteral("NAME")).contains(QStringLiteral("Alder Street Bakery")));
    EXPECT_FALSE(Column(QStringLiteral("de_report_customers_list"), QStringLiteral("NAME")).contains(QStringLiteral("Elm Row Florist")));
    EXPECT_TRUE(Column(QStringLiteral("de_report_vendors_list"), QStringLiteral("NAME")).contains(QStringLiteral("Northwest Office Supply")));
    EXPECT_FALSE(Column(QStringLiteral("de_report_vendors_list"), QStringLiteral("NAME")).contains(QStringLiteral("Cascade Freight Lines")));
    for (const char* items : {"de_report_inventory_list", "de_report_item_catalog_list"}) {
        const QStringList numbers = Column(QString::fromLatin1(items), QStringLiteral("ITEM_NUMBER"));
        EXPECT_TRUE(numbers.contains(QStringLiteral("PAPER-A4"))) << items;
        EXPECT_FALSE(numbers.contains(QStringLiteral("RIBBON-T"))) << items;
    }
    const QStringList catalog = Column(QStringLiteral("de_report_item_catalog_list"), QStringLiteral("ITEM_TYPE"));
    EXPECT_TRUE(catalog.contains(QStringLiteral("Inventory")));
    EXPECT_TRUE(catalog.contains(QStringLiteral("Service")));

    // Finds the name's row and reads the status at the same index from a second run of the
    // procedure. The first of several equal names counts, and a missing name gives "(absent)",
    // which matches no expected status.
    const auto statusOf = [&](const char* source, const char* nameColumn, const char* name) {
        const QStringList names = Column(QString::fromLatin1(source), QString::fromLatin1(nameColumn));
        const QStringList statuses = Column(QString::fromLatin1(source), QStringLiteral("STATUS"));
        const qsizetype at = names.indexOf(QString::fromLatin1(name));
        return at < 0 ? QStringLiteral("(absent)") : statuses.at(at);
    };
    EXPECT_EQ(statusOf("de_report_ship_via_list", "NAME", "Rail freight"), QStringLiteral("Inactive"));
    EXPECT_EQ(statusOf("de_report_ship_via_list", "NAME", "Ground"), QStringLiteral("Active"));
    EXPECT_EQ(statusOf("de_report_countries_list", "NAME", "Netherlands Antilles"), QStringLiteral("Inactive"));
    EXPECT_EQ(statusOf("de_report_terms_list", "NAME", "Net 60"), QStringLiteral("Inactive"));

    // An employee's log-in state, not the person's activity.
    const QString login = Scalar(QStringLiteral("SELECT NAME FROM V_EMPLOYEES ORDER BY ID LIMIT 1")).ToString();
    EXPECT_EQ(statusOf("de_report_employees_list", "NAME", login.toLatin1().constData()), QStringLiteral("Enabled"));
    // Must hit the employee whose name was read above: the lowest id in AE_EMPLOYEES has to be the
    // lowest in V_EMPLOYEES too.
    Exec(QStringLiteral("UPDATE AE_EMPLOYEES SET STATUS = 0 WHERE ID = (SELECT MIN(ID) FROM AE_EMPLOYEES)"));
    EXPECT_EQ(statusOf("de_report_employees_list", "NAME", login.toLatin1().constData()), QStringLiteral("Disabled"));
}

// Balances are the ledger's, values the quantity at cost, and the journal's running
// balance ends at each item's quantity on hand; the footers total what the rows show.
TEST_F(ListReportsTest, FiguresAgreeWithTheLedgerAndTheStockAndTheFootersAddThemUp)
{
    // A payee owed money, unless the demo has one: an entry crediting the payable account
    // with the payee's line (amounts as stored ten-thousandths).
    if (Scalar(QStringLiteral("SELECT COUNT(*) FROM (%1) b WHERE BALANCE <> 0").arg(BalanceSql("O"))).ToInt() == 0) {
        // The header is inserted first because both lines find it as the highest id. It is
        // selected from the payee's own row, so without O-ELLIS no header would be added.
        Exec(QStringLiteral("INSERT INTO AE_GJ_HEADERS (BRANCH_ID, ENTRY_DATE, OPERATION_TYPE, SUBACCOUNT_ID, STATUS)"
                            " SELECT 1, 46000, 'JR', ID, 1 FROM AE_PERSONS WHERE CODE = 'O-ELLIS'"));
        // Both sides are 425000, that is 42.50, so the entry balances. Only the credit line names
        // the payee.
        Exec(QStringLiteral("INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT, CREDIT, SUBACCOUNT_ID) VALUES"
                            " ((SELECT MAX(ID) FROM AE_GJ_HEADERS), (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '1050'),"
                            " 425000, NULL, NULL),"
                            " ((SELECT MAX(ID) FROM AE_GJ_HEADERS), (SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE ACCOUNT = '2100'),"
                            " NULL, 425000, (SELECT ID FROM AE_PERSONS WHERE CODE = 'O-ELLIS'))"));
    }
    const struct {
        const char* Report;
        const char* PersonType;
    } persons[] = {{"de_customers_list", "C"}, {"de_vendors_list", "V"}, {"de_payees_list", "O"}};
    for (const auto& p : persons) {
        SCOPED_TRACE(p.Report);
        const QHash<int, Currency> ledger = LedgerBalances(p.PersonType);
        // Skipping the three characters of "de_" turns the report's name into its source's:
        // "de_customers_list" gives "de_report_customers_list".
        const auto rows = Rows(QStringLiteral("de_report_") + QLatin1String(p.Report + 3), 1);
        Currency total;
        int nonZero = 0;
        for (rows->First(); !rows->Eof(); rows->Next()) {
            const Currency balance = rows->FieldByName(QStringLiteral("BALANCE")).Value().ToCurrency();
            EXPECT_EQ(balance, ledger.value(rows->FieldByName(QStringLiteral("ID")).AsInteger()))
                << rows->FieldByName(QStringLiteral("NAME")).AsString().toStdString();
            total = total + balance;
            nonZero += balance == Currency() ? 0 : 1;
        }
        EXPECT_GT(nonZero, 0);
        // Rendered for the same company and without the group, as the rows above were, so the
        // footer must show the total and count just added up.
        const auto factory = Render(QString::fromLatin1(p.Report), 1);
        const QStringList texts = Texts(*factory);
        EXPECT_TRUE(texts.contains(MoneyText(total))) << MoneyText(total).toStdString();
        EXPECT_TRUE(texts.contains(QStringLiteral("Count: %1").arg(rows->RecordCount())));
    }

    const auto stock = Rows(QStringLiteral("de_report_inventory_list"), 1);
    Currency value;
    for (stock->First(); !stock->Eof(); stock->Next()) {
        const Currency quantity = stock->FieldByName(QStringLiteral("QTY_ON_HAND")).Value().ToCurrency();
        const Currency cost = stock->FieldByName(QStringLiteral("COST")).Value().ToCurrency();
        EXPECT_EQ(stock->FieldByName(QStringLiteral("VALUE")).Value().ToCurrency(), quantity * cost);
        value = value + stock->FieldByName(QStringLiteral("VALUE")).Value().ToCurrency();
    }
    // Quantity and cost are both stored in ten-thousandths, so their product carries the factor
    // twice and is divided by it once: 3 at 2.50 is 30000 * 25000 / 10000 = 75000, or 7.50. The
    // division is inside the SUM, row by row, as VALUE is worked out.
    const Currency atCost = Scalar(QStringLiteral(
                                       "SELECT CAST(SUM(B.QTY_ON_HAND * P.PURCHASE_COST / 10000) AS MONEY) FROM DE_ITEMS I"
                                       " JOIN DE_MEASURABLE_ITEMS M ON M.ITEM_ID = I.ID JOIN DE_INVENTORY_ITEMS V ON V.MEASURABLE_ITEM_ID = M.ID"
                                       " JOIN DE_BRANCH_INVENTORY_ITEMS B ON B.INVENTORY_ITEM_ID = V.ID JOIN DE_PERFORMER_INFOS P ON P.ID = V.PERFORMER_INFO_ID"
                                       " WHERE I.STATUS = 1 AND I.COMPANY_ID = 1"))
                                .ToCurrency();
    EXPECT_EQ(value, atCost);
    EXPECT_GT(value, Currency());
    EXPECT_TRUE(Texts(*Render(QStringLiteral("de_inventory_list"), 1)).contains(MoneyText(value)));

    // The running balance's last value per item is what the item has on hand.
    QHash<QString, Currency> last;
    // Each insert replaces the item's earlier value, so the last row listed wins: balances of 10,
    // 7 and 12 leave 12. This relies on the journal listing an item's movements in order.
    const auto journal = Rows(QStringLiteral("de_report_inventory_control_journal_list"), 1);
    for (journal->First(); !journal->Eof(); journal->Next())
        last.insert(journal->FieldByName(QStringLiteral("ITEM_NUMBER")).AsString(),
                    journal->FieldByName(QStringLiteral("QTY_BALANCE")).Value().ToCurrency());
    // The loop below would pass without checking anything if the journal were empty.
    ASSERT_EQ(last.size(), 2);
    for (auto it = last.cbegin(); it != last.cend(); ++it) {
        const Currency onHand = Scalar(QStringLiteral("SELECT B.QTY_ON_HAND FROM DE_BRANCH_INVENTORY_ITEMS B JOIN DE_INVENTORY_ITEMS V"
                                                      " ON V.ID = B.INVENTORY_ITEM_ID JOIN DE_MEASURABLE_ITEMS M ON M.ID = V.MEASURABLE_ITEM_ID"
                                                      " JOIN DE_ITEMS I ON I.ID = M.ITEM_ID WHERE I.NUMBER = :N"),
                                       {it.key()})
                                    .ToCurrency();
        EXPECT_EQ(it.value(), onHand) << it.key().toStdString();
        EXPECT_GT(onHand, Currency());
    }
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
}

// A company without rows shows the headers and "Count: 0"; a company id that does not
// parse answers -1 with no rows and an empty report; nothing is written either way.
TEST_F(ListReportsTest, BadOrEmptyCompaniesGiveEmptyReportsAndWriteNothing)
{
    Exec(QStringLiteral("INSERT INTO COMPANY (NAME) VALUES ('Quiet Books')"));
    const int quiet = Scalar(QStringLiteral("SELECT ID FROM COMPANY WHERE NAME = 'Quiet Books'")).ToInt();
    // Taken after the quiet company is added, so that only writes made by the procedures and
    // reports would change it by the end.
    const QString before = Db().Digest();
    for (const QString& source : ListSources()) {
        SCOPED_TRACE(source.toStdString());
        // Called directly rather than through Rows(), because the return value is read from the
        // call object after it has been opened.
        lw::db::StoredProc bad(Connection());
        bad.SetProcedureName(source);
        bad.Refresh();
        bad.ParamByName(QStringLiteral("@company_id")).Value = QStringLiteral("x");
        EXPECT_EQ(bad.Open()->RecordCount(), 0);
        EXPECT_EQ(bad.ReturnValue().ToInt(), -1);
        lw::db::StoredProc bare(Connection());
        bare.SetProcedureName(source);
        bare.Refresh();   // nothing assigned: nothing sent
        EXPECT_THROW(bare.ExecProc(), std::exception);
    }

    const auto none = Render(QStringLiteral("de_terms_list"), quiet);
    const QStringList texts = Texts(*none);
    EXPECT_EQ(none->GetReport()->Pages()->Pages.size(), 1u);
    for (const char* shown : {"Terms List", "Name", "Days to pay", "Count: 0", "Page 1 of 1"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(shown))) << shown;

    const auto bad = Render(QStringLiteral("de_customers_list"), QStringLiteral("x"));
    const auto rows = static_cast<TRDCReportSource*>(bad->GetSource(0))->Recordset;
    // A report whose source was refused may have no record set at all or an empty one; either will
    // do, but it must still make its single page.
    EXPECT_TRUE(!rows || rows->RecordCount() == 0);
    ASSERT_TRUE(bad->GetReport()->Pages());
    EXPECT_EQ(bad->GetReport()->Pages()->Pages.size(), 1u);
    EXPECT_FALSE(Texts(*bad).contains(QStringLiteral("Alder Street Bakery")));
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
    EXPECT_EQ(Db().Digest(), before);
}

// The object lists print their report through the definition's constraint: the
// customer list's print shows the customer list in the pane, with its rows.
TEST_F(ListReportsTest, TheObjectListsPrintTheirListReports)
{
    TConstraintPrintContextManager contexts(Provider());
    for (const char* context : {"CDECustomer", "BranchInventory", "CDETerms", "CDELocation", "CDEUom", "CDETaxJurisdiction",
                                "CDEInventoryControlJournal", "CDECompany", "CDECustomerClass", "CDEEmployee", "CDEShipVia",
                                "CDECountry", "CDEVendor", "CDEPayee"})
        EXPECT_TRUE(contexts.CanPrint(QString::fromLatin1(context))) << context;
    EXPECT_FALSE(contexts.CanPrint(QStringLiteral("CDEPerson")));
    QString package;
    // Goes in as the constraint's name and comes back as the report's, with the package filled in
    // beside it.
    QString report = QStringLiteral("CDECustomerClass");
    ASSERT_TRUE(contexts.FindReport(package, report));
    EXPECT_EQ(package + QLatin1Char('/') + report, QStringLiteral("Lists/de_customer_class_list"));

    TReportManager manager(nullptr, Provider());
    // The print contexts reach the report manager through the current manage, so it has to be set
    // before Print().
    FLists->Reports = &manager;
    QWidget pane;
    pane.resize(900, 600);
    pane.show();
    contexts.SetOwner(&pane);
    TObserverPtr result;
    contexts.Print(QStringLiteral("CDECustomer"), QString(), result, Variant());
    Settle();
    auto* form = pane.findChild<TReportForm*>();
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Customer List"));
    ASSERT_TRUE(form->GetFactory());
    const auto rows = static_cast<TRDCReportSource*>(form->GetFactory()->GetSource(0))->Recordset;
    ASSERT_TRUE(rows);
    // Counts company 1 alone: the print takes the current company from the manage and leaves out
    // the branch's customers.
    EXPECT_EQ(rows->RecordCount(),
              Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_PERSONS WHERE PERSON_TYPE = 'C' AND ACTIVE = 1 AND COMPANY_ID = 1")).ToInt());
    EXPECT_TRUE(Texts(*form->GetFactory()).contains(QStringLiteral("Alder Street Bakery")));
    // The observer is let go while the pane and the manager still exist. FLists outlives this test
    // body, so its pointer to the local manager is cleared as well, before TearDown() runs.
    result = TObserverPtr();
    FLists->Reports = nullptr;
    EXPECT_TRUE(lw::test::Boxes().Shown().empty());
}
