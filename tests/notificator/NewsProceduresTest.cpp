/*
 * Runs the stored procedures upd_add_msg and upd_get_messages against the test database. Add and
 * Since each wrap one of them, so a test opens the database, stores messages and compares the rows
 * that come back. Order, duplicates and the length limit are thus checked as the server applies
 * them.
 */
#include "NotificatorFixture.h"

#include "platform/db/DatabaseError.h"
#include "platform/db/StoredProc.h"

namespace {

class NewsProceduresTest : public NotificatorTest {
protected:
    // No parameter is declared here, so Refresh has to run after the name is set and before the
    // first ParamByName.
    void Add(double date, const QString& xml, int type = 1, int servId = 1)
    {
        lw::db::StoredProc proc(Connection());
        proc.SetProcedureName(QStringLiteral("upd_add_msg"));
        proc.Refresh();
        proc.ParamByName(QStringLiteral("@date")).Value = Variant::FromDate(date);
        proc.ParamByName(QStringLiteral("@sXML")).Value = xml;
        proc.ParamByName(QStringLiteral("@type")).Value = type;
        proc.ParamByName(QStringLiteral("@serv_id")).Value = servId;
        proc.ExecProc();
    }
    // Each row becomes one text of date and message, such as "45001 <text id="2">b</text>", so
    // comparing lists checks content and order together.
    QStringList Since(const Variant& lastDate)
    {
        lw::db::StoredProc proc(Connection());
        proc.SetProcedureName(QStringLiteral("upd_get_messages"));
        proc.Refresh();
        proc.ParamByName(QStringLiteral("@last_date")).Value = lastDate;
        QStringList rows;
        for (lw::db::RecordSetPtr set = proc.Open(); !set->Eof(); set->Next())
            rows << QStringLiteral("%1 %2").arg(set->FieldByName(QStringLiteral("received_date")).Value().ToDate())
                        .arg(set->FieldByName(QStringLiteral("xml")).Value().ToString());
        return rows;
    }
};

// The date is an exclusive limit: 45000 leaves out the message of that very day. The two messages
// of 45002 come back in the order they were added, 3 before 1, not by serv_id.
TEST_F(NewsProceduresTest, MessagesComeBackAfterTheDateByDateThenStorageOrder)
{
    OpenDatabase(false);
    Add(45002, QStringLiteral("<text id=\"3\">c</text>"), 1, 3);
    Add(45001, QStringLiteral("<text id=\"2\">b</text>"), 1, 2);
    Add(45002, QStringLiteral("<text id=\"1\">a</text>"), 1, 1);
    Add(45000, QStringLiteral("<text id=\"0\">old</text>"), 1, 0);
    EXPECT_EQ(Since(Variant::FromDate(45000)), (QStringList{QStringLiteral("45001 <text id=\"2\">b</text>"),
                                                            QStringLiteral("45002 <text id=\"3\">c</text>"),
                                                            QStringLiteral("45002 <text id=\"1\">a</text>")}));
    EXPECT_EQ(Since(Variant::FromDate(45002)), QStringList());
    // A null date sets no lower limit, so all four rows return.
    EXPECT_EQ(Since(Variant::Null()).size(), 4);
}

// Text and type tell messages apart, letter case included; the date does not. A repeat is dropped
// without an error, so four calls leave three rows.
TEST_F(NewsProceduresTest, SameMessageTwiceIsStoredOnceAndOverLongOnesAreRefused)
{
    OpenDatabase(false);
    Add(45001, QStringLiteral("<text id=\"2\">b</text>"), 1, 2);
    Add(45003, QStringLiteral("<text id=\"2\">b</text>"), 1, 2);   // fetched again later: nothing new
    Add(45003, QStringLiteral("<text id=\"2\">B</text>"), 1, 2);   // another text
    Add(45003, QStringLiteral("<text id=\"2\">b</text>"), 3, 2);   // another kind
    EXPECT_EQ(Since(Variant::Null()).size(), 3);
    // 2048 characters is the longest text accepted. One more raises an error and stores nothing,
    // so the count rises from three to four only.
    Add(45004, QString(2048, QLatin1Char('x')), 1, 9);
    EXPECT_THROW(Add(45004, QString(2049, QLatin1Char('x')), 1, 10), lw::db::DatabaseError);
    EXPECT_EQ(Since(Variant::Null()).size(), 4);
}

}  // namespace
