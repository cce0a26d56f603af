// The reporter as the exception handler: when it shows what, and that it
// hands over to the previous handler while it works and when it goes.
#include "ReporterFixture.h"

#include "errorreport/reporter/EZError.h"
#include "platform/core/Exception.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/CreationStep.h"
#include "support/core/CapturedLog.h"

#include <QCoreApplication>
#include <QDir>

#include <stdexcept>

using namespace lw::test;

namespace {

struct PlainError {};
// Declared in the anonymous namespace on purpose: the category test expects that qualifier in the
// reported type name.
struct LocalFailure : std::runtime_error {
    LocalFailure() : std::runtime_error("local failure") {}
};

}  // namespace

TEST_F(ReporterTest, ExceptionFromAButtonOpensTheReportDialog)
{
    MakeReporter({{"Mode", "file"}});
    OpenWindow([] { throw lw::EConvertError("'abc' is not a valid number"); });
    // The checks run while the dialog is open, and the handler must close it itself; here it
    // cancels, so nothing may be saved.
    Dialogs().Queue([](QDialog& dialog) {
        auto& view = dynamic_cast<TFEZERReportUserView&>(dialog);
        EXPECT_EQ(view.windowTitle(), "Message about the error");
        EXPECT_EQ(view.lWarning->text(),
                  "The follow bug \"EConvertError\" occured in application: \"Accounting\".");
        EXPECT_EQ(view.edtCategory->text(), "EConvertError");
        EXPECT_EQ(view.edtMessage->text(), "'abc' is not a valid number");
        EXPECT_EQ(view.edtSource->text(), "Unknown");
        EXPECT_EQ(view.edtSevLevel->text(), "0");
        EXPECT_FALSE(view.DetailsShown());
        // isVisibleTo asks whether the label would show if the dialog did, so the answer does not
        // depend on the dialog being on screen.
        EXPECT_TRUE(view.lFillCustomer->isVisibleTo(&view));
        view.btnCancel->click();
    });
    // Created before the click so that it catches the entry. The exception is logged although the
    // user cancels the report.
    CapturedLog log;

    Click();

    EXPECT_EQ(DialogClasses(), QStringList{"TFEZERReportUserView"});
    EXPECT_TRUE(BoxTexts().isEmpty());
    EXPECT_TRUE(QDir(FBugDir.path()).isEmpty());
    EXPECT_TRUE(log.Text().contains("EConvertError: 'abc' is not a valid number")) << log.Text().toStdString();
}

TEST_F(ReporterTest, CategoryIsTheClassNameOfOursAndTheTypeOfOthers)
{
    struct Case {
        std::function<void()> thrower;
        QString category;
    };
    // Our own classes are named without their namespace, others with the full type:
    // lw::EConvertError gives "EConvertError", while std::runtime_error keeps its "std::".
    // EUnknown has a category of its own, "Unknown".
    const Case cases[] = {
        {[] { throw lw::Exception("x"); }, "Exception"},
        {[] { throw lw::EConvertError("x"); }, "EConvertError"},
        {[] { throw std::runtime_error("x"); }, "std::runtime_error"},
        {[] { throw LocalFailure(); }, "(anonymous namespace)::LocalFailure"},
        {[] { throw lw::EUnknown(); }, "Unknown"},  // what the application hands on for a thrown non-exception
    };
    for (const Case& c : cases) {
        try {
            // Really thrown and caught by reference, so the exception keeps its dynamic type.
            // Caught by value it would be cut down to std::exception, and every case would get the
            // same category.
            c.thrower();
        } catch (const std::exception& e) {
            EXPECT_EQ(TEZErrorReporter::DescribeException(e)->Category(), c.category);
        }
    }
}

TEST_F(ReporterTest, CatchOffShowsTheDefaultErrorBoxOnly)
{
    MakeReporter({{"Catch", "off"}, {"Mode", "file"}});
    OpenWindow([] { throw lw::Exception("Posting failed"); });
    CapturedLog log;

    Click();

    // Switching the report dialog off does not switch off logging.
    EXPECT_TRUE(log.Text().contains("Exception: Posting failed")) << log.Text().toStdString();

    EXPECT_TRUE(Dialogs().Shown().empty());
    // ASSERT, because Last() below needs at least one box.
    ASSERT_EQ(Boxes().Shown().size(), 1u);
    EXPECT_EQ(Boxes().Last().Text, "Posting failed");
    EXPECT_EQ(Boxes().Last().Title, "Accounting");
    EXPECT_EQ(Boxes().Last().Icon, lw::mtError);
}

TEST_F(ReporterTest, AbortFromAButtonShowsNothing)
{
    MakeReporter({{"Mode", "file"}});
    // EAbort ends an action silently: neither the report dialog nor the default error box may
    // appear.
    OpenWindow([] { throw lw::EAbort(); });

    Click();

    EXPECT_TRUE(Dialogs().Shown().empty());
    EXPECT_TRUE(Boxes().Shown().empty());
}

