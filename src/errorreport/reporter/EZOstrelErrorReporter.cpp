/*
 * Takes an unhandled exception or a stored crash record through the whole reporting sequence:
 * report dialog, consent, XML text, sending and the message about the result. HandleException and
 * OfferCrashRecords both lead to Report, which holds the error in FCurrentError while the other
 * methods use it. The settings storage links the steps: the dialogs write the choices there, and
 * BuildReport and CreateSender read them afterwards. FCatchingEnabled carries the state of the
 * catch option between the report and settings dialogs before it is saved.
 */
#include "errorreport/reporter/EZOstrelErrorReporter.h"

#include "errorreport/communicators/EZERDirectorCommunicator.h"
#include "errorreport/communicators/EZERFileCommunicator.h"
#include "errorreport/communicators/EZERMailCommunicator.h"
#include "errorreport/settings/EZERRegistryStorage.h"
#include "errorreport/communicators/EZERWebCommunicator.h"
#include "errorreport/reporter/EZError.h"
#include "errorreport/dialogs/FEZERReportUserView.h"
#include "errorreport/settings/FEZERSettingsConfigurator.h"
#include "errorreport/dialogs/LinkLabel.h"
#include "errorreport/dialogs/fConfirmation.h"
#include "errorreport/crash/CrashRecord.h"
#include "errorreport/dialogs/fEZERStackInformation.h"
#include "errorreport/dialogs/fSendProgress.h"
#include "platform/registry/Registry.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/app/ModalRunner.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QUrl>

#include <sstream>

// By default warnings and critical messages of this category are logged, while debug and info
// messages are not.
Q_LOGGING_CATEGORY(lcReporter, "lw.errorreport", QtWarningMsg)

