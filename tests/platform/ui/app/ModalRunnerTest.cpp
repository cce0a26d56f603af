/*
 * Runs a dialog through the modal runner, whose test version shows it, lets a queued script act on
 * it and records its title and whether it was scripted. A queued plain result ends the dialog
 * without touching its fields, and an empty queue rejects it. The runner itself can be replaced,
 * and installing one answers the one before.
 */
#include "platform/ui/app/ModalRunner.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A small dialog that refuses OK while its name is empty.
class NameDialog : public QDialog {
public:
    NameDialog()
    {
        setWindowTitle(QStringLiteral("Company"));
        auto* layout = new QVBoxLayout(this);
        FName = new QLineEdit(this);
        FName->setObjectName(QStringLiteral("edtName"));
        layout->addWidget(FName);
        FButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        layout->addWidget(FButtons);
        // Connected to a check instead of straight to accept(), so that OK with an empty name
        // leaves the dialog open. Cancel has no such condition.
        connect(FButtons, &QDialogButtonBox::accepted, this, [this] {
            if (!FName->text().isEmpty())
                accept();
        });
        connect(FButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }
    QString Name() const { return FName->text(); }
    QPushButton* Button(QDialogButtonBox::StandardButton which) const { return FButtons->button(which); }

private:
    QLineEdit* FName;
    QDialogButtonBox* FButtons;
};

}  // namespace

TEST(ModalRunner, ScriptFillsFieldsAndPressesButtons)
{
    // Called during Exec with the dialog already on screen. The first click on OK must change
    // nothing; the second one, after the name is set, closes the dialog.
    lw::test::Dialogs().Queue([](QDialog& dialog) {
        auto& form = dynamic_cast<NameDialog&>(dialog);
        EXPECT_TRUE(form.isVisible());
        form.Button(QDialogButtonBox::Ok)->click();  // refused: no name yet
        EXPECT_TRUE(form.isVisible());
        form.findChild<QLineEdit*>(QStringLiteral("edtName"))->setText(QStringLiteral("Brindlecote"));
        form.Button(QDialogButtonBox::Ok)->click();
    });
    NameDialog dialog;
    EXPECT_EQ(lw::ui::ModalRunner::Exec(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.Name(), QStringLiteral("Brindlecote"));
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(lw::test::Dialogs().Shown().size(), 1u);
    EXPECT_EQ(lw::test::Dialogs().Shown()[0].Title, QStringLiteral("Company"));
    EXPECT_TRUE(lw::test::Dialogs().Shown()[0].Scripted);
}

TEST(ModalRunner, PlainResultAndUnscriptedDialog)
{
    // Accepted comes back even though the name is empty, because no button is pressed and the
    // dialog's own check is bypassed.
    lw::test::Dialogs().QueueResult(QDialog::Accepted);
    NameDialog first;
    EXPECT_EQ(lw::ui::ModalRunner::Exec(first), QDialog::Accepted);

    NameDialog unasked;  // nothing queued: the user closes it
    EXPECT_EQ(lw::ui::ModalRunner::Exec(unasked), QDialog::Rejected);
    EXPECT_FALSE(unasked.isVisible());
    ASSERT_EQ(lw::test::Dialogs().Shown().size(), 2u);
    EXPECT_FALSE(lw::test::Dialogs().Shown()[1].Scripted);
}

TEST(ModalRunner, InstallingARunnerAnswersThePreviousOne)
{
    std::vector<QString> seen;
    // Replaces the showing of the dialog altogether: whatever the runner returns is what Exec
    // returns, even a number that is no dialog code.
    auto previous = lw::ui::ModalRunner::SetRunner([&seen](QDialog& dialog) {
        seen.push_back(dialog.windowTitle());
        return 42;
    });
    NameDialog dialog;
    EXPECT_EQ(lw::ui::ModalRunner::Exec(dialog), 42);
    EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("Company")});
    // Hands the runner back out and restores the earlier one, so the lambda with its reference to
    // seen does not stay installed. It can still be called directly while seen is alive.
    auto mine = lw::ui::ModalRunner::SetRunner(std::move(previous));
    EXPECT_EQ(mine(dialog), 42);
}
