// The start's news window: the database-version check, the news list since the last
// read message, the detail window, and the messages that cannot be read.
#include "ShellFixture.h"

#include "shell/start/frmNewsMSG.h"
#include "shell/start/frmNotifications.h"

#include "news/NewsKeys.h"
#include "platform/core/DateTime.h"
#include "platform/core/ProgramInfo.h"
#include "platform/registry/Registry.h"
#include "schema/embedded/EmbeddedSchema.h"
#include "support/core/CapturedLog.h"

#include <QCheckBox>
#include <QDialog>
#include <QFontMetrics>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <optional>

using lw::test::Boxes;
using lw::test::Dialogs;
using lw::test::Terminations;

namespace {

const QString LastRead = QString::fromLatin1(lw::news::LastReadMessage);

// The year is fixed at 2026, and a message with no time given falls on midnight, which the list
// shows as a date without a time.
lw::TDateTime At(int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return lw::DateTimeToSerial(QDateTime(QDate(2026, month, day), QTime(hour, minute, second)));
}

QStringList Lines(const QListWidget& list)
{
    QStringList lines;
    for (int i = 0; i < list.count(); ++i)
        lines << list.item(i)->text();
    return lines;
}

class NewsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        // Removes the stored last-read date, so each test begins as if no news had been shown on
        // this machine.
        lw::registry::Registry(lw::registry::HKEY_LOCAL_MACHINE).DeleteKey(QString::fromLatin1(lw::news::NotificatorKey));
    }

    // The database recorded as made by that version (none: no key), then the log-in.
    void LogInRecording(std::optional<lw::Version> version = lw::ProgramVersion())
    {
        // The record has to be changed before the log-in at the end. Deleting the values under the
        // "Version" key stands for a database that has none recorded.
        if (!version)
            Exec(QStringLiteral("DELETE FROM AE_RG_VALUES WHERE KEY_ID IN (SELECT ID FROM AE_RG_KEYS WHERE KEY_NAME = 'Version')"));
        else
            lw::schema::WriteServerSettings(Connection(), QStringLiteral("Version"),
                                            {{"Major", version->Major}, {"Minor", version->Minor},
                                             {"Release", version->Release}, {"Build", version->Build}});
        LogInWithArguments();
    }

    // A message stored as LWNotificator stores it.
    void Store(lw::TDateTime received, const QString& xml, int type = 1)
    {
        // The type is stored beside the XML and is not taken from it, so the caller has to keep
        // the two in step: here 1 goes with text, 2 with update and 3 with command. The counter
        // gives each message its own server number.
        Db().Call(QStringLiteral("upd_add_msg"), {{"@date", Variant::FromDate(received)},
                                                  {"@sXML", xml},
                                                  {"@type", type},
                                                  {"@serv_id", ++FServId}});
    }

    static std::optional<lw::TDateTime> LastReadDate()
    {
        lw::registry::Registry machine(lw::registry::HKEY_LOCAL_MACHINE);
        // The false keeps the key from being created, so a missing key can be told from a stored
        // date and looking changes nothing.
        if (!machine.OpenKey(QString::fromLatin1(lw::news::NotificatorKey), false))
            return std::nullopt;
        return machine.ReadDateTime(LastRead);
    }

    // One start whose news window shows: the lines it listed.
    QStringList Start(const std::function<void(TfrmNotifications&)>& whileShown = nullptr)
    {
        QStringList lines;
        // Earlier starts in the same test have already added to this count, so only growth is
        // meaningful.
        const size_t shown = Dialogs().Shown().size();
        // Queued before StartUp, because the window is modal and StartUp does not return until
        // something closes it.
        Dialogs().Queue([&](QDialog& dialog) {
            auto& news = dynamic_cast<TfrmNotifications&>(dialog);
            // Copied before whileShown runs, so the result is what the start listed even if the
            // callback changes the list.
            lines = Lines(*news.lbNews);
            if (whileShown)
                whileShown(news);
            news.Button1->click();
        });
        TfrmNotifications news;
        news.StartUp();
        // Greater, not exactly one more, because whileShown may open detail windows that are
        // counted too.
        EXPECT_GT(Dialogs().Shown().size(), shown) << "the news window was not shown";
        return lines;
    }

    // One start whose news window stays hidden.
    void StartShowingNothing()
    {
        const size_t shown = Dialogs().Shown().size();
        TfrmNotifications news;
        news.StartUp();
        EXPECT_EQ(Dialogs().Shown().size(), shown) << "the news window was shown";
    }

    int FServId = 0;
};

