// The fiscal years and periods: the rules as tables, the window through the main
// window's "aFiscalPeriod" on the demo database (last year closed, this year current,
// next year open).
#include "MasterDataFixture.h"

#include "masterdata/company/FiscalPeriodRules.h"
#include "masterdata/company/frmFiscalPeriod.h"

#include "codes/LedgerCodes.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/core/EzPropertyValue.h"
#include "objmodel/core/ScopedTransaction.h"
#include "objmodel/settings/EzRegistry.h"
#include "schema/embedded/EmbeddedSchema.h"
#include "support/core/Assertions.h"
#include "platform/db/ProcCatalog.h"
#include "platform/db/ProcContext.h"
#include "platform/ui/actions/Action.h"
#include "platform/ui/widgets/DateEdit.h"
#include "platform/ui/grids/OwnerDataView.h"
#include "shell/main/frmMain.h"
#include "shell/manage/Manage.h"
#include "support/core/TestDoubles.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace {

using lw::test::Boxes;
using fiscal::TSpan;

// Dates here are serial day numbers, so the cases can add whole days: Day(2027, 1, 1) + 364 is
// December 31, 2027.
lw::TDateTime Day(int year, int month, int day)
{
    return lw::DateToSerial(QDate(year, month, day));
}

// Joins the spans into one text, so that three periods compare in one EXPECT_EQ and a failure
// prints readable dates instead of serial numbers.
QString Spans(const QVector<TSpan>& spans)
{
    QStringList texts;
    for (const TSpan& s : spans)
        texts << fiscal::YearName(s);
    return texts.join(QLatin1Char('|'));
}

TEST(FiscalPeriodRules, PeriodsFollowTheMonthRuleOrTheDayRuleAndCoverTheYear)
{
    // The count is what is asked for and periods is what must come out. They differ in the leap
    // year, where 52 asked for gives 53.
    struct Case {
        const char* name;
        TSpan year;
        int count;
        int periods;
        TSpan first, second, last;
    };
    const lw::TDateTime a = Day(2027, 1, 1);   // 365 days
    const lw::TDateTime leap = Day(2028, 1, 1);   // 366 days
    // In the rows with 1, 2, 4 and 12 periods the year is cut by months, so 4 gives spans of 3
    // months and a period ends the day before the next one starts. With 26 and 52 it is cut by
    // days: 364 / 52 = 7, and each period starts on the day the one before ended. In a 365-day
    // year the 52nd ends at a + 364, which is December 31. In a leap year that point is December
    // 30, and one more period takes the day that is left.
    const Case cases[] = {
        {"quarters", {a, Day(2027, 12, 31)}, 4, 4, {a, Day(2027, 3, 31)}, {Day(2027, 4, 1), Day(2027, 6, 30)},
         {Day(2027, 10, 1), Day(2027, 12, 31)}},
        {"months", {a, Day(2027, 12, 31)}, 12, 12, {a, Day(2027, 1, 31)}, {Day(2027, 2, 1), Day(2027, 2, 28)},
         {Day(2027, 12, 1), Day(2027, 12, 31)}},
        {"one", {a, Day(2027, 12, 31)}, 1, 1, {a, Day(2027, 12, 31)}, {a, Day(2027, 12, 31)}, {a, Day(2027, 12, 31)}},
        {"weeks share their boundary day", {a, a + 364}, 52, 52, {a, a + 7}, {a + 7, a + 14}, {a + 357, a + 364}},
        {"fortnights", {a, a + 364}, 26, 26, {a, a + 14}, {a + 14, a + 28}, {a + 350, a + 364}},
        {"a leap year gets a day more", {leap, leap + 365}, 52, 53, {leap, leap + 7}, {leap + 7, leap + 14}, {leap + 364, leap + 365}},
        {"a year starting mid-month", {Day(2027, 7, 15), Day(2028, 7, 14)}, 2, 2, {Day(2027, 7, 15), Day(2028, 1, 14)},
         {Day(2028, 1, 15), Day(2028, 7, 14)}, {Day(2028, 1, 15), Day(2028, 7, 14)}},
    };
    for (const Case& c : cases) {
        const QVector<TSpan> periods = fiscal::GeneratePeriods(c.year.Start, c.year.End, c.count);
        // A wrong count must stop the test here, since the next statement indexes the list and
        // would read past an empty one.
        ASSERT_EQ(periods.size(), c.periods) << c.name;
        // A year of one period has no second one, so the first is taken again. That is why the
        // "one" row of the table names the same span three times.
        EXPECT_EQ(Spans({periods[0], periods[periods.size() > 1 ? 1 : 0], periods.last()}), Spans({c.first, c.second, c.last}))
            << c.name;
    }
}