TEST_F(ReporterTest, CancellingTheConfirmationSendsNothing)
{
    MakeReporter({{"Mode", "file"}, {"SendScreenShots", "on"}});
    OpenWindow([] { throw lw::Exception("x"); });
    // Answers are queued in the order in which the dialogs open: first the report dialog, then the
    // confirmation it brings up. They close in the opposite order.
    QueueSend();
    QueueConfirm(false);

    Click();

    // Recorded as they close: the confirmation inside the report dialog.
    EXPECT_EQ(DialogClasses(), (QStringList{"TfConfirmation", "TFEZERReportUserView"}));
    // The last entry is the report dialog, which closes after the confirmation. Refusing the
    // confirmation must reject it too, not only stop the sending.
    EXPECT_EQ(Dialogs().Shown().back().Result, QDialog::Rejected);
    EXPECT_TRUE(BoxTexts().isEmpty());
    EXPECT_TRUE(QDir(FBugDir.path()).isEmpty());
}

TEST_F(ReporterTest, DisablingReportingSendsThisReportAndShowsTheDefaultBoxNextTime)
{
    MakeReporter({{"Mode", "file"}});
    OpenWindow([] { throw lw::Exception("first"); });
    Dialogs().Queue([](QDialog& dialog) {
        auto& view = dynamic_cast<TFEZERReportUserView&>(dialog);
        // The check box is clicked before OK, yet the report at hand is still sent; the choice
        // takes effect from the next exception.
        view.cbErrorCatch->click();
        view.btnOk->click();
    });

    Click();
    EXPECT_EQ(BoxTexts(), QStringList{"The report has been sent successfully"});
    EXPECT_EQ(FReporter->Storage().Read("Catch"), "off");

    // The button throws the same "first" again. The dialog count stays at one, and the message now
    // arrives in the plain box.
    Click();
    EXPECT_EQ(Dialogs().Shown().size(), 1u);
    EXPECT_EQ(BoxTexts().last(), "first");
}

TEST_F(ReporterTest, UnknownModeTellsTheUserItCannotSend)
{
    MakeReporter({{"Mode", "carrier pigeon"}});
    OpenWindow([] { throw lw::Exception("x"); });
    // The mode is not checked until sending, so the report dialog still opens and needs an answer.
    QueueSend();

    Click();

    EXPECT_EQ(BoxTexts(), QStringList{"Cannot send report"});
}

TEST_F(ReporterTest, PreviousHandlerServesWhileTheReporterWorksAndAfterItIsGone)
{
    QStringList previous;
    // Installed before MakeReporter, so that this is the handler the reporter replaces and later
    // gives back.
    const lw::ExceptionHandler before = lw::ui::Application::SetExceptionHandler(
        [&previous](const std::exception& e) { previous << lw::ExceptionMessage(e); });
    MakeReporter({{"Mode", "director"}});  // not configured: sending raises
    OpenWindow([] { throw lw::Exception("outer"); });
    Dialogs().Queue([this](QDialog& dialog) {
        // An exception in the reporter's own window goes to the handler it replaced.
        QPushButton inner;
        QObject::connect(&inner, &QPushButton::clicked, [] { throw lw::Exception("inside the dialog"); });
        // Queued, so that the click runs from processEvents and its exception takes the
        // application's way to the current handler. A direct click() would throw straight into
        // this lambda.
        QMetaObject::invokeMethod(&inner, "click", Qt::QueuedConnection);
        QCoreApplication::processEvents();
        dynamic_cast<TFEZERReportUserView&>(dialog).btnOk->click();
    });

    Click();
    EXPECT_EQ(previous, QStringList{"inside the dialog"});
    // This box belongs to the outer report, whose sending failed; the inner exception reached only
    // the previous handler.
    EXPECT_EQ(BoxTexts(), QStringList{"Cannot send report"});

    // The send raised, and the reporter handles the next exception again.
    QueueCancel();
    Click();
    EXPECT_EQ(Dialogs().Shown().size(), 2u);

    // Destroying the reporter puts the replaced handler back, so the next click adds "outer" to
    // the list and opens no dialog.
    FReporter.reset();
    Click();
    EXPECT_EQ(previous, (QStringList{"inside the dialog", "outer"}));
    // The test's handler refers to the local list previous, so it must be removed before the list
    // goes out of scope.
    lw::ui::Application::SetExceptionHandler(before);
}

namespace {

// Throws inside a creation step of its own constructor. Created becomes true only if
// RunCreationStep returns normally, which shows that the exception did not leave the constructor.
class FailingCreationWindow : public QWidget {
public:
    bool Created = false;
    FailingCreationWindow()
    {
        setObjectName("frmList");
        lw::ui::RunCreationStep(this, [] { throw lw::Exception("List definition cannot be loaded"); });
        Created = true;
    }
};

}  // namespace

TEST_F(ReporterTest, ExceptionInAWindowsCreationIsReportedAndTheWindowOpens)
{
    MakeReporter({{"Mode", "file"}});
    // Has to be queued before the window is constructed, because the report dialog already opens
    // during the constructor.
    Dialogs().Queue([](QDialog& dialog) {
        EXPECT_EQ(dynamic_cast<TFEZERReportUserView&>(dialog).edtMessage->text(),
                  "List definition cannot be loaded");
        dialog.reject();
    });

    FailingCreationWindow window;
    window.show();

    EXPECT_EQ(DialogClasses(), QStringList{"TFEZERReportUserView"});
    EXPECT_TRUE(window.Created);
    EXPECT_TRUE(window.isVisible());
}
