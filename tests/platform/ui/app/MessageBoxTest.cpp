/*
 * Checks message boxes on two levels. Calls through MessageBox::Show and the screen service do not
 * open a window: they are recorded and answered from a queue, or by the default button when the
 * queue is empty. ShowDialog builds a real QMessageBox and runs it through the modal runner, where
 * a queued script acts as the user. In both cases the answer or script has to be queued before the
 * call, because the call returns only with its result.
 */
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/app/ModalRunner.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QCoreApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

using namespace lw;

TEST(MessageBox, BoxIsRecordedAndAnswersTheQueuedAnswer)
{
    test::Boxes().QueueAnswer(mrNo);
    const int answer = ui::MessageBox::Show(QStringLiteral("Question"),
                                            QStringLiteral("Selected Customer will be deleted.\nDo you really want to delete selected Customer?"),
                                            mtConfirmation, mbYes | mbNo);
    EXPECT_EQ(answer, mrNo);
    const test::ShownBox box = test::Boxes().Last();
    EXPECT_EQ(box.Title, QStringLiteral("Question"));
    EXPECT_EQ(box.Text, QStringLiteral("Selected Customer will be deleted.\nDo you really want to delete selected Customer?"));
    EXPECT_EQ(box.Icon, mtConfirmation);
    EXPECT_EQ(box.Buttons, mbYes | mbNo);
    // Scripted tells a box answered from the queue from one that fell back to its default button.
    EXPECT_TRUE(box.Scripted);
}

TEST(MessageBox, BoxesOfCodeWithoutWidgetsGoThroughTheSameService)
{
    // Screen() is the widget implementation here: the box reaches MessageBox and its script.
    test::Boxes().QueueAnswer(mrCancel);
    // Uses up the one queued answer, so the next box finds the queue empty.
    EXPECT_EQ(Screen().MessageBox(QStringLiteral("Warning"), QStringLiteral("Proceed?"), mtWarning, mbOK | mbCancel), mrCancel);
    // Unasked: the default button answers and the box is still recorded.
    EXPECT_EQ(Screen().MessageBox(QStringLiteral("Action Information"), QStringLiteral("Document approved successfully."),
                                  mtWarning, mbOK),
              mrOk);
    // Boxes are kept in the order shown. The count of two also relies on the record being empty
    // when the test starts.
    ASSERT_EQ(test::Boxes().Shown().size(), 2u);
    EXPECT_TRUE(test::Boxes().Shown()[0].Scripted);
    EXPECT_FALSE(test::Boxes().Shown()[1].Scripted);
    EXPECT_EQ(test::Boxes().Shown()[1].Title, QStringLiteral("Action Information"));
}

namespace {

QAbstractButton* ButtonOf(QMessageBox& box, QMessageBox::StandardButton which)
{
    // A missing button is reported with EXPECT_NE, as the ASSERT macros cannot be used in a
    // function that returns a value.
    QAbstractButton* button = box.button(which);
    EXPECT_NE(button, nullptr) << "the box lacks the button " << which;
    return button;
}

}  // namespace