TEST(FiscalPeriodRules, NewYearsAndStatusChanges)
{
    // A first year lasts twelve months less a day, whatever day it starts on. From March 1, 2027
    // it reaches February 29, 2028, with the leap day included.
    EXPECT_EQ(fiscal::FirstYear(Day(2027, 3, 1)), (TSpan{Day(2027, 3, 1), Day(2028, 2, 29)}));
    // Entered out of order: the latest end counts, not the last row.
    EXPECT_EQ(fiscal::NextYear({Day(2026, 12, 31), Day(2027, 12, 31), Day(2025, 12, 31)}),
              (TSpan{Day(2028, 1, 1), Day(2028, 12, 31)}));
    // The upper limit is 500 years after today, to the day and inclusive: December 15, 2526 passes
    // and the day after does not. Zero is refused whatever today is.
    const lw::TDateTime today = Day(2026, 12, 15);
    EXPECT_FALSE(fiscal::AcceptableFirstStart(0, today));
    EXPECT_TRUE(fiscal::AcceptableFirstStart(Day(2526, 12, 15), today));
    EXPECT_FALSE(fiscal::AcceptableFirstStart(Day(2526, 12, 16), today));

    // A rule changes the list in place. Each letter is the status of one year or period, in order:
    // C closed, A current, O open. The selected index counts from 0.
    struct Case {
        const char* name;
        void (*rule)(QVector<QString>&, int);
        QString before;
        int selected;
        QString after;
    };
    // Re-opening years also takes the status from a current year further on: in "CCAC" with index
    // 1 selected, the A at index 2 becomes O, and no year is current afterwards. Activating
    // changes just two places: the old A at index 1 becomes O and index 2 becomes A.
    const Case cases[] = {
        {"activating makes the current year open", fiscal::ActivateYear, "CAOO", 2, "COAO"},
        {"re-opening opens the later years too", fiscal::ReopenYears, "CCAC", 1, "COOO"},
        {"closing a period closes the earlier ones", fiscal::ClosePeriods, "OOOO", 2, "CCCO"},
        {"re-opening a period opens the later ones", fiscal::ReopenPeriods, "CCCC", 1, "COOO"},
    };
    // The rules work on a list of one-letter strings, so the text is split before the call and
    // joined again to compare it with the expected one.
    for (const Case& c : cases) {
        QVector<QString> statuses;
        for (QChar s : c.before)
            statuses << QString(s);
        c.rule(statuses, c.selected);
        EXPECT_EQ(QStringList(statuses.begin(), statuses.end()).join(QString()), c.after) << c.name;
    }

    // The result is the position of an entry in the "Total Periods" list, or -1, as for 12. A
    // caller has to handle -1 before using it as an index.
    EXPECT_EQ(fiscal::TotalPeriodsEntryFor(5), 3);     // four periods and the extra day: "4"
    EXPECT_EQ(fiscal::TotalPeriodsEntryFor(53), 7);    // "52"
    EXPECT_EQ(fiscal::TotalPeriodsEntryFor(12), -1);
    // The four calls take the checks one by one: no years at all, years but none current, a
    // current year beside one without periods, and a list that passes. No value means no
    // complaint, and a single period is enough.
    EXPECT_EQ(fiscal::CheckYears({}), "No fiscal year exists. Please specify.");
    EXPECT_EQ(fiscal::CheckYears({{"O", 12}, {"C", 12}}), "No fiscal year has been activated. Please specify one.");
    EXPECT_EQ(fiscal::CheckYears({{"A", 12}, {"O", 0}}), "There are years without periods. Please specify one.");
    EXPECT_FALSE(fiscal::CheckYears({{"A", 12}, {"O", 1}}).has_value());
}