TEST_F(NewsTest, OnlyTheProgramsOwnVersionLetsTheStartGoOn)
{
    const lw::Version program = lw::ProgramVersion();
    struct Case {
        const char* Name;
        std::optional<lw::Version> Recorded;
    };
    const Case cases[] = {
        {"equal", program},
        {"one build newer", lw::Version{program.Major, program.Minor, program.Release, program.Build + 1}},
        {"one build older", lw::Version{program.Major, program.Minor, program.Release, program.Build - 1}},
        {"key missing", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from a new database, so a version recorded by the previous one cannot
        // influence it.
        FreshDatabase();
        LogInRecording(c.Recorded);
        // Switched on after the log-in, so the trace covers what the news window's start calls.
        Manage().Connection()->SetTraceEnabled(true);
        // Boxes and terminations add up over the cases, so each case compares with the counts
        // taken just before it.
        const size_t boxes = Boxes().Shown().size();
        const size_t ends = Terminations().Calls().size();
        TfrmNotifications news;
        // An empty optional is unequal to any version, so the missing key falls in with the newer
        // and older builds.
        const bool equal = c.Recorded == program;
        if (equal) {
            EXPECT_NO_THROW(news.StartUp());
        } else {
            // Under test, ending the program is replaced by an exception. It leaves StartUp at the
            // point where the real program would stop, so nothing after that runs.
            EXPECT_THROW(news.StartUp(), lw::test::TerminateCalled);
        }
        // The trace shows whether messages were asked for. After a version mismatch they must not
        // be, as the program ends first.
        bool fetched = false;
        for (const lw::db::TraceEntry& entry : Manage().Connection()->Trace())
            fetched = fetched || entry.ProcName == QLatin1String("upd_get_messages");
        EXPECT_EQ(fetched, equal);
        ASSERT_EQ(Boxes().Shown().size(), boxes + (equal ? 0 : 1));
        ASSERT_EQ(Terminations().Calls().size(), ends + (equal ? 0 : 1));
        if (!equal) {
            EXPECT_EQ(Boxes().Shown().back().Title, QStringLiteral("Warning"));
            // The same text is used for every mismatch, also when the recorded build is older or
            // missing.
            EXPECT_EQ(Boxes().Shown().back().Text,
                      QStringLiteral("The DB has newer version than Accounting. It should be updated now."));
            EXPECT_EQ(Boxes().Shown().back().Icon, mtWarning);
            EXPECT_EQ(Terminations().Calls().back().ExitCode, 1);
        }
    }
}

// A start shows what arrived since the last one once; updates move the date without a
// line; "Show all messages" lists everything again.
TEST_F(NewsTest, EachTextMessageIsShownOnceAndTheLastReadDateFollowsTheNewest)
{
    LogInRecording();
    Store(At(12, 1), QStringLiteral("<text id=\"1\">Welcome</text>"));
    Store(At(12, 2, 8), QStringLiteral("<update id=\"2\" version=\"2.0.0.0\"/>"), 2);
    Store(At(12, 3, 9, 30, 15), QStringLiteral("<text id=\"3\">Year-end hours</text>"));
    Store(At(12, 3, 10), QStringLiteral("<command id=\"4\">restart</command>"), 3);

    {
        TfrmNotifications created;
        // Creating the window is enough to store the starting date of 1 January 2000; StartUp has
        // not been called yet.
        EXPECT_EQ(LastReadDate(), lw::DateToSerial(QDate(2000, 1, 1)));
    }
    EXPECT_EQ(Start(), (QStringList{"12/01/2026 Welcome", "12/03/2026 09:30:15 Year-end hours"}));
    // The newest message is the command of 10:00, which has no line in the list. The date still
    // moves to it and not to the last text at 09:30:15, or the command would be fetched again.
    EXPECT_EQ(LastReadDate(), At(12, 3, 10));

    StartShowingNothing();
    EXPECT_EQ(LastReadDate(), At(12, 3, 10));

    Store(At(12, 4), QStringLiteral("<update id=\"5\" version=\"2.0.0.1\"/>"), 2);
    // An update alone opens no window, yet it moves the date.
    StartShowingNothing();
    EXPECT_EQ(LastReadDate(), At(12, 4));

    Store(At(12, 5), QStringLiteral("<text id=\"6\">New prices</text>"));
    QStringList all;
    // The returned lines were taken before the click, so they hold only the new message, while all
    // holds the list after the click.
    EXPECT_EQ(Start([&all](TfrmNotifications& news) {
                  news.chShowAll->click();
                  all = Lines(*news.lbNews);
              }),
              QStringList{"12/05/2026 New prices"});
    EXPECT_EQ(all, (QStringList{"12/01/2026 Welcome", "12/03/2026 09:30:15 Year-end hours", "12/05/2026 New prices"}));
    EXPECT_EQ(LastReadDate(), At(12, 5));
}

// "[b]" breaks the detail's line only with two more characters after it; the list line
// ends before the first "[" in every case. A double click opens the line's detail.
TEST_F(NewsTest, TheLineBreakEscapeAndTheDetailWindow)
{
    LogInRecording();
    Store(At(12, 1), QStringLiteral("<text id=\"1\">Closed.[b]Back on Monday</text>"));
    Store(At(12, 1, 11, 5), QStringLiteral("<text id=\"2\">Short[b]x</text>"));
    Store(At(12, 2), QStringLiteral("<text id=\"3\">Ends[b]</text>"));

    QStringList details;
    std::vector<std::pair<QString, QString>> opened;   // caption, memo
    const QStringList lines = Start([&](TfrmNotifications& news) {
        // The detail texts belong to the lines by position, so the first detail is that of the
        // first line.
        details = news.DetailTexts();
        for (int row : {0, 1}) {
            // The detail window is modal as well, so its handler must be waiting before the double
            // click opens it.
            Dialogs().Queue([&opened](QDialog& dialog) {
                auto& detail = dynamic_cast<TfrmNewsMSG&>(dialog);
                opened.emplace_back(detail.windowTitle(), detail.memNewsMSG->toPlainText());
                QTest::keyClick(detail.memNewsMSG, Qt::Key_Escape);
            });
            const QRect place = news.lbNews->visualItemRect(news.lbNews->item(row));
            // The single click first makes the row current, as it would be for a user.
            QTest::mouseClick(news.lbNews->viewport(), Qt::LeftButton, {}, place.center());
            QTest::mouseDClick(news.lbNews->viewport(), Qt::LeftButton, {}, place.center());
        }
    });
    EXPECT_EQ(lines, (QStringList{"12/01/2026 Closed.", "12/01/2026 11:05:00 Short", "12/02/2026 Ends"}));
    // "Back on Monday" is long enough after the escape, so it becomes a line break. One character,
    // as in "Short[b]x", or none leaves the escape in the text as it stands.
    EXPECT_EQ(details, (QStringList{"Closed.\r\nBack on Monday", "Short[b]x", "Ends[b]"}));
    ASSERT_EQ(opened.size(), 2u);
    // The stored break is a carriage return and line feed; the text field gives it back as a
    // single line feed.
    EXPECT_EQ(opened[0], std::make_pair(QStringLiteral("12/01/2026 Closed."), QStringLiteral("Closed.\nBack on Monday")));
    // The caption depends on the break: with one it is the whole list line, without one only the
    // date and time.
    EXPECT_EQ(opened[1], std::make_pair(QStringLiteral("12/01/2026 11:05:00"), QStringLiteral("Short[b]x")));

    // Nothing to open on an empty list.
    TfrmNotifications empty;
    // Shown without StartUp, so the list has no lines and the double click falls on empty space.
    empty.show();
    const size_t shown = Dialogs().Shown().size();
    QTest::mouseDClick(empty.lbNews->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(Dialogs().Shown().size(), shown);
}

TEST_F(NewsTest, EscapeClosesTheWindowFromEachOfItsControls)
{
    LogInRecording();
    TfrmNotifications news;
    // A key press goes to the control that has the focus, and a button or list may handle Escape
    // itself, so each is tried along with the window.
    for (QWidget* control : std::initializer_list<QWidget*>{&news, news.lbNews, news.Button1, news.chShowAll}) {
        SCOPED_TRACE(control->objectName().toStdString());
        // Needed in every round, because the Escape of the round before has hidden the window.
        news.show();
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Escape);
        EXPECT_FALSE(news.isVisible());
    }
}

// One unreadable row must not stop every start: it is logged and skipped.
TEST_F(NewsTest, AMessageThatCannotBeReadIsSkippedAndLogged)
{
    LogInRecording();
    Store(At(12, 1), QStringLiteral("<text id=\"1\">First</text>"));
    // The first bad row is not well-formed XML; the one after it is, but its id is not a number.
    // They fail at different steps, and both must be skipped.
    Store(At(12, 2, 7), QStringLiteral("<text id=\"2\">Not closed"));
    Store(At(12, 3), QStringLiteral("<text id=\"x\">No number</text>"));
    Store(At(12, 4), QStringLiteral("<text id=\"4\">Last</text>"));
    lw::test::CapturedLog log;
    EXPECT_EQ(Start(), (QStringList{"12/01/2026 First", "12/04/2026 Last"}));
    // The date moves past the skipped rows to the last message, so the next start does not meet
    // them again.
    EXPECT_EQ(LastReadDate(), At(12, 4));
    const QStringList skipped = log.Messages().filter(QStringLiteral("skipped"));
    ASSERT_EQ(skipped.size(), 2) << log.Text().toStdString();
    EXPECT_TRUE(skipped[0].contains(QStringLiteral("12/02/2026 07:00:00"))) << skipped[0].toStdString();
    EXPECT_TRUE(skipped[1].contains(QStringLiteral("12/03/2026"))) << skipped[1].toStdString();
    // Quoting the bad id lets a reader of the log find the row.
    EXPECT_TRUE(skipped[1].contains(QStringLiteral("'x'"))) << skipped[1].toStdString();
}

// A line wider than the list (less 30 pixels, measured at 10 points) is cut as far as
// needed for " . . ." to fit, and no further.
TEST_F(NewsTest, ALongLineIsCutToFitTheList)
{
    LogInRecording();
    // Repeated twelve times, the sentence is far wider than the window.
    QString text;
    for (int i = 0; i < 12; ++i)
        text += QStringLiteral("Payroll tables for the new year are ready ");
    Store(At(12, 1), QStringLiteral("<text id=\"1\">%1</text>").arg(text));
    int width = 0;
    QFont font;
    const QStringList lines = Start([&](TfrmNotifications& news) {
        // Read while the window is open, when its layout has given the list its real width.
        width = news.lbNews->width() - 30;
        font = news.lbNews->font();
    });
    ASSERT_EQ(lines.size(), 1);
    // The list's own font may have another size, so the measurement has to set 10 points itself to
    // match the cut.
    font.setPointSize(10);
    const QFontMetrics metrics(font);
    const QString full = QStringLiteral("12/01/2026 ") + text;
    const QString suffix = QStringLiteral(" . . .");
    const QString line = lines.first();
    ASSERT_TRUE(line.endsWith(suffix)) << line.toStdString();
    const QString head = line.chopped(suffix.size());
    // What stands before the suffix has to be an unchanged beginning of the full line, date
    // included.
    EXPECT_TRUE(full.startsWith(head));
    EXPECT_LE(metrics.horizontalAdvance(line), width);
    // With one more character the line and its suffix would be too wide. Together with the check
    // above this pins the cut to a single position.
    EXPECT_GT(metrics.horizontalAdvance(full.left(head.size() + 1) + suffix), width);
}

}  // namespace