namespace {

std::string Utf8(const QString& s)
{
    return s.toStdString();
}

// The form in which switches are kept in the settings; the comparisons with "on" and "off" in this
// class depend on it.
QString OnOff(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

void ShowBox(const QString& text, lw::MsgDlgType icon)
{
    lw::ui::MessageBox::Show(QApplication::applicationName(), text, icon, lw::mbOK);
}

}  // namespace

TEZOstrelErrorReporter::TEZOstrelErrorReporter(const QString& applicationName, const QString& versionText,
                                               const QString& licenceNumber,
                                               std::unique_ptr<TEZERSettingsStorage> storage)
    : TEZErrorReporter(applicationName, versionText, licenceNumber, std::move(storage))
{
    // Has to run here: during the base constructor a virtual call could not reach this class's
    // WriteDefaults.
    Initialize();
}

TEZOstrelErrorReporter::~TEZOstrelErrorReporter() = default;

// Fills in a first set of settings; Initialize calls it when the storage fails its version check,
// and saves right after.
void TEZOstrelErrorReporter::WriteDefaults()
{
    TEZERSettingsStorage& s = *FStorage;
    // These have no sensible default and start empty. With all four customer fields empty, the
    // report dialog offers the link for filling them in.
    for (const char* name : {"CustomerCompany", "CustomerName", "CustomerMail", "CustomerPhone", "MailHost",
                             "MailName", "MailPass"})
        s.Write(name, QString());
    s.Write("Catch", "on");
    s.Write("IncludeDbInfo", "off");
    s.Write("SendScreenShots", "off");
    s.Write("ScreenShotCompression", "70");
    s.Write("Mode", "director");
    s.Write("BugDir", TEZERFileCommunicator::DefaultDirectory());
    s.Write("MailPort", "25");
    s.Write("MailTo", DefaultMailTo);
    s.Write("WebHost", DefaultWebHost);
    s.Write("UseSsl", "on");
    s.Write("DontAskAgain", "off");
    s.Write("PrivacyPolicyUrl", DefaultPrivacyPolicyUrl);
    // The marker goes in with the defaults, so settings saved before the next
    // start survive it.
    if (auto* registry = dynamic_cast<TEZERRegistryStorage*>(FStorage.get()))
        s.Write(registry->MarkVersion(), "1");
}

QString TEZOstrelErrorReporter::ResultText(int result)
{
    switch (result) {
    case TEZERCommunicator::Sent:
        return QStringLiteral("The report has been sent successfully");
    case TEZERCommunicator::AlreadyFixed:
        return QStringLiteral("This bug was already fixed in the later version of this product.\n"
                              "Please install the new version of this product.");
    // Covers Failed and any result without a text of its own.
    default:
        return QStringLiteral("Cannot send report");
    }
}

// Maps the stored mode name to a sender that the caller owns. An unknown name gives nullptr, which
// Report logs and treats as a failed sending.
std::unique_ptr<TEZERCommunicator> TEZOstrelErrorReporter::CreateSender(const QString& mode) const
{
    if (mode == "file")
        return std::make_unique<TEZERFileCommunicator>(*FStorage);
    if (mode == "mail")
        return std::make_unique<TEZERMailCommunicator>(*FStorage);
    if (mode == "web")
        return std::make_unique<TEZERWebCommunicator>(*FStorage);
    if (mode == "director")
        return std::make_unique<TEZERDirectorCommunicator>(*FStorage);
    return nullptr;
}

void TEZOstrelErrorReporter::HandleException(const std::exception& e)
{
    // The program's log keeps every error a user saw, whether it is reported or not.
    qCCritical(lcReporter).noquote() << DescribeException(e)->Category() + QStringLiteral(": ") + lw::ExceptionMessage(e);
    // Anything other than "on" turns reporting off; the exception is then shown by the application
    // in its usual way.
    if (FStorage->Read("Catch") != "on") {
        lw::ui::Application::ShowException(e);
        return;
    }
    // The description is a separate object, so the report does not depend on the exception object
    // the handler was given.
    Report(DescribeException(e));
}

// Presents the crash records found in the folder one after another, through the same dialog and
// sending as a live error, or as a plain message when catching is off. The setting is read anew
// for each record, so turning it off in one dialog affects the next.
void TEZOstrelErrorReporter::OfferCrashRecords(const QString& folder)
{
    for (const lw::errorreport::CrashRecord& record : lw::errorreport::ReadCrashRecords(folder)) {
        qCCritical(lcReporter).noquote() << "an earlier run crashed:" << record.Message();
        if (FStorage->Read("Catch") == "on") {
            // No widget of the crashed run exists any more, so the source is null and the window
            // state describes the present run.
            auto error = std::make_unique<TEZError>(nullptr, record.SignalName, record.Message(), 0);
            error->SetStack(record.Stack);
            Report(std::move(error));
        } else {
            ShowBox(record.Message(), lw::mtError);
        }
        // Removed whether or not the user sent the report, so a record is not offered again. As
        // this comes last, a record whose handling was cut short by the program's end is still
        // there at the next start.
        QFile::remove(record.Path);
    }
}

void TEZOstrelErrorReporter::Report(std::unique_ptr<TEZError> error)
{
    // Exceptions in the reporter's own windows go to the handler it replaced.
    RestorePreviousHandler();
    // Taken before the report dialog opens, because that dialog takes the focus for itself.
    FActiveControl = QApplication::focusWidget();
    // Cleans up on each way out, including the early return after a cancelled dialog. It is
    // declared before the try block, so its destructor runs after the result or error message has
    // been shown, and the replaced handler stays in force until then.
    struct Reinstall {
        TEZOstrelErrorReporter* Reporter;
        ~Reinstall()
        {
            Reporter->FCurrentError.reset();
            Reporter->FActiveControl = nullptr;
            Reporter->InstallHandler();
        }
    } reinstall{this};

    try {
        FCurrentError = std::move(error);
        if (!ShowReportDialog())
            return;
        // Appears only after the user has agreed. Its object name is on the list of reporter
        // windows, so BuildReport, which runs while it is open, leaves it out of the window state.
        auto progress = std::make_unique<TfSendProgress>();
        progress->show();
        const QString text = BuildReport();
        int result = TEZERCommunicator::Failed;
        // A failure while sending is caught separately, so it ends in the ordinary "Cannot send
        // report" message. Failures in the dialogs or while building the report go to the outer
        // handler instead.
        try {
            if (std::unique_ptr<TEZERCommunicator> sender = CreateSender(FStorage->Read("Mode")))
                result = sender->Send(text);
            else
                qCWarning(lcReporter).noquote() << "unknown report mode" << FStorage->Read("Mode");
        } catch (const std::exception& failure) {
            qCWarning(lcReporter).noquote() << "report not sent:" << lw::ExceptionMessage(failure);
            result = TEZERCommunicator::Failed;
        }
        // Closed first, so the result message does not appear together with a progress window.
        progress.reset();
        ShowBox(ResultText(result), lw::mtInformation);
    } catch (const std::exception& failure) {
        // FShowErrors decides only whether the user sees the failure or it goes to the log; in
        // both cases it does not leave this method.
        if (FShowErrors)
            ShowBox(lw::ExceptionMessage(failure), lw::mtError);
        else
            qCWarning(lcReporter).noquote() << "error report failed:" << lw::ExceptionMessage(failure);
    }
}

// Builds the XML document in memory: APPLICATION holds the customer data, then the error with its
// state, then the user's notes. The settings are read now, so changes made in the dialogs before
// sending take effect in this report.
QString TEZOstrelErrorReporter::BuildReport()
{
    // Lets the method work without an error being handled, with an "Unknown" one in its place.
    if (!FCurrentError)
        FCurrentError = std::make_unique<TEZError>(nullptr, QStringLiteral("Unknown"), QString(), 0);
    const TEZERSettingsStorage& s = *FStorage;
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    pugi::xml_node application = doc.append_child("APPLICATION");
    application.append_attribute("Name") = Utf8(FApplicationName).c_str();
    application.append_attribute("Version") = Utf8(FVersionText).c_str();
    application.append_attribute("LicenceNumber") = Utf8(FLicenceNumber).c_str();
    pugi::xml_node customer = application.append_child("CUSTOMER");
    customer.append_attribute("Name") = Utf8(s.Read("CustomerName")).c_str();
    customer.append_attribute("Company") = Utf8(s.Read("CustomerCompany")).c_str();
    customer.append_attribute("Mail") = Utf8(s.Read("CustomerMail")).c_str();
    customer.append_attribute("Phone") = Utf8(s.Read("CustomerPhone")).c_str();
    // FActiveControl is a QPointer: if the focused widget has been destroyed meanwhile, it is null
    // and ACTIVECONTROLS is left out.
    FCurrentError->WriteErrorState(s.IsOn("IncludeDbInfo"), application, FActiveControl);
    pugi::xml_node notes = application.append_child("USERNOTES");
    const QStringList lines = FCurrentError->UserNotes();
    // Each line of the notes gets a numbered element, counted from 0: two lines give line0 and
    // line1. Without notes USERNOTES stays empty.
    for (int i = 0; i < lines.size(); ++i)
        notes.append_child(("line" + std::to_string(i)).c_str()).text() = Utf8(lines[i]).c_str();

    std::ostringstream out;
    doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
    // The writer ends lines with "\n"; the replacement gives Windows line ends throughout,
    // including between the entries of the stack.
    return QString::fromStdString(out.str()).replace("\n", "\r\n");
}

// Shows the error and waits for the decision; true means the report may be sent. The settings and
// privacy dialogs are opened from within it.
bool TEZOstrelErrorReporter::ShowReportDialog()
{
    // FCurrentError must be set before the call, as Report does; it is used here without a check.
    TEZError& error = *FCurrentError;
    TEZERSettingsStorage& s = *FStorage;
    TFEZERReportUserView dialog;
    dialog.lWarning->setText(QStringLiteral("The follow bug \"%1\" occured in application: \"%2\".")
                                 .arg(error.Category(), FApplicationName));
    // The box works the other way round from the setting: ticked means that errors are no longer
    // caught. Hence the negations wherever it meets FCatchingEnabled.
    dialog.cbErrorCatch->setChecked(s.Read("Catch") == "off");
    FCatchingEnabled = !dialog.cbErrorCatch->isChecked();
    QString source = QStringLiteral("Unknown");
    if (QWidget* control = error.Source()) {
        // A widget with a "text" property, such as a button, is shown by its text, even an empty
        // one. Without that property the variant is invalid and the object name is used.
        const QVariant text = control->property("text");
        source = text.isValid() ? text.toString() : control->objectName();
    }
    dialog.edtSource->setText(source);
    dialog.edtCategory->setText(error.Category());
    dialog.edtSevLevel->setText(QString::number(error.SeverityLevel()));
    // Shown in the user's own format, unlike the fixed format that goes into the report.
    dialog.edtTime->setText(QLocale().toString(error.Time(), QLocale::ShortFormat));
    dialog.edtMessage->setText(error.Message());
    // The hint and link for entering customer data appear only while all four fields are empty;
    // one filled field hides them.
    const bool noCustomer = s.Read("CustomerName").isEmpty() && s.Read("CustomerCompany").isEmpty() &&
                            s.Read("CustomerMail").isEmpty() && s.Read("CustomerPhone").isEmpty();
    dialog.lFillCustData->setVisible(noCustomer);
    dialog.lFillCustomer->setVisible(noCustomer);

    // Consent is asked while this dialog is still open. Refusing it closes the report dialog as
    // rejected, so nothing is sent.
    QObject::connect(dialog.btnOk, &QPushButton::clicked, &dialog, [this, &dialog] {
        if (ConfirmPrivacy())
            dialog.accept();
        else
            dialog.reject();
    });
    // The settings dialog may change FCatchingEnabled, so the box is brought into line afterwards.
    // If that dialog is cancelled, the value is unchanged and so is the box.
    auto openSettings = [this, &dialog](int page) {
        FSettingsPage = page;
        ShowSettingsDialog();
        dialog.cbErrorCatch->setChecked(!FCatchingEnabled);
    };
    QObject::connect(dialog.lSettings, &TLinkLabel::clicked, &dialog, [openSettings] { openSettings(0); });
    QObject::connect(dialog.lFillCustomer, &TLinkLabel::clicked, &dialog, [openSettings] { openSettings(1); });
    QObject::connect(dialog.lPrivacyPolicy, &TLinkLabel::clicked, &dialog, [this] {
        const QString url = FStorage->Read("PrivacyPolicyUrl");
        // An address missing from the settings falls back to the default one.
        QDesktopServices::openUrl(QUrl(url.isEmpty() ? DefaultPrivacyPolicyUrl : url));
    });
    // Reacts to clicked, which setChecked does not emit, so updating the box from code does not
    // come back here.
    QObject::connect(dialog.cbErrorCatch, &QCheckBox::clicked, &dialog,
                     [this](bool checked) { FCatchingEnabled = !checked; });
    QObject::connect(dialog.btnShowStackInfo, &QPushButton::clicked, &dialog, [this, &dialog] {
        TfEZERStackInformation stack(&dialog);
        // Only errors with a recorded stack have text here; for others the window stays empty.
        if (FCurrentError)
            stack.mStack->setPlainText(FCurrentError->Stack().join(QLatin1Char('\n')));
        lw::ui::ModalRunner::Exec(stack);
    });

    // On cancel neither the notes nor the state of the box is stored by this method.
    if (lw::ui::ModalRunner::Exec(dialog) != QDialog::Accepted)
        return false;
    const QString notes = dialog.edtNotes->toPlainText();
    // Splitting an empty string would give one empty line, and so a needless line0 element in the
    // report.
    error.SetUserNotes(notes.isEmpty() ? QStringList() : notes.split('\n'));
    s.Write("Catch", OnOff(!dialog.cbErrorCatch->isChecked()));
    s.Save();
    return true;
}

// Answers whether the report may go out as the settings stand. It asks only if database
// information or screenshots are switched on and the user has not turned the question off.
bool TEZOstrelErrorReporter::ConfirmPrivacy()
{
    TEZERSettingsStorage& s = *FStorage;
    if (!s.IsOn("IncludeDbInfo") && !s.IsOn("SendScreenShots"))
        return true;
    if (s.IsOn("DontAskAgain"))
        return true;
    TfConfirmation dialog;
    dialog.cbIncludeDBInfo->setChecked(s.IsOn("IncludeDbInfo"));
    dialog.cbSendScreenshots->setChecked(s.IsOn("SendScreenShots"));
    if (lw::ui::ModalRunner::Exec(dialog) != QDialog::Accepted)
        return false;
    // The choices are stored before BuildReport reads them, so unticking database information
    // already applies to the current report. They also remain as the settings for later ones, and
    // a cancelled dialog changes nothing.
    s.Write("DontAskAgain", OnOff(dialog.cbDontAsk->isChecked()));
    s.Write("IncludeDbInfo", OnOff(dialog.cbIncludeDBInfo->isChecked()));
    s.Write("SendScreenShots", OnOff(dialog.cbSendScreenshots->isChecked()));
    s.Save();
    return true;
}

// Copies the settings into the dialog, runs it, and writes them back only when it was accepted.
// FSettingsPage selects the page to open, and FSendModes is passed on to the dialog.
bool TEZOstrelErrorReporter::ShowSettingsDialog()
{
    TEZERSettingsStorage& s = *FStorage;
    TFEZERSettingsConfigurator dialog(FSettingsPage, FSendModes);
    dialog.edErrDir->setText(s.Read("BugDir"));
    dialog.edMailFrom->setText(s.Read("CustomerMail"));
    dialog.edMailTo->setText(s.Read("MailTo"));
    dialog.edMailHost->setText(s.Read("MailHost"));
    dialog.SetMailPort(s.Read("MailPort"));
    dialog.cbAuthentication->setChecked(s.IsOn("Authentication"));
    dialog.edMailName->setText(s.Read("MailName"));
    dialog.edMailPass->setText(s.Read("MailPass"));
    dialog.edMailPass2->setText(s.Read("MailPass"));
    dialog.edWebHost->setText(s.Read("WebHost"));
    dialog.cbSSL->setChecked(s.IsOn("UseSsl"));
    dialog.edtCustCompany->setText(s.Read("CustomerCompany"));
    dialog.edtCustName->setText(s.Read("CustomerName"));
    dialog.edtCustMail->setText(s.Read("CustomerMail"));
    dialog.edtCustPhone->setText(s.Read("CustomerPhone"));
    // Taken from the shared field, not from the stored "Catch", because the user may have just
    // clicked the box in the report dialog without anything being saved yet.
    dialog.cbCatch->setChecked(FCatchingEnabled);
    dialog.cbDBInfo->setChecked(s.IsOn("IncludeDbInfo"));
    dialog.cbScreenshots->setChecked(s.IsOn("SendScreenShots"));
    dialog.cbUseSSl->setChecked(s.IsOn("UseSsl"));

    lw::registry::Registry vorlan(lw::registry::HKEY_LOCAL_MACHINE);
    // The server name is kept in the registry under the local machine key, apart from the
    // reporter's settings. If the key cannot be opened, the field is empty and nothing is written
    // back below.
    const bool vorlanOpen = vorlan.OpenKey(TEZERDirectorCommunicator::VorlanKey, false);
    dialog.edtServerName->setText(vorlanOpen ? vorlan.ReadString("WSDLLocation", QString()).trimmed() : QString());
    // Depends on cbUseSSl, so it has to follow the line that sets that box from the settings.
    dialog.SetScheme(dialog.cbUseSSl->isChecked() ? "https" : "http");
    dialog.SelectMode(s.Read("Mode"));

    if (lw::ui::ModalRunner::Exec(dialog) != QDialog::Accepted)
        return false;
    // Passes the choice back to the open report dialog, whose openSettings reads this field as
    // soon as this method returns.
    FCatchingEnabled = dialog.cbCatch->isChecked();
    s.Write("BugDir", dialog.edErrDir->text());
    s.Write("MailTo", dialog.edMailTo->text());
    s.Write("CustomerMail", dialog.edMailFrom->text());
    s.Write("MailHost", dialog.edMailHost->text());
    s.Write("MailPort", dialog.edMailPort->text());
    s.Write("MailName", dialog.edMailName->text());
    s.Write("MailPass", dialog.edMailPass->text());
    s.Write("WebHost", dialog.edWebHost->text());
    if (vorlanOpen)
        vorlan.WriteString("WSDLLocation", dialog.edtServerName->text());
    s.Write("Authentication", OnOff(dialog.cbAuthentication->isChecked()));
    s.Write("Catch", OnOff(dialog.cbCatch->isChecked()));
    s.Write("IncludeDbInfo", OnOff(dialog.cbDBInfo->isChecked()));
    s.Write("SendScreenShots", OnOff(dialog.cbScreenshots->isChecked()));
    s.Write("Mode", dialog.SelectedMode());
    s.Write("UseSsl", OnOff(dialog.cbSSL->isChecked()));
    s.Write("CustomerName", dialog.edtCustName->text());
    s.Write("CustomerCompany", dialog.edtCustCompany->text());
    s.Write("CustomerPhone", dialog.edtCustPhone->text());
    s.Save();
    return true;
}
