/*
 * Builds a dialog that offers to connect or to stay offline. It makes no connection itself: the
 * caller learns the choice from the result, accepted for Connect and rejected for Stay offline.
 */
#include "errorreport/dialogs/fMessageOffline.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfMessageOffline::TfMessageOffline(QWidget* parent) : QDialog(parent)
{
    // The name is in the list of TUIState::IsReporterWindow, which keeps the dialog out of the
    // reported window state.
    setObjectName("fMessageOffline");
    setWindowTitle("Report sending unavailable while offline");
    auto* layout = new QVBoxLayout(this);
    auto* text = new QLabel("The report sending is not available offline. To send report, click Connect.", this);
    text->setObjectName("lMessage");
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnConnect = new QPushButton("&Connect", this);
    btnConnect->setObjectName("btnConnect");
    btnConnect->setDefault(true);
    btnStayOffline = new QPushButton("&Stay offline", this);
    btnStayOffline->setObjectName("btnStayOffline");
    buttons->addWidget(btnConnect);
    buttons->addWidget(btnStayOffline);
    layout->addLayout(buttons);
    connect(btnConnect, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnStayOffline, &QPushButton::clicked, this, &QDialog::reject);
}
