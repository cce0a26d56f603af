/*
 * Builds the log-in dialog and fills its two combo boxes on demand. The constructor looks up
 * neither servers nor databases; it hangs cbServerDropDown and cbDbDropDown on the combos, and
 * TDropDownCombo runs them when a list is about to open. The database look-up works with whatever
 * server, user name and password stand in the fields at that moment. OK and Cancel end the dialog
 * with accept or reject, without checking what was typed.
 */
#include "shell/start/frmEmployeeLogin.h"

#include "shell/start/ServerDiscovery.h"

#include "platform/ui/app/MessageBox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

void TDropDownCombo::showPopup()
{
    // The handler runs before the base class opens the list, so items it adds are already there
    // when the popup is laid out.
    if (OnDropDown)
        OnDropDown();
    QComboBox::showPopup();
}

TfrmEmployeeLogin::TfrmEmployeeLogin(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmEmployeeLogin"));
    setWindowTitle(QStringLiteral("Ledgerwick Login"));
    cbServer = new TDropDownCombo(this);
    cbServer->setObjectName(QStringLiteral("cbServer"));
    cbServer->setEditable(true);
    // Wide enough for a shared server's "pg:host:port".
    cbServer->setMinimumContentsLength(30);
    cbServer->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    edtUserName = new QLineEdit(this);
    edtUserName->setObjectName(QStringLiteral("edtUserName"));
    edtPassword = new QLineEdit(this);
    edtPassword->setObjectName(QStringLiteral("edtPassword"));
    edtPassword->setEchoMode(QLineEdit::Password);
    cbDb = new TDropDownCombo(this);
    cbDb->setObjectName(QStringLiteral("cbDb"));
    cbDb->setEditable(true);
    bOk = new QPushButton(QStringLiteral("OK"), this);
    bOk->setObjectName(QStringLiteral("bOk"));
    bOk->setDefault(true);
    bCancel = new QPushButton(QStringLiteral("Cancel"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));

    auto* banner = new QLabel(this);
    banner->setObjectName(QStringLiteral("imgBanner"));
    const QPixmap picture(QStringLiteral(":/ledgerwick/Splash.png"));
    // Without the picture the label stays empty and the dialog still works.
    if (!picture.isNull())
        banner->setPixmap(picture.scaledToWidth(320, Qt::SmoothTransformation));
    auto* form = new QFormLayout;
    auto addRow = [&](const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(field);
        form->addRow(label, field);
    };
    addRow(QStringLiteral("&Select or Enter a Server Name:"), cbServer);
    addRow(QStringLiteral("&User Name:"), edtUserName);
    addRow(QStringLiteral("&Password:"), edtPassword);
    addRow(QStringLiteral("Select the &Database on the Server:"), cbDb);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bOk);
    buttons->addWidget(bCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(banner);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(bOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    cbServer->OnDropDown = [this] { cbServerDropDown(); };
    cbDb->OnDropDown = [this] { cbDbDropDown(); };
}

void TfrmEmployeeLogin::cbServerDropDown()
{
    // Servers are looked up just while the list is empty: once filled it is reused, while a search
    // that found none is repeated at the next opening.
    if (cbServer->count() == 0)
        FillServers(*cbServer);
}

void TfrmEmployeeLogin::cbDbDropDown()
{
    if (cbServer->currentText().trimmed().isEmpty()) {
        lw::ui::MessageBox::Show(QStringLiteral("Ledgerwick Login"), QStringLiteral("You must choose the Server!"),
                                 mtInformation, mbOK, std::nullopt, this);
        return;
    }
    // Runs at each opening, unlike the server list, because the server, user name or password may
    // have changed since. The server text is trimmed for the test above but passed on as typed.
    FillDatabases(cbServer->currentText(), edtUserName->text(), edtPassword->text(), *cbDb);
}