// Drives the real window against the demo database. Inside Run a test works on the window and
// reads its lists and buttons; after Run it reads the tables, which shows what OK or Cancel left
// behind. Unless ReplaceYears was called, row 0 is the closed last year, row 1 the current year
// and row 2 the open next year.
class FiscalPeriodTest : public MasterDataTest {
protected:
    void SetUp() override
    {
        MasterDataTest::SetUp();
        // The demo's entries reach months back: early in a year some fall in the closed
        // last year, whose unposted ones OK would refuse. Posted, the year stands.
        Exec(QStringLiteral("UPDATE AE_GJ_HEADERS SET POSTED_DATE = ENTRY_DATE WHERE POSTED_DATE IS NULL AND ENTRY_DATE < :Start"),
             {Variant::FromDate(Day(QDate::currentDate().year(), 1, 1))});
    }
    // Runs "aFiscalPeriod" with the script in the window.
    void Run(std::function<void(TfrmFiscalPeriod&)> script)
    {
        // The script has to be queued before the action executes, because the window is handled
        // while Execute is still running. When Run returns the script is done, so a test may read
        // locals that the script set by reference.
        lw::test::Dialogs().Queue([script = std::move(script)](QDialog& dialog) {
            // The cast gives null if another dialog comes up first. The ASSERT then leaves the
            // lambda before the pointer is used.
            auto* window = qobject_cast<TfrmFiscalPeriod*>(&dialog);
            ASSERT_NE(window, nullptr);
            script(*window);
        });
        Main()->FindAction(QStringLiteral("aFiscalPeriod"))->Execute();
    }
    // Reads the texts as the list shows them, in row order. Years and periods both have start, end
    // and status in the first three columns, so one helper serves both lists.
    static QStringList Rows(lw::ui::OwnerDataView* list)
    {
        QStringList rows;
        QAbstractItemModel* model = list->model();
        for (int r = 0; r < model->rowCount(); ++r)
            rows << model->index(r, 0).data().toString() + QStringLiteral(" - ") + model->index(r, 1).data().toString() + QLatin1Char(' ')
                        + model->index(r, 2).data().toString();
        return rows;
    }
    // The year must not have periods yet, or the button is disabled and the ASSERT leaves the
    // helper. The row stays selected afterwards, so callers can read the new periods from the
    // period list at once.
    static void Generate(TfrmFiscalPeriod& w, int row, const char* count)
    {
        w.lvFiscalYears->SelectRow(row);
        ASSERT_TRUE(w.btnGeneratePeriods->isEnabled());
        w.cbTotalPeriods->setCurrentText(QString::fromLatin1(count));
        w.btnGeneratePeriods->click();
        EXPECT_FALSE(w.btnGeneratePeriods->isEnabled());
    }
    // The company's years as stored: "start-end status periods", by start.
    QStringList StoredYears()
    {
        QStringList rows;
        // Scalar gives one value per query, so the years are counted first and then fetched value
        // by value. Ordering by start date makes OFFSET i mean the same year for each column.
        const int count = Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_FISCAL_YEARS WHERE COMPANY_ID = 1")).ToInt();
        for (int i = 0; i < count; ++i) {
            // The column goes into %1 and the offset into %2. The alias y is needed by the period
            // count, whose subquery refers to y.ID.
            const QString sql = QStringLiteral("SELECT %1 FROM AE_FISCAL_YEARS y WHERE COMPANY_ID = 1 ORDER BY START_DATE LIMIT 1 OFFSET %2");
            const auto column = [&](const char* c) { return Scalar(sql.arg(QLatin1String(c)).arg(i)); };
            rows << fiscal::YearName({column("START_DATE").ToDate(), column("END_DATE").ToDate()}) + QLatin1Char(' ')
                        + column("STATUS").ToString() + QLatin1Char(' ')
                        + column("(SELECT COUNT(*) FROM AE_FISCAL_PERIODS p WHERE p.FISCAL_YEAR_ID = y.ID)").ToString();
        }
        return rows;
    }
    // Years of one period each, all open, in place of the demo's. The database deletes only
    // a company's last year without live entries: the entries are voided, the years go last first.
    void ReplaceYears(const QVector<int>& years)
    {
        // Voiding must come before the deletes: a live entry inside a year would make the database
        // refuse to delete it, and the loop below would not get through.
        Exec(QStringLiteral("UPDATE AE_GJ_HEADERS SET STATUS = :Void WHERE BRANCH_ID = 1"), {lw::codes::EntryVoid});
        while (Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_FISCAL_YEARS WHERE COMPANY_ID = 1")).ToInt() > 0)
            Exec(QStringLiteral("DELETE FROM AE_FISCAL_YEARS WHERE ID = (SELECT ID FROM AE_FISCAL_YEARS WHERE COMPANY_ID = 1"
                                " ORDER BY START_DATE DESC LIMIT 1)"));
        // Years are inserted in the order given, not sorted, so a test can enter them out of
        // order.
        for (int year : years) {
            Exec(QStringLiteral("INSERT INTO AE_FISCAL_YEARS (COMPANY_ID, START_DATE, END_DATE, STATUS) VALUES (1, :S, :E, 'O')"),
                 {Variant::FromDate(Day(year, 1, 1)), Variant::FromDate(Day(year, 12, 31))});
            // The highest ID is the year just inserted. Its dates are copied, so the one period
            // covers the whole year; its status is left to the column's default.
            Exec(QStringLiteral("INSERT INTO AE_FISCAL_PERIODS (FISCAL_YEAR_ID, START_DATE, END_DATE) SELECT ID, START_DATE, END_DATE"
                                " FROM AE_FISCAL_YEARS WHERE ID = (SELECT MAX(ID) FROM AE_FISCAL_YEARS)"));
        }
    }
    // A live entry of the company on that day, not posted.
    void UnpostedEntry(lw::TDateTime day)
    {
        // The posted date is left out, and a null there is what makes an entry unposted, the same
        // test that SetUp applies. Call this after SetUp, which would otherwise post an entry
        // dated before this year.
        Exec(QStringLiteral("INSERT INTO AE_GJ_HEADERS (BRANCH_ID, ENTRY_DATE, DESCRIPTION, OPERATION_TYPE) VALUES (1, :D, 'test', 'JR')"),
             {Variant::FromDate(day)});
    }
    // Offset 0 is this year, -1 the last and 1 the next. Going by today's date keeps the expected
    // texts in step with the demo database, whose years move with the calendar.
    QString Year(int offset) const
    {
        const int y = QDate::currentDate().year() + offset;
        return fiscal::YearName({Day(y, 1, 1), Day(y, 12, 31)});
    }
    // Sends a real mouse click to the middle of the row, so the selection changes the way it does
    // for a user and not through SelectRow. The window must be shown first, so that the row has a
    // place on the screen.
    static void ClickRow(lw::ui::OwnerDataView* list, int row)
    {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(row, 0)).center());
    }
};

