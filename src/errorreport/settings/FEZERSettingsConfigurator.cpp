/*
 * Builds the settings dialog in code, shows one of its two pages and checks the entries when OK is
 * pressed. A mode's number from 0 to 3 ties together its bit in sendModes, its button id, its
 * caption and name, and its page in nbSettings. The click handlers keep the two SSL boxes and the
 * schemes of the two server addresses in step. OkClicked accepts the dialog but saves nothing;
 * Values hands out the general options as plain values.
 */
#include "errorreport/settings/FEZERSettingsConfigurator.h"

#include "errorreport/settings/ErrorReportSettings.h"
#include "errorreport/dialogs/LinkLabel.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/app/ModalRunner.h"
#include "platform/ui/widgets/WidgetMakers.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

using lw::ui::AddRow;
using lw::ui::Named;
using lw::ui::NewEdit;

namespace {

const char* const ModeCaptions[4] = {"&File", "e-&Mail", "&Web", "&Director"};

}  // namespace

// The page not asked for is still built, then hidden as a child of the dialog. It is destroyed
// with the dialog, and its edits stay usable, which OkClicked relies on when it copies the e-mail
// address between the pages.
TFEZERSettingsConfigurator::TFEZERSettingsConfigurator(int page, int sendModes, QWidget* parent)
    : QDialog(parent), FPage(page)
{
    setObjectName("FEZERSettingsConfigurator");
    setWindowTitle("Error Reporter Settings");
    auto* layout = new QVBoxLayout(this);
    pcSettings = Named(new QTabWidget(this), "pcSettings");
    layout->addWidget(pcSettings);

    // Customer page.
    tsCustomer = Named(new QWidget, "tsCustomer");
    auto* customer = new QFormLayout(tsCustomer);
    edtCustName = AddRow(customer, "&Name:", NewEdit(tsCustomer, "edtCustName"));
    edtCustMail = AddRow(customer, "E-&mail:", NewEdit(tsCustomer, "edtCustMail"));
    edtCustPhone = AddRow(customer, "&Phone:", NewEdit(tsCustomer, "edtCustPhone"));
    edtCustCompany = AddRow(customer, "&Company:", NewEdit(tsCustomer, "edtCustCompany"));

    // General page.
    tsAdjust = Named(new QWidget, "tsAdjust");
    auto* general = new QVBoxLayout(tsAdjust);
    rgSendMode = Named(new QGroupBox("Send using...", tsAdjust), "rgSendMode");
    auto* modes = new QHBoxLayout(rgSendMode);  // one column per offered item
    FModeGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        // Bit i offers mode i: sendModes 5 (binary 0101) gives File and Web, while buttons 1 and 3
        // do not exist and FModeGroup->button returns null for them.
        if (!(sendModes & (1 << i)))
            continue;
        auto* button = new QRadioButton(ModeCaptions[i], rgSendMode);
        button->setObjectName(QStringLiteral("rbMode_%1").arg(ModeNames[i]));
        FModeGroup->addButton(button, i);
        FModeButtons.append(button);
        modes->addWidget(button);
    }
    general->addWidget(rgSendMode);

    auto* options = Named(new QGroupBox("Error Reporter options", tsAdjust), "gbOptions");
    auto* optionsLayout = new QVBoxLayout(options);
    cbCatch = Named(new QCheckBox("&Enable error reporting", options), "cbCatch");
    cbDBInfo = Named(new QCheckBox("&Include information from the database", options), "cbDBInfo");
    cbScreenshots = Named(new QCheckBox("&Send screenshots", options), "cbScreenshots");
    optionsLayout->addWidget(cbCatch);
    optionsLayout->addWidget(cbDBInfo);
    optionsLayout->addWidget(cbScreenshots);
    general->addWidget(options);

    // Pages must be added in mode order, File 0, Mail 1, Web 2, Director 3, because ShowModePage
    // uses the button id as the page index.
    nbSettings = Named(new QStackedWidget(tsAdjust), "nbSettings");
    general->addWidget(nbSettings);

    auto* filePage = Named(new QWidget, "File");
    auto* fileLayout = new QVBoxLayout(filePage);
    fileLayout->addWidget(new QLabel("Temporary directory for storing error reports", filePage));
    auto* dirRow = new QHBoxLayout;
    edErrDir = NewEdit(filePage, "edErrDir");
    btnSelDir = Named(new QPushButton("&Browse...", filePage), "btnSelDir");
    dirRow->addWidget(edErrDir);
    dirRow->addWidget(btnSelDir);
    fileLayout->addLayout(dirRow);
    fileLayout->addStretch();
    nbSettings->addWidget(filePage);

    auto* mailPage = Named(new QWidget, "Mail");
    auto* mailLayout = new QVBoxLayout(mailPage);
    gbMailOptions = Named(new QGroupBox("Mail options", mailPage), "gbMailOptions");
    auto* mailForm = new QFormLayout(gbMailOptions);
    edMailFrom = NewEdit(gbMailOptions, "edMailFrom");
    edMailTo = NewEdit(gbMailOptions, "edMailTo");
    lMailTo = Named(new QLabel("&To:", gbMailOptions), "lMailTo");
    lMailTo->setBuddy(edMailTo);
    edMailHost = NewEdit(gbMailOptions, "edMailHost");
    edMailPort = NewEdit(gbMailOptions, "edMailPort");
    // Accepts digits only but also an empty text, so CheckGeneral still has to refuse a missing
    // port.
    edMailPort->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edMailPort));
    UpDown1 = Named(new QSpinBox(gbMailOptions), "UpDown1");
    UpDown1->setRange(0, 65535);
    UpDown1->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    UpDown1->setFixedWidth(24);  // only its arrows: the edit shows the number
    auto* portRow = new QHBoxLayout;
    portRow->addWidget(edMailPort);
    portRow->addWidget(UpDown1);
    mailForm->addRow("&From:", edMailFrom);
    mailForm->addRow(lMailTo, edMailTo);
    mailForm->addRow("SMTP &Host:", edMailHost);
    auto* portLabel = new QLabel("SMTP &Port:", gbMailOptions);
    portLabel->setBuddy(edMailPort);
    mailForm->addRow(portLabel, portRow);
    // The recipient is an installation value.
    lMailTo->hide();
    // Still read by Values and required by CheckGeneral in mail mode, so edMailTo must be filled
    // by code before OK can succeed there.
    edMailTo->hide();
    mailLayout->addWidget(gbMailOptions);
    cbAuthentication = Named(new QCheckBox("Use &authentication", mailPage), "cbAuthentication");
    mailLayout->addWidget(cbAuthentication);
    auto* authBox = Named(new QWidget(mailPage), "gbAuthentication");
    auto* authForm = new QFormLayout(authBox);
    edMailName = NewEdit(authBox, "edMailName");
    edMailPass = NewEdit(authBox, "edMailPass");
    edMailPass2 = NewEdit(authBox, "edMailPass2");
    edMailPass->setEchoMode(QLineEdit::Password);
    edMailPass2->setEchoMode(QLineEdit::Password);
    lMailName = Named(new QLabel("&Name:", authBox), "lMailName");
    lMailPass = Named(new QLabel("Pa&ssword:", authBox), "lMailPass");
    lMailPass2 = Named(new QLabel("&Repeat password:", authBox), "lMailPass2");
    lMailName->setBuddy(edMailName);
    lMailPass->setBuddy(edMailPass);
    lMailPass2->setBuddy(edMailPass2);
    authForm->addRow(lMailName, edMailName);
    authForm->addRow(lMailPass, edMailPass);
    authForm->addRow(lMailPass2, edMailPass2);
    mailLayout->addWidget(authBox);
    mailLayout->addStretch();
    nbSettings->addWidget(mailPage);

    auto* webPage = Named(new QWidget, "Web");
    auto* webLayout = new QVBoxLayout(webPage);
    gbWebOptions = Named(new QGroupBox("Web options", webPage), "gbWebOptions");
    auto* webForm = new QFormLayout(gbWebOptions);
    // Hidden below with its box, yet CheckGeneral needs its text in web mode and WebSslClicked
    // rewrites its scheme.
    edWebHost = NewEdit(gbWebOptions, "edWebHost");
    webForm->addRow("U&RL:", edWebHost);
    gbWebOptions->hide();  // the receiver's address is an installation value
    webLayout->addWidget(gbWebOptions);
    gbInetOptions = Named(new QGroupBox("Internet options", webPage), "gbInetOptions");
    auto* inetLayout = new QVBoxLayout(gbInetOptions);
    inetLayout->addWidget(new QLabel("You can set options of Internet Explorer:", gbInetOptions));
    btnInetOptions = Named(new QPushButton("Internet &options...", gbInetOptions), "btnInetOptions");
    inetLayout->addWidget(btnInetOptions);
    gbInetOptions->hide();  // the system's Internet options have no counterpart here
    webLayout->addWidget(gbInetOptions);
    cbSSL = Named(new QCheckBox("Use SS&L to connect to the remote server", webPage), "cbSSL");
    webLayout->addWidget(cbSSL);
    webLayout->addStretch();
    nbSettings->addWidget(webPage);

    auto* directorPage = Named(new QWidget, "Director");
    auto* directorLayout = new QVBoxLayout(directorPage);
    auto* directorBox = Named(new QGroupBox("Ostrel Tolvane Options", directorPage), "gbDirector");
    auto* directorBoxLayout = new QVBoxLayout(directorBox);
    directorBoxLayout->addWidget(new QLabel("Server name or address", directorBox));
    edtServerName = NewEdit(directorBox, "edtServerName");
    directorBoxLayout->addWidget(edtServerName);
    directorBoxLayout->addWidget(
        new QLabel("Ostrel Tolvane Server destination URL (click to open in browser)", directorBox));
    btnDirectorUrl = Named(new TLinkLabel(QString(), directorBox), "btnDirectorUrl");
    directorBoxLayout->addWidget(btnDirectorUrl);
    cbUseSSl = Named(new QCheckBox("Use SSL to connect this server", directorBox), "cbUseSSl");
    directorBoxLayout->addWidget(cbUseSSl);
    directorLayout->addWidget(directorBox);
    directorLayout->addStretch();
    nbSettings->addWidget(directorPage);

    // Only the page asked for is shown.
    if (FPage == CustomerPage)
        pcSettings->addTab(tsCustomer, "&Customer Info");
    else
        pcSettings->addTab(tsAdjust, "&General");
    (FPage == CustomerPage ? tsAdjust : tsCustomer)->setParent(this);
    (FPage == CustomerPage ? tsAdjust : tsCustomer)->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    bOK = Named(new QPushButton("OK", this), "bOK");
    bOK->setDefault(true);
    bCancel = Named(new QPushButton("Cancel", this), "bCancel");
    buttons->addWidget(bOK);
    buttons->addWidget(bCancel);
    layout->addLayout(buttons);

    connect(bOK, &QPushButton::clicked, this, &TFEZERSettingsConfigurator::OkClicked);
    connect(bCancel, &QPushButton::clicked, this, &QDialog::reject);
    // idClicked and clicked report user clicks, not setChecked, so code that sets a button or box
    // has to call the matching handler itself, as SelectMode and showEvent do.
    connect(FModeGroup, &QButtonGroup::idClicked, this, &TFEZERSettingsConfigurator::ShowModePage);
    connect(cbAuthentication, &QCheckBox::clicked, this, &TFEZERSettingsConfigurator::EnableAuthentication);
    connect(cbSSL, &QCheckBox::clicked, this, &TFEZERSettingsConfigurator::WebSslClicked);
    connect(cbUseSSl, &QCheckBox::clicked, this, &TFEZERSettingsConfigurator::DirectorSslClicked);
    connect(edtServerName, &QLineEdit::textChanged, btnDirectorUrl, &QLabel::setText);
    connect(btnDirectorUrl, &TLinkLabel::clicked, this,
            [this] { QDesktopServices::openUrl(QUrl(btnDirectorUrl->text())); });
    connect(btnSelDir, &QPushButton::clicked, this, &TFEZERSettingsConfigurator::BrowseDirectory);
    connect(UpDown1, &QSpinBox::valueChanged, this,
            [this](int value) { edMailPort->setText(QString::number(value)); });
}

