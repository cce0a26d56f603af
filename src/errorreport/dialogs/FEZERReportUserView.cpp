/*
 * Builds the dialog that asks the user to send an error report, with its texts, links, notes field
 * and a foldable group of error details. The constructor creates the widgets and connects just the
 * Cancel and Details buttons to the dialog's own behaviour. ToggleDetails keeps the group, the
 * button caption and the window height in step. The first showEvent calls it once to fold the
 * group, and an event filter handles Escape in the notes field.
 */
#include "errorreport/dialogs/FEZERReportUserView.h"

#include "errorreport/dialogs/LinkLabel.h"
#include "platform/ui/widgets/WidgetMakers.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <tuple>

using lw::ui::AddRow;
using lw::ui::Named;

namespace {

QLineEdit* ReadOnlyEdit(QWidget* parent, const char* name)
{
    auto* edit = Named(new QLineEdit(parent), name);
    // Read-only rather than disabled, so that the user can still select and copy the text.
    edit->setReadOnly(true);
    return edit;
}

}  // namespace

TFEZERReportUserView::TFEZERReportUserView(QWidget* parent) : QDialog(parent)
{
    setObjectName("FEZERReportUserView");
    setWindowTitle("Message about the error");
    auto* layout = new QVBoxLayout(this);

    // Created without text; word wrap lets a long warning grow downwards instead of widening the
    // dialog.
    lWarning = Named(new QLabel(this), "lWarning");
    lWarning->setWordWrap(true);
    lText1 = Named(new QLabel("We would like you to send information about this error to Brindlecote/Vantry, "
                              "Inc. Reporting this error will result in better products and customer service.",
                              this),
                   "lText1");
    lText1->setWordWrap(true);
    lText2 = Named(new QLabel("Information contained in this report may include application state and the name "
                              "and the version of the product. In addition you may optionally choose to send "
                              "extended customer information that may include proprietary data.",
                              this),
                   "lText2");
    lText2->setWordWrap(true);
    layout->addWidget(lWarning);
    layout->addWidget(lText1);
    layout->addWidget(lText2);

    // Adds one row of text plus link. The pointers are taken by reference, so that each call fills
    // in the two member fields it is given.
    auto linkRow = [this, layout](QLabel*& label, const char* labelName, const QString& text,
                                  TLinkLabel*& link, const char* linkName, const QString& linkText) {
        auto* row = new QHBoxLayout;
        label = Named(new QLabel(text, this), labelName);
        link = Named(new TLinkLabel(linkText, this), linkName);
        row->addWidget(label);
        row->addWidget(link);
        // The stretch takes the spare width, which keeps the link right beside its text.
        row->addStretch();
        layout->addLayout(row);
    };
    linkRow(lRepSettings, "lRepSettings", "To review the report settings", lSettings, "lSettings", "click here");
    linkRow(lPrivPolicy, "lPrivPolicy", "To review Brindlecote/Vantry, Inc. privacy policy ", lPrivacyPolicy,
            "lPrivacyPolicy", "click here");
    linkRow(lFillCustData, "lFillCustData", "Please fill in the data about the product customer", lFillCustomer,
            "lFillCustomer", "Fill in");

    cbErrorCatch = Named(new QCheckBox("&Disable error reporting", this), "cbErrorCatch");
    layout->addWidget(cbErrorCatch);
    auto* notesLabel = Named(new QLabel("&Add additional comments here:", this), "lNotes");
    edtNotes = Named(new QPlainTextEdit(this), "edtNotes");
    edtNotes->setToolTip("These comments will add to sending report");
    // Sends the field's events through eventFilter below before the field itself handles them.
    edtNotes->installEventFilter(this);
    // The buddy makes the "&A" of the label work: Alt+A moves the focus to the notes.
    notesLabel->setBuddy(edtNotes);
    layout->addWidget(notesLabel);
    layout->addWidget(edtNotes);

    pAdditional = Named(new QGroupBox("Bug information", this), "pAdditional");
    auto* form = new QFormLayout(pAdditional);
    // Each tuple holds the address of a member pointer, its caption and its object name. The first
    // pass creates the edit named "edtSource", adds it under "&Source:" and stores it in
    // edtSource.
    for (const auto& [edit, caption, name] : {std::tuple{&edtSource, "&Source:", "edtSource"},
                                              std::tuple{&edtCategory, "&Category:", "edtCategory"},
                                              std::tuple{&edtSevLevel, "&Level:", "edtSevLevel"},
                                              std::tuple{&edtTime, "&Time:", "edtTime"},
                                              std::tuple{&edtMessage, "&Message", "edtMessage"}})
        *edit = AddRow(form, caption, ReadOnlyEdit(pAdditional, name));
    layout->addWidget(pAdditional);

    auto* buttons = new QHBoxLayout;
    btnDetails = Named(new QPushButton("Details >>", this), "btnDetails");
    btnShowStackInfo = Named(new QPushButton("Stack Information", this), "btnShowStackInfo");
    btnOk = Named(new QPushButton("Send report", this), "btnOk");
    // Enter presses this button, unless the focus is on another push button or on a widget that
    // uses the key itself, as the notes field does for a new line.
    btnOk->setDefault(true);
    btnCancel = Named(new QPushButton("Cancel", this), "btnCancel");
    buttons->addWidget(btnDetails);
    buttons->addWidget(btnShowStackInfo);
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);

    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnDetails, &QPushButton::clicked, this, &TFEZERReportUserView::ToggleDetails);
    // The same height that ToggleDetails uses for open details, since the group is not hidden yet
    // at this point.
    resize(520, 600);
}

bool TFEZERReportUserView::DetailsShown() const
{
    // Asks for the group's own hidden state; isVisible would also be false whenever the dialog
    // itself is not on screen.
    return !pAdditional->isHidden();
}

void TFEZERReportUserView::ToggleDetails()
{
    // Read before the change, so one value decides all three updates: a hidden group gives show =
    // true, the caption "Details <<" and a height of 600, a shown one "Details >>" and 420. The
    // width the user chose is kept.
    const bool show = pAdditional->isHidden();
    pAdditional->setVisible(show);
    btnDetails->setText(show ? "Details <<" : "Details >>");
    resize(width(), show ? 600 : 420);
}

void TFEZERReportUserView::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A dialog can be shown more than once. Without the flag each new showing would flip the
    // details again and reset the visited links.
    if (!FShownOnce) {
        FShownOnce = true;
        lSettings->SetVisited(false);
        lFillCustomer->SetVisited(false);
        ToggleDetails();  // opens with the details hidden
    }
}

bool TFEZERReportUserView::eventFilter(QObject* watched, QEvent* event)
{
    // The type is checked before the cast, because only a key event may be treated as a QKeyEvent.
    if (watched == edtNotes && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        // Closes the dialog with the same result as Cancel. Returning true ends the handling of
        // the key, so neither the field nor the dialog acts on it again.
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