TEST_F(FiscalPeriodTest, AYearClickedAfterAnotherShowsItsOwnPeriodsAndButtons)
{
    Run([&](TfrmFiscalPeriod& w) {
        w.show();
        // Next year is clicked first because its buttons differ from this year's: it can be
        // deleted and activated. Anything left over from it would show in the checks after the
        // second click.
        ClickRow(w.lvFiscalYears, 2);
        EXPECT_TRUE(w.btnDeleteYear->isEnabled());
        ClickRow(w.lvFiscalYears, 1);
        // This year, current and with entries: not next year's periods and buttons.
        const QStringList periods = Rows(w.lvFiscalPeriods);
        ASSERT_EQ(periods.size(), 12);
        // The first ten characters are the start date, such as 01/01/2027. Both years have twelve
        // periods, so the count alone would not tell whose periods are listed.
        EXPECT_EQ(periods.first().left(10), Year(0).left(10));
        EXPECT_TRUE(w.btnCloseYear->isEnabled());
        EXPECT_FALSE(w.btnActivateYear->isEnabled());
        EXPECT_FALSE(w.btnDeleteYear->isEnabled());
        // The periods the same way: a closed one clicked after an open one.
        w.lvFiscalPeriods->SelectRow(2);
        // Closing the period in row 2 closes rows 0 to 2. Row 5 is therefore still open and row 1
        // closed when they are clicked below.
        w.btnClosePeriod->click();
        ClickRow(w.lvFiscalPeriods, 5);
        ClickRow(w.lvFiscalPeriods, 1);
        EXPECT_FALSE(w.btnClosePeriod->isEnabled());
        EXPECT_TRUE(w.btnReopenPeriod->isEnabled());
        w.btnCancel->click();
    });
}

TEST_F(FiscalPeriodTest, TheDatabaseRefusesToDeleteAYearThatIsNotTheLastOrHoldsEntries)
{
    // Deletes a year through the company object, without the window and its button rules, so that
    // only the database can object. Each call loads the company anew, so a refused delete leaves
    // nothing behind for the next call. The result is the text raised, or "(nothing raised)".
    const auto remove = [&](int row) {
        std::unique_ptr<TEzAggregableObject> company = TEzAggregableObject::Create(Manage().DataProvider(), QStringLiteral("CDECompany"));
        company->SetObjectID(1);
        TEzAggregableObjectCollection* years = company->GetPropertyByName(QStringLiteral("FiscalYears"))->GetAsCollection();
        years->Delete(row);
        return lw::test::RaisedText([&] {
            // When Save raises, Commit is not reached. The digests below check that a refused
            // delete changed nothing in the database.
            ScopedTransaction transaction(*Manage().DataProvider());
            years->Save(0);
            transaction.Commit();
        });
    };
    const lw::TDateTime next = Day(QDate::currentDate().year() + 1, 3, 3);
    QString before = Digest();
    // This year has entries as well, but the refusal names the order of the years: a year followed
    // by another is turned down for that reason first.
    EXPECT_EQ(remove(1), QLatin1String(lw::schema::FiscalYearNotLast));
    EXPECT_EQ(Digest(), before);
    UnpostedEntry(next);
    // The new entry itself changes the digest, so it is taken again before the next refusal is
    // measured.
    before = Digest();
    EXPECT_EQ(remove(2), QLatin1String(lw::schema::FiscalYearHoldsEntries));
    EXPECT_EQ(Digest(), before);
    // A void entry is no reason to keep it.
    Exec(QStringLiteral("UPDATE AE_GJ_HEADERS SET STATUS = :Void WHERE ENTRY_DATE = :D"), {lw::codes::EntryVoid, Variant::FromDate(next)});
    // Row 2 is the last year and its only entry is now void, so nothing stands in the way and two
    // years remain.
    EXPECT_EQ(remove(2), "(nothing raised)");
    EXPECT_EQ(StoredYears(), (QStringList{Year(-1) + " C 12", Year(0) + " A 12"}));
}

TEST_F(FiscalPeriodTest, AYearRefusedByTheDatabaseLeavesTheWindowOpenWithAWarning)
{
    Run([&](TfrmFiscalPeriod& w) {
        // The year is still free of entries here, so the window allows the deletion. The year
        // leaves the database only with OK, which gives the entry below time to arrive in between.
        w.lvFiscalYears->SelectRow(2);
        Boxes().QueueAnswer(mrYes);
        w.btnDeleteYear->click();
        // Meanwhile another desk enters a payment in that year.
        UnpostedEntry(Day(QDate::currentDate().year() + 1, 1, 15));
        // Taken after the other desk's entry, so that a difference could only come from the
        // refused OK.
        const QString before = Digest();
        w.btnOK->click();
        EXPECT_EQ(Boxes().Last().Title, "Warning");
        EXPECT_EQ(Boxes().Last().Text, QLatin1String(lw::schema::FiscalYearHoldsEntries));
        // QDialog::result() is 0, the same value as Rejected, until a dialog is accepted. Together
        // with the Cancel click below this shows that OK did not close the window.
        EXPECT_EQ(w.result(), QDialog::Rejected);
        EXPECT_EQ(Digest(), before);
        w.btnCancel->click();
    });
    EXPECT_EQ(StoredYears(), (QStringList{Year(-1) + " C 12", Year(0) + " A 12", Year(1) + " O 12"}));
}