QString TFEZERSettingsConfigurator::ApplyScheme(const QString& address, const QString& scheme)
{
    QString out = address;
    if (scheme == "http")
        out.replace("https", "http");
    else if (scheme == "https" && !out.contains("https"))
        out.replace("http", "https");
    return out;
}

QString TFEZERSettingsConfigurator::SelectedMode() const
{
    const int id = FModeGroup->checkedId();
    return id < 0 ? QString() : QString::fromLatin1(ModeNames[id]);
}

// Checks the button of mode, or the first offered one when mode is unknown or not offered. With
// sendModes 6, "file" has no button, so Mail is selected. If no mode is offered, nothing is
// checked and SelectedMode stays empty.
void TFEZERSettingsConfigurator::SelectMode(const QString& mode)
{
    for (int i = 0; i < 4; ++i)
        if (mode == ModeNames[i] && FModeGroup->button(i)) {
            FModeGroup->button(i)->setChecked(true);
            ShowModePage();
            return;
        }
    if (!FModeButtons.isEmpty())
        FModeButtons.first()->setChecked(true);
    ShowModePage();
}

void TFEZERSettingsConfigurator::SetScheme(const QString& scheme)
{
    FScheme = scheme;
    edtServerName->setText(ApplyScheme(edtServerName->text(), FScheme));
    // textChanged is not emitted when the edit already held this text, so the link is set directly
    // as well.
    btnDirectorUrl->setText(edtServerName->text());
}