// The real box, driven through the modal runner as a user would.
TEST(MessageBox, RealBoxShowsItsContentAndAnswersTheButtonPressed)
{
    struct Case {
        MsgDlgButtons Buttons;
        // Left empty, the box picks the default itself: Yes where there is a Yes button, Retry for
        // Abort, Retry and Ignore.
        std::optional<MsgDlgBtn> Default;
        QMessageBox::StandardButton Press;  // NoButton: the user presses Escape
        QMessageBox::StandardButton ExpectedDefault;
        int Answer;
    };
    // Escape answers mrCancel when the box has Cancel, and mrNo when it has just Yes and No. The
    // third case presses Yes while No is the default, which shows that the answer follows the
    // pressed button and not the default.
    const Case cases[] = {
        {mbOK, {}, QMessageBox::Ok, QMessageBox::Ok, mrOk},
        {mbYes | mbNo, {}, QMessageBox::No, QMessageBox::Yes, mrNo},
        {mbYes | mbNo, mbNo, QMessageBox::Yes, QMessageBox::No, mrYes},
        {mbYes | mbNo | mbCancel, {}, QMessageBox::NoButton, QMessageBox::Yes, mrCancel},
        {mbYes | mbNo, {}, QMessageBox::NoButton, QMessageBox::Yes, mrNo},
        {mbAbort | mbRetry | mbIgnore, {}, QMessageBox::Ignore, QMessageBox::Retry, mrIgnore},
    };
    for (const Case& c : cases) {
        // The script may hold c by reference because ShowDialog runs it within the same pass of
        // the loop.
        test::Dialogs().Queue([&c](QDialog& dialog) {
            // Casting to a reference throws std::bad_cast if another kind of dialog turns up, so
            // the test cannot go on with the wrong one.
            auto& box = dynamic_cast<QMessageBox&>(dialog);
            EXPECT_EQ(box.windowTitle(), QStringLiteral("Error"));
            EXPECT_EQ(box.text(), QStringLiteral("Error occured:\r\nno such folder"));
            EXPECT_EQ(box.icon(), QMessageBox::Critical);
            EXPECT_EQ(box.defaultButton(), box.button(c.ExpectedDefault));
            int offered = 0;
            for (auto b : {QMessageBox::Yes, QMessageBox::No, QMessageBox::Ok, QMessageBox::Cancel,
                           QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore, QMessageBox::Help})
                offered += box.button(b) ? 1 : 0;
            // Equal counts mean the box has no button beyond the standard ones probed above.
            EXPECT_EQ(offered, int(box.buttons().size()));
            // One button per set flag: mbYes | mbNo | mbCancel has three bits set, so three
            // buttons are expected.
            EXPECT_EQ(offered, qPopulationCount(uint(c.Buttons.toInt())));
            if (c.Press == QMessageBox::NoButton) {
                QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                // Sent and not posted: the event lives on the stack, while a posted one would be
                // deleted by the event queue.
                QCoreApplication::sendEvent(&box, &escape);
            } else
                ButtonOf(box, c.Press)->click();
        });
        MessageBoxRequest request;
        request.Title = QStringLiteral("Error");
        request.Text = QStringLiteral("Error occured:\r\nno such folder");
        request.Icon = mtError;
        request.Buttons = c.Buttons;
        request.DefaultButton = c.Default;
        EXPECT_EQ(ui::MessageBox::ShowDialog(request, nullptr), c.Answer) << "buttons " << c.Buttons.toInt();
    }
}

TEST(MessageBox, HelpShowsTheHelpContextAndKeepsTheBoxOpen)
{
    std::vector<int> helpShown;
    auto previous = ui::MessageBox::SetHelpHandler([&helpShown](int context) { helpShown.push_back(context); });
    // Two scripts are needed because pressing Help ends one run of the dialog and the box is then
    // run again; the second script closes it with OK.
    test::Dialogs().Queue([](QDialog& dialog) {
        ButtonOf(dynamic_cast<QMessageBox&>(dialog), QMessageBox::Help)->click();
    });
    test::Dialogs().Queue([](QDialog& dialog) {
        ButtonOf(dynamic_cast<QMessageBox&>(dialog), QMessageBox::Ok)->click();
    });
    MessageBoxRequest request;
    request.Title = QStringLiteral("Error");
    request.Text = QStringLiteral("Database error occured!");
    request.Icon = mtError;
    request.Buttons = mbOK | mbHelp;
    request.HelpContext = 4711;
    EXPECT_EQ(ui::MessageBox::ShowDialog(request, nullptr), mrOk);
    // The handler gets the help context of the request, and pressing Help does not become the
    // answer.
    EXPECT_EQ(helpShown, std::vector<int>{4711});
    EXPECT_EQ(test::Dialogs().Shown().size(), 2u);
    // The handler writes to the local helpShown, so it must be taken out before the test ends.
    ui::MessageBox::SetHelpHandler(std::move(previous));
}