TEST_F(FiscalPeriodTest, TheWindowShowsTheYearsAndSetsTheButtonsByTheSelectedYear)
{
    Run([&](TfrmFiscalPeriod& w) {
        EXPECT_TRUE(w.cbxUseInSystem->isChecked());
        EXPECT_EQ(Rows(w.lvFiscalYears), (QStringList{Year(-1) + " Closed", Year(0) + " Current", Year(1) + " Open"}));
        // The window opens with the first year selected and its periods already listed, before the
        // script touches anything.
        EXPECT_EQ(w.lvFiscalYears->SelectedRow(), 0);
        EXPECT_EQ(Rows(w.lvFiscalPeriods).size(), 12);
        struct Case {
            int row;
            bool close, reopen, activate, remove;
        };
        // Only the last year, which has no entries, can be deleted.
        for (const Case& c : {Case{0, false, true, false, false}, Case{1, true, false, false, false}, Case{2, true, false, true, true}}) {
            w.lvFiscalYears->SelectRow(c.row);
            EXPECT_EQ(w.btnCloseYear->isEnabled(), c.close) << c.row;
            EXPECT_EQ(w.btnReopenYear->isEnabled(), c.reopen) << c.row;
            EXPECT_EQ(w.btnActivateYear->isEnabled(), c.activate) << c.row;
            EXPECT_EQ(w.btnDeleteYear->isEnabled(), c.remove) << c.row;
            // Each of the three years has periods, so none can be generated. Selecting a year
            // selects no period, so the period buttons have nothing to work on yet.
            EXPECT_FALSE(w.cbTotalPeriods->isEnabled());
            EXPECT_FALSE(w.btnClosePeriod->isEnabled());
        }
        // The loop ended on row 2, the open next year. Closing its period in row 3 takes rows 0 to
        // 2 along, which makes the four closed periods counted below.
        w.lvFiscalPeriods->SelectRow(3);
        EXPECT_TRUE(w.btnClosePeriod->isEnabled());
        EXPECT_FALSE(w.btnReopenPeriod->isEnabled());
        w.btnClosePeriod->click();
        EXPECT_EQ(Rows(w.lvFiscalPeriods).filter(QStringLiteral("Closed")).size(), 4);
        EXPECT_TRUE(w.btnReopenPeriod->isEnabled());
        w.btnCancel->click();
    });
    // Cancel keeps nothing.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_FISCAL_PERIODS WHERE STATUS = 'C'")).ToInt(), 12);
}

TEST_F(FiscalPeriodTest, NewYearsAreGeneratedStoredAsDatesAndSavedWithTheirPeriods)
{
    // With no years left, the first new year has no predecessor to follow and must ask for its
    // start date.
    ReplaceYears({});
    // Dates are stored as values: a German short date format changes nothing.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    Run([&](TfrmFiscalPeriod& w) {
        EXPECT_EQ(Rows(w.lvFiscalYears), QStringList());
        // One script is enough for three clicks on New Year: only the first opens this dialog, the
        // others continue from the latest end. It is queued before the first click because the
        // dialog runs inside that click.
        lw::test::Dialogs().Queue([](QDialog& dialog) {
            auto* add = qobject_cast<TfrmFiscalYearAdd*>(&dialog);
            ASSERT_NE(add, nullptr);
            EXPECT_EQ(add->StartDate(), std::floor(lw::Today()));
            // A refused date gives a warning and leaves the dialog open, so the same script can
            // correct the date and press OK again.
            add->cbStartDate->SetValue(0);
            add->btnOK->click();
            EXPECT_EQ(Boxes().Last().Text, fiscal::BadStartDate);
            EXPECT_EQ(Boxes().Last().Title, "Warning");
            add->cbStartDate->SetValue(Day(2027, 1, 1));
            add->btnOK->click();
        });
        w.btnNewYear->click();
        w.btnNewYear->click();
        w.btnNewYear->click();
        // The first year of a company becomes the current one by itself, and those after it start
        // as open.
        EXPECT_EQ(Rows(w.lvFiscalYears), (QStringList{"01/01/2027 - 12/31/2027 Current", "01/01/2028 - 12/31/2028 Open",
                                                      "01/01/2029 - 12/31/2029 Open"}));
        Generate(w, 0, "52");
        QStringList weeks = Rows(w.lvFiscalPeriods);
        ASSERT_EQ(weeks.size(), 52);
        EXPECT_EQ(weeks[0], "01/01/2027 - 01/08/2027 Open");
        EXPECT_EQ(weeks[1], "01/08/2027 - 01/15/2027 Open");
        EXPECT_EQ(weeks.last(), "12/24/2027 - 12/31/2027 Open");
        // 2028 is a leap year: 52 periods of 7 days end on December 30, and a 53rd covers December
        // 30 to 31.
        Generate(w, 1, "52");
        weeks = Rows(w.lvFiscalPeriods);
        ASSERT_EQ(weeks.size(), 53);
        EXPECT_EQ(weeks.last(), "12/30/2028 - 12/31/2028 Open");
        Generate(w, 2, "4");
        EXPECT_EQ(Rows(w.lvFiscalPeriods), (QStringList{"01/01/2029 - 03/31/2029 Open", "04/01/2029 - 06/30/2029 Open",
                                                        "07/01/2029 - 09/30/2029 Open", "10/01/2029 - 12/31/2029 Open"}));
        // A year with periods shows its count in "Total Periods" and cannot generate again.
        w.lvFiscalYears->SelectRow(1);
        // The year holds 53 periods, but 53 is not a number one can choose. The box shows the 52
        // that was asked for.
        EXPECT_EQ(w.cbTotalPeriods->currentText(), "52");
        EXPECT_FALSE(w.btnGeneratePeriods->isEnabled());
        w.btnOK->click();
        EXPECT_EQ(w.result(), QDialog::Accepted);
    });
    // The default locale belongs to the whole process, so German must not stay set for the tests
    // that follow. A failed ASSERT in the script leaves only the script, so this line is still
    // reached.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(StoredYears(), (QStringList{"01/01/2027 - 12/31/2027 A 52", "01/01/2028 - 12/31/2028 O 53",
                                          "01/01/2029 - 12/31/2029 O 4"}));
    // Compared with date parameters on the server, every period falls inside its three years:
    // a date stored as text would compare as no date at all.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_FISCAL_PERIODS"
                                    " WHERE START_DATE BETWEEN :A1 AND :B1 AND END_DATE BETWEEN :A2 AND :B2"),
                     {Variant::FromDate(Day(2027, 1, 1)), Variant::FromDate(Day(2029, 12, 31)), Variant::FromDate(Day(2027, 1, 1)),
                      Variant::FromDate(Day(2029, 12, 31))})
                  .ToInt(),
              52 + 53 + 4);
}