// Sets the edit and the spin box behind its arrows together. "2525" goes to both; an empty text or
// one that is no number stays in the edit as given while the spin box gets 25. A number outside 0
// to 65535 is clamped in the spin box only.
void TFEZERSettingsConfigurator::SetMailPort(const QString& text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok);
    // Without the blocker, setValue would run the valueChanged handler and put its own number into
    // the edit first.
    const QSignalBlocker block(UpDown1);
    UpDown1->setValue(ok ? port : 25);
    edMailPort->setText(text);
}

void TFEZERSettingsConfigurator::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    EnableAuthentication();
    if (FPage == CustomerPage) {
        setWindowTitle("Filling customer's data");
        edtCustName->setFocus();
    }
    ShowModePage();
}

// Only enables or disables; the texts stay in the edits, and Values returns them even when
// authentication is off.
void TFEZERSettingsConfigurator::EnableAuthentication()
{
    const bool on = cbAuthentication->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{lMailName, edMailName, lMailPass, edMailPass, lMailPass2,
                                                      edMailPass2})
        w->setEnabled(on);
}

void TFEZERSettingsConfigurator::ShowModePage()
{
    const int id = FModeGroup->checkedId();
    if (id >= 0)
        nbSettings->setCurrentIndex(id);
}

// Carries the state of cbSSL to cbUseSSl, to the scheme of the web address and, through SetScheme,
// to the server address. Setting cbUseSSl with setChecked does not emit clicked, so
// DirectorSslClicked is not called back.
void TFEZERSettingsConfigurator::WebSslClicked()
{
    const bool on = cbSSL->isChecked();
    cbUseSSl->setChecked(on);
    QString host = edWebHost->text();
    const qsizetype sep = host.indexOf("://");
    if (on && !host.toUpper().contains("HTTPS"))
        host = sep >= 0 ? "https://" + host.mid(sep + 3) : "https://" + host;
    else if (!on && host.toUpper().contains("HTTPS") && sep >= 0)
        host = "http://" + host.mid(sep + 3);
    edWebHost->setText(host);
    SetScheme(on ? "https" : "http");
}

