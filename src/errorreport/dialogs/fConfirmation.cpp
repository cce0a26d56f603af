/*
 * Builds a dialog that asks for consent before a report goes out. It only lays out the controls
 * and closes itself: the caller ticks the boxes before running it, and reads them back once it was
 * accepted.
 */
#include "errorreport/dialogs/fConfirmation.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfConfirmation::TfConfirmation(QWidget* parent) : QDialog(parent)
{
    // TUIState::IsReporterWindow recognises the dialog by this name; with another one it could
    // appear in the reported window state.
    setObjectName("fConfirmation");
    setWindowTitle("Confirm");
    auto* layout = new QVBoxLayout(this);
    auto* warning = new QLabel("You may be sending confidential or proprietary information to Brindlecote/Vantry, Inc.", this);
    warning->setObjectName("lWarning");
    warning->setWordWrap(true);
    auto* hint = new QLabel("Change option or click desired action below.", this);
    hint->setObjectName("lHint");
    layout->addWidget(warning);
    layout->addWidget(hint);
    cbIncludeDBInfo = new QCheckBox("&Include information from the database", this);
    cbIncludeDBInfo->setObjectName("cbIncludeDBInfo");
    cbSendScreenshots = new QCheckBox("&Send screenshots", this);
    cbSendScreenshots->setObjectName("cbSendScreenshots");
    cbDontAsk = new QCheckBox("&Don't ask me again", this);
    cbDontAsk->setObjectName("cbDontAsk");
    layout->addWidget(cbIncludeDBInfo);
    layout->addWidget(cbSendScreenshots);
    layout->addWidget(cbDontAsk);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnSend = new QPushButton("Send", this);
    btnSend->setObjectName("btnSend");
    // Enter chooses Send unless another button has the focus.
    btnSend->setDefault(true);
    btnCancel = new QPushButton("Cancel", this);
    btnCancel->setObjectName("btnCancel");
    buttons->addWidget(btnSend);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    // The two buttons decide only the dialog's result; storing the choices is left to the caller.
    connect(btnSend, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}