TEST_F(FiscalPeriodTest, TheNextNewYearFollowsTheLatestEndAlsoWhenEnteredOutOfOrder)
{
    // The year entered last is 2028. Following it would give 2029 a second time; following the
    // latest end, December 31, 2029, gives 2030.
    ReplaceYears({2027, 2029, 2028});
    Run([&](TfrmFiscalPeriod& w) {
        w.btnNewYear->click();
        EXPECT_EQ(Rows(w.lvFiscalYears).last(), "01/01/2030 - 12/31/2030 Open");
        w.btnCancel->click();
    });
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_FISCAL_YEARS")).ToInt(), 3);
}

TEST_F(FiscalPeriodTest, ClosingAYearClosesTheEarlierOnesEachAskedForAndStopsAtUnpostedEntries)
{
    ReplaceYears({2020, 2021, 2022, 2023});
    Run([&](TfrmFiscalPeriod& w) {
        w.lvFiscalYears->SelectRow(2);
        // Closing row 2 asks for 2020, 2021 and 2022 in turn, so three answers must be waiting
        // before the click.
        for (int i = 0; i < 3; ++i)
            Boxes().QueueAnswer(mrYes);
        const size_t before = Boxes().Shown().size();
        w.btnCloseYear->click();
        // The texts below are read by position from here on, so a missing question has to end the
        // script first.
        ASSERT_EQ(Boxes().Shown().size(), before + 3);
        EXPECT_EQ(Boxes().Shown()[before].Text, "Close  01/01/2020 - 12/31/2020 Fiscal Year?");
        EXPECT_EQ(Boxes().Shown()[before + 2].Title, "Fiscal Year Closing");
        EXPECT_EQ(Rows(w.lvFiscalYears).filter(QStringLiteral("Closed")).size(), 3);
        w.lvFiscalYears->SelectRow(2);
        EXPECT_EQ(Rows(w.lvFiscalPeriods), QStringList{"01/01/2022 - 12/31/2022 Closed"});
        EXPECT_TRUE(w.btnReopenYear->isEnabled());
        w.btnCancel->click();
    });

    // Cancel dropped the closings above, so the second run starts with four open years again. The
    // entry lies in 2021, the middle one of the three to be closed.
    UnpostedEntry(Day(2021, 5, 5));
    Run([&](TfrmFiscalPeriod& w) {
        w.lvFiscalYears->SelectRow(2);
        Boxes().QueueAnswer(mrYes);
        w.btnCloseYear->click();
        EXPECT_EQ(Boxes().Last().Title, "Information");
        EXPECT_EQ(Boxes().Last().Text, "Cannot Close  01/01/2021 - 12/31/2021 Fiscal Year.\r\n"
                                       "There are some not posted entries for this year.");
        // 2020 was confirmed and stays closed although the run stopped at 2021. 2022 was not
        // reached, even though it was the year selected.
        EXPECT_EQ(Rows(w.lvFiscalYears), (QStringList{"01/01/2020 - 12/31/2020 Closed", "01/01/2021 - 12/31/2021 Open",
                                                      "01/01/2022 - 12/31/2022 Open", "01/01/2023 - 12/31/2023 Open"}));
        // No stops the run too.
        Boxes().QueueAnswer(mrNo);
        // The year closed just before is opened again, so that Close is available for it. The
        // queued No is then the answer to the closing question.
        w.lvFiscalYears->SelectRow(0);
        w.btnReopenYear->click();
        w.btnCloseYear->click();
        EXPECT_EQ(Rows(w.lvFiscalYears).filter(QStringLiteral("Closed")).size(), 0);
        w.btnCancel->click();
    });
}