void TFEZERSettingsConfigurator::DirectorSslClicked()
{
    // The state goes to cbSSL first, because WebSslClicked reads only that box.
    cbSSL->setChecked(cbUseSSl->isChecked());
    WebSslClicked();
}

void TFEZERSettingsConfigurator::BrowseDirectory()
{
    QFileDialog dialog(this, "Select directory", edErrDir->text());
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (lw::ui::ModalRunner::Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // cleanPath drops a trailing slash, so "/tmp/" gives "/tmp/Error"; the root keeps its slash
    // and needs its own case to avoid "//Error". The folder is only named here, not created.
    const QString chosen = QDir::cleanPath(dialog.selectedFiles().constFirst());
    edErrDir->setText(chosen == "/" ? "/Error" : chosen + "/Error");
}

// The focus is set after the message call has returned, so it ends on the control to correct; a
// null focus leaves it where it is.
void TFEZERSettingsConfigurator::Refuse(const QString& text, QWidget* focus)
{
    lw::ui::MessageBox::Show(QApplication::applicationName(), text, lw::mtInformation, lw::mbOK, std::nullopt, this);
    if (focus)
        focus->setFocus();
}

// Reads the controls as they are, hidden and disabled ones included, without trimming or checking;
// that is left to CheckGeneral.
TErrorReportSettings TFEZERSettingsConfigurator::Values() const
{
    TErrorReportSettings s;
    s.Mode = SelectedMode();
    s.ErrorDir = edErrDir->text();
    s.MailFrom = edMailFrom->text();
    s.MailTo = edMailTo->text();
    s.MailHost = edMailHost->text();
    s.MailPort = edMailPort->text();
    s.Authentication = cbAuthentication->isChecked();
    s.MailName = edMailName->text();
    s.MailPass = edMailPass->text();
    s.MailPass2 = edMailPass2->text();
    s.WebHost = edWebHost->text();
    return s;
}

// The customer's e-mail and the mail sender are kept as one value on two pages, so the page in use
// overwrites the other's edit. Only the General page is checked; a refusal returns before accept
// and keeps the dialog open with its entries, apart from passwords to be cleared.
void TFEZERSettingsConfigurator::OkClicked()
{
    if (FPage == CustomerPage) {
        edMailFrom->setText(edtCustMail->text());
    } else {
        edtCustMail->setText(edMailFrom->text());
        if (const auto refusal = CheckGeneral(Values())) {
            if (refusal->ClearPasswords) {
                edMailPass->clear();
                edMailPass2->clear();
            }
            // The Focus text must equal an objectName given in the constructor; findChild returns
            // null for an unknown one, and Refuse then moves no focus.
            Refuse(refusal->Text, refusal->Focus ? findChild<QWidget*>(QLatin1String(refusal->Focus)) : nullptr);
            return;
        }
    }
    accept();
}
