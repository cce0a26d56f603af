/*
 * Asks for a login name and whether it belongs to a Windows user or group, then creates the login
 * through a temporary "CDEUser" object. OK leads to accept(), which tests the input with
 * CheckNewLogin before it calls "AddLogin", and closes the dialog once that call has returned. A
 * refused input and a caught error both go through Refuse, which leaves the window open with the
 * input in place.
 */
#include "masterdata/people/frmAddLogin.h"

#include "masterdata/people/EmployeeRules.h"

#include "controls/manager/IManage.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "platform/core/Exception.h"
#include "platform/ui/app/MessageBox.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TfrmAddLogin::TfrmAddLogin(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmAddLogin"));
    setWindowTitle(QStringLiteral("Add Login Dialog"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edtLogin = new QLineEdit(this);
    edtLogin->setObjectName(QStringLiteral("edtLogin"));
    edtLogin->setMaxLength(128);
    form->addRow(QStringLiteral("Enter New &Login Here:"), edtLogin);
    layout->addLayout(form);
    cbxWin = new QCheckBox(QStringLiteral("Is Windows User/Group"), this);
    cbxWin->setObjectName(QStringLiteral("cbxWin"));
    layout->addWidget(cbxWin);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TfrmAddLogin::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TfrmAddLogin::reject);
    layout->addWidget(buttons);
    adjustSize();
    // The layout's size must be known first, hence adjustSize() above. The width is at least 360;
    // the height stays as computed.
    setFixedSize(qMax(width(), 360), height());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QString TfrmAddLogin::GetLogin() const
{
    return edtLogin->text();
}

void TfrmAddLogin::Refuse(const QString& text, const char* focus)
{
    // The name is matched against the object names set in the constructor. Focus moves before the
    // modal message, so the cursor is in place when the box closes.
    if (QWidget* control = findChild<QWidget*>(QString::fromLatin1(focus)))
        control->setFocus();
    lw::ui::MessageBox::Show(QStringLiteral("Warning"), text, mtWarning, mbOK, std::nullopt, this);
}

void TfrmAddLogin::accept()
{
    if (const auto refusal = CheckNewLogin(edtLogin->text(), cbxWin->isChecked())) {
        Refuse(refusal->Text, refusal->Focus);
        return;
    }
    try {
        auto user = TEzAggregableObject::Create(Manage()->DataProvider(), QStringLiteral("CDEUser"));
        // The login name goes in trimmed, unlike GetLogin(): " bob" is created as "bob". Both
        // properties are set before the call because "AddLogin" gets an empty argument list.
        user->GetPropertyByName(QStringLiteral("LoginName"))->SetValue(edtLogin->text().trimmed());
        user->GetPropertyByName(QStringLiteral("IsLoginNTUser"))->SetValue(cbxWin->isChecked() ? 1 : 0);
        user->CallMethod(QStringLiteral("AddLogin"), QString(), {});
    } catch (const lw::EAbort&) {
        // Caught ahead of the general handler, so an abort goes on to the caller without a message
        // box.
        throw;
    } catch (const lw::Exception& e) {
        Refuse(e.Message(), "edtLogin");
        return;
    }
    // Reached only when nothing was refused or thrown; the qualified call closes the dialog with
    // the Accepted result.
    QDialog::accept();
}