TEST_F(FiscalPeriodTest, ActivatingAYearMakesThePreviousCurrentYearOpenAndTheDateCheckFollowsAtOnce)
{
    const int year = QDate::currentDate().year();
    const lw::TDateTime thisYear = Day(year, 6, 15), nextYear = Day(year + 1, 6, 15);
    // Checked before the change, so that the refusal of the same date below can only come from the
    // activation.
    EXPECT_TRUE(Manage().IsValidDate(thisYear));
    Run([&](TfrmFiscalPeriod& w) {
        w.lvFiscalYears->SelectRow(2);
        w.btnActivateYear->click();
        EXPECT_EQ(Rows(w.lvFiscalYears), (QStringList{Year(-1) + " Closed", Year(0) + " Open", Year(1) + " Current"}));
        EXPECT_FALSE(w.btnActivateYear->isEnabled());
        w.btnOK->click();
        EXPECT_EQ(w.result(), QDialog::Accepted);
    });
    EXPECT_TRUE(Manage().IsValidDate(nextYear));
    // This year is still open, but being open is not enough: the date must lie in the current
    // year. Manage goes by the new one without a restart. The message checked next belongs to this
    // call, so the two calls must stay in this order.
    EXPECT_FALSE(Manage().IsValidDate(thisYear));
    EXPECT_EQ(Boxes().Last().Text, "Selected Date doesn't belong to Open Periods of Active Year.");
}

TEST_F(FiscalPeriodTest, DeletingTheLastYearRemovesItWithItsPeriods)
{
    Run([&](TfrmFiscalPeriod& w) {
        w.lvFiscalYears->SelectRow(2);
        ASSERT_TRUE(w.btnDeleteYear->isEnabled());
        // The confirmation comes up inside the click, so its answer has to be queued first.
        Boxes().QueueAnswer(mrYes);
        w.btnDeleteYear->click();
        EXPECT_EQ(Boxes().Last().Text, "Delete " + Year(1) + " Fiscal Year?");
        EXPECT_EQ(Boxes().Last().Title, "Confirmation");
        EXPECT_EQ(Rows(w.lvFiscalYears).size(), 2);
        // No year is selected after the deletion, so the period list is empty and the period
        // buttons are off. Periods of the deleted year must not stay on show.
        EXPECT_EQ(Rows(w.lvFiscalPeriods), QStringList());
        EXPECT_FALSE(w.btnClosePeriod->isEnabled());
        w.btnOK->click();
    });
    // Two years of twelve periods remain, so 24 periods also shows that the deleted year left none
    // of its own behind.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_FISCAL_YEARS")).ToInt(), 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_FISCAL_PERIODS")).ToInt(), 24);
}

TEST_F(FiscalPeriodTest, OnlyALastYearWithoutLiveEntriesCanBeDeleted)
{
    // Opens the window anew for each question, because the entries are added straight to the
    // tables between the calls. Cancel keeps the asking itself from changing anything.
    const auto deletable = [&] {
        bool enabled = false;
        Run([&](TfrmFiscalPeriod& w) {
            w.lvFiscalYears->SelectRow(2);
            enabled = w.btnDeleteYear->isEnabled();
            w.btnCancel->click();
        });
        return enabled;
    };
    const lw::TDateTime next = Day(QDate::currentDate().year() + 1, 2, 2);
    Exec(QStringLiteral("INSERT INTO AE_GJ_HEADERS (BRANCH_ID, ENTRY_DATE, DESCRIPTION, OPERATION_TYPE, STATUS) VALUES (1, :D, 'void', 'JR', 0)"),
         {Variant::FromDate(next + 0.75)});
    EXPECT_TRUE(deletable());
    // The entry falls in the same year but belongs to another company, whose ID is the highest
    // after the insert. It must not hold back this company's year.
    Exec(QStringLiteral("INSERT INTO COMPANY (NAME) VALUES ('Elsewhere')"));
    Exec(QStringLiteral("INSERT INTO AE_GJ_HEADERS (BRANCH_ID, ENTRY_DATE, DESCRIPTION, OPERATION_TYPE, POSTED_DATE)"
                        " VALUES ((SELECT MAX(ID) FROM COMPANY), :D, 'other company', 'JR', :D2)"),
         {Variant::FromDate(next), Variant::FromDate(next)});
    EXPECT_TRUE(deletable());
    // The last day counts whatever its time.
    Exec(QStringLiteral("INSERT INTO AE_GJ_HEADERS (BRANCH_ID, ENTRY_DATE, DESCRIPTION, OPERATION_TYPE, POSTED_DATE) VALUES (1, :D, 'posted', 'JR', :D2)"),
         {Variant::FromDate(Day(QDate::currentDate().year() + 1, 12, 31) + 0.9), Variant::FromDate(next)});
    // The entry's 0.9 of a day is 21:36 on December 31. Compared with the bare end date, which
    // means midnight, it would fall outside the year. It also shows that a posted entry counts as
    // much as an unposted one.
    EXPECT_FALSE(deletable());
}

