/*
 * Asks which number a check is to carry before it is printed. The constructor loads the check and
 * picks the number to propose from its own number, the caller's proposal or a newly generated one.
 * OKClick stores the edited text in FChosenNumber and accepts, and the caller then reads it
 * through ChosenNumber.
 */
#include "reports/filters/frmCheckNumberEnter.h"

#include "controls/manager/IManage.h"
#include "engine/operations/AECheck.h"
#include "platform/core/Exception.h"
#include "platform/ui/app/MessageBox.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TfrmCheckNumberEnter::TfrmCheckNumberEnter(QWidget* owner, const QString& checkId, int printedState, lw::db::RecordSet* checks,
                                           const QString& proposedNumber, const QString& supposedNumbers)
    : QDialog(owner), FChecks(checks)
{
    setObjectName(QStringLiteral("frmCheckNumberEnter"));
    setWindowTitle(QStringLiteral("Check Number Settings"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* group = new QGroupBox(this);
    auto* inner = new QVBoxLayout(group);
    auto* top = new QHBoxLayout;
    lblCheckNumberEnter = new QLabel(QStringLiteral("Check to print  "), group);
    lblCheckNumberEnter->setObjectName(QStringLiteral("lblCheckNumberEnter"));
    top->addWidget(lblCheckNumberEnter);
    top->addStretch();
    top->addWidget(new QLabel(QStringLiteral("Status: "), group));
    lblStatus = new QLabel(QStringLiteral("Not Printed"), group);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    top->addWidget(lblStatus);
    inner->addLayout(top);
    lblDescription = new QLabel(QStringLiteral("Please insert check with following number\r\ninto printer or enter new check #:"), group);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    inner->addWidget(lblDescription);
    edtCheckNumber = new QLineEdit(group);
    edtCheckNumber->setObjectName(QStringLiteral("edtCheckNumber"));
    inner->addWidget(edtCheckNumber);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &TfrmCheckNumberEnter::OKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    TAEDataProvider* gateway = Manage() ? Manage()->Gateway() : nullptr;
    // A check cannot be loaded without a gateway, so construction fails here; the widgets made so
    // far are deleted with their parent.
    if (!gateway)
        throw lw::Exception(QStringLiteral("Check Number Enter: no database connection."));
    FCheck = std::make_unique<TAECheck>(gateway);
    FCheck->SetObjectID(checkId);
    FCheck->Load();
    // ChosenNumber returns the check's loaded number until OK replaces it, and so also after
    // Cancel.
    FChosenNumber = FCheck->Number();
    // A number made only of blanks counts as none.
    const bool hasNumber = !FCheck->Number().trimmed().isEmpty();
    // The caption set above is extended, giving "Check to print  #1024." for number 1024 or "Check
    // to print  (NA)." without one.
    lblCheckNumberEnter->setText(lblCheckNumberEnter->text()
                                 + (hasNumber ? QStringLiteral("#") + FCheck->Number() + QStringLiteral(".") : QStringLiteral("(NA).")));
    const QString startingText = QStringLiteral("Please enter starting check #:");
    // For a printed check the caller's proposal comes before the check's own number.
    if (printedState == 2) {
        lblStatus->setText(QStringLiteral("Printed."));
        edtCheckNumber->setText(proposedNumber.isEmpty() ? FCheck->Number() : proposedNumber);
        lblDescription->setText(startingText);
    } else {
        lblStatus->setText(QStringLiteral("Not Printed."));
        if (hasNumber) {
            // An unprinted check that has a number keeps it, and proposedNumber is ignored. The
            // description also stays as built, asking for the paper with that number.
            edtCheckNumber->setText(FCheck->Number());
        } else {
            QString number = proposedNumber;
            // A new number is generated only when the caller proposes none. The numbers already
            // proposed in this run are passed along, because the check itself does not have one
            // yet.
            if (number.isEmpty())
                FCheck->GetNewNumberWithSupposition(supposedNumbers, number);
            edtCheckNumber->setText(number);
            lblDescription->setText(startingText);
        }
    }
    edtCheckNumber->setFocus();
}

// Defined here because the header only declares TAECheck, and unique_ptr needs the complete type
// to delete it.
TfrmCheckNumberEnter::~TfrmCheckNumberEnter() = default;

void TfrmCheckNumberEnter::OKClick()
{
    // Trimmed before the test, so blanks alone count as no number and the stored number has none
    // around it.
    const QString number = edtCheckNumber->text().trimmed();
    if (number.isEmpty()) {
        // No owner window, as the printing run shows it.
        lw::ui::MessageBox::Show(QStringLiteral("Check Number Enter"), QStringLiteral("Please enter check number"), mtInformation, mbOK);
        // Returns without accepting, so the dialog stays open and FChosenNumber is unchanged.
        return;
    }
    FChosenNumber = number;
    accept();
}