TEST_F(FiscalPeriodTest, OkChecksTheYearsOnlyWithTheFeatureOnAndReopensAClosedYearWithUnpostedEntries)
{
    // Added after SetUp has posted the older entries, so this is the one unposted entry in the
    // closed last year.
    UnpostedEntry(Day(QDate::currentDate().year() - 1, 3, 3));
    Run([&](TfrmFiscalPeriod& w) {
        w.btnOK->click();
        EXPECT_EQ(Boxes().Last().Title, "Information");
        EXPECT_TRUE(Boxes().Last().Text.startsWith("Cannot Close  " + Year(-1) + " Fiscal Year."));
        // The refused OK has turned the closed year to open in the window, where the user can see
        // which year needs attention.
        EXPECT_EQ(Rows(w.lvFiscalYears).first(), Year(-1) + " Open");
        EXPECT_EQ(w.result(), QDialog::Rejected);   // still open
        w.btnCancel->click();
    });

    ReplaceYears({});
    Run([&](TfrmFiscalPeriod& w) {
        w.btnOK->click();
        EXPECT_EQ(Boxes().Last().Text, "No fiscal year exists. Please specify.");
        EXPECT_EQ(Boxes().Last().Title, "Warning");
        // Switched off: every control of both groups is off, and OK saves unchecked.
        w.cbxUseInSystem->click();
        EXPECT_FALSE(w.btnNewYear->isEnabled());
        EXPECT_FALSE(w.lvFiscalYears->isEnabled());
        // The number of boxes is compared before and after OK. Looking at the last box would not
        // do, since the earlier warning is still the last one.
        const size_t shown = Boxes().Shown().size();
        w.btnOK->click();
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(Boxes().Shown().size(), shown);
    });
    // The switch is kept per company in the server part of the registry. It is read here through a
    // registry object of its own, not through the window.
    TEzRegistry registry(Manage().DataProvider());
    registry.SetRootKey(QStringLiteral("HKEY_SERVER"));
    ASSERT_TRUE(registry.OpenKey(TManage::InstallKey + QStringLiteral("\\Settings\\Companies\\Harbor Lane Consulting\\Fiscal Years"), false));
    Variant used;
    registry.ReadValue(QStringLiteral("Used in system"), used);
    EXPECT_EQ(used.ToInt(), 0);
}

// The settings write fails once, armed from inside the window.
class FailingFiscalSaveTest : public FiscalPeriodTest {
protected:
    // The hook is set in the constructor because GoogleTest runs that before SetUp, so it is in
    // place while the fixture is prepared.
    FailingFiscalSaveTest()
    {
        FExtraProcedures = [this](lw::db::ProcCatalog& catalog) {
            const lw::db::ProcDef* real = catalog.Find(QStringLiteral("ae_rg_RegWriteValue"));
            // Registers a wrapper under the same name and parameters. The real body is copied into
            // it, so the wrapper does not depend on the old definition once the name is registered
            // again.
            catalog.Register(real->Name, real->Params, [run = real->Run, this](lw::db::ProcContext& ctx) {
                if (FArmed) {
                    // Disarmed before the throw, so that just one call fails and the retry reaches
                    // the real procedure.
                    FArmed = false;
                    throw lw::Exception(QStringLiteral("ae_rg_RegWriteValue: failed on purpose"));
                }
                run(ctx);
            });
        };
    }
    // Stays off until the script sets it, so that settings written earlier, during set-up or while
    // the window opens, go through.
    bool FArmed = false;
};

TEST_F(FailingFiscalSaveTest, OkWritesYearsPeriodsAndTheSettingInOneTransaction)
{
    Run([&](TfrmFiscalPeriod& w) {
        w.btnNewYear->click();
        // Row 3 is the year just added. It needs periods, because OK refuses a year without them
        // and would not get as far as the failing write.
        Generate(w, 3, "12");
        w.btnActivateYear->click();
        const QString before = Digest();
        FArmed = true;
        w.btnOK->click();
        EXPECT_EQ(Boxes().Last().Text, "ae_rg_RegWriteValue: failed on purpose");
        EXPECT_EQ(Boxes().Last().Title, "Warning");
        EXPECT_EQ(w.result(), QDialog::Rejected);
        // An equal digest means that neither the new year nor its periods nor the changed statuses
        // stayed behind when the settings write failed.
        EXPECT_EQ(Digest(), before);
        // The retry saves it all once.
        w.btnOK->click();
        EXPECT_EQ(w.result(), QDialog::Accepted);
    });
    // Four years, not five: the failed attempt did not leave a second copy of the new one.
    EXPECT_EQ(StoredYears(), (QStringList{Year(-1) + " C 12", Year(0) + " O 12", Year(1) + " O 12", Year(2) + " A 12"}));
}

}  // namespace
