// The settings section in the registry stand-in and the settings dialog.
#include "ReporterFixture.h"

#include "errorreport/communicators/EZERDirectorCommunicator.h"
#include "errorreport/settings/FEZERSettingsConfigurator.h"
#include "errorreport/dialogs/LinkLabel.h"
#include "platform/core/ProgramInfo.h"
#include "support/core/Assertions.h"
#include "platform/registry/ConfigDir.h"
#include "platform/registry/Registry.h"
#include "platform/registry/SecretStore.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>

#include <sys/stat.h>

using namespace lw::test;
using lw::registry::HKEY_LOCAL_MACHINE;
using lw::registry::Registry;

namespace {

// The reporter's settings have a section of their own below the program's key.
const QString Section = LedgerwickKey + "\\EzErrors";

// The name of the value that ties the section to a program version. Version 1.0 with release 0 and
// build 1 gives "1.0 (Build 0.1)".
QString Marker()
{
    const lw::Version v = lw::ProgramVersion();
    return QString::asprintf("%d.%d (Build %d.%d)", v.Major, v.Minor, v.Release, v.Build);
}

// Reads the registry directly, past the storage class, so that a removed value (nullopt) can be
// told from an empty one. A missing section also gives nullopt.
std::optional<QString> Stored(const QString& name)
{
    Registry registry(HKEY_LOCAL_MACHINE);
    if (!registry.OpenKey(Section, false))
        return std::nullopt;
    return registry.ReadString(name);
}

// A second storage on the same key holds nothing but what was really saved, so it shows what the
// next start would see.
std::unique_ptr<TEZERRegistryStorage> LoadedStorage()
{
    auto storage = TEZERRegistryStorage::CreateOnKey(HKEY_LOCAL_MACHINE, LedgerwickKey);
    EXPECT_TRUE(storage->CheckVersion());
    storage->Load();
    return storage;
}

}  // namespace

TEST_F(ReporterTest, FirstStartWritesTheDefaultsWithTheVersionMarker)
{
    MakeReporter();
    EXPECT_EQ(Stored(Marker()), "1");
    struct Case {
        const char* name;
        std::optional<QString> value;
    };
    // The entries with nullopt have no default and must not be written, not even as empty values.
    for (const Case& c : {Case{"Catch", "on"}, Case{"IncludeDbInfo", "off"}, Case{"SendScreenShots", "off"},
                          Case{"ScreenShotCompression", "70"}, Case{"Mode", "director"}, Case{"MailPort", "25"},
                          Case{"UseSsl", "on"}, Case{"DontAskAgain", "off"}, Case{"Authentication", std::nullopt},
                          Case{"CustomerName", std::nullopt}, Case{"MailPass", std::nullopt}})
        EXPECT_EQ(Stored(c.name), c.value) << c.name;
    // Only the scheme and the path are fixed here; the host between them is left open.
    EXPECT_TRUE(Stored("WebHost")->startsWith("https://"));
    EXPECT_TRUE(Stored("WebHost")->endsWith("/OstrelDirector/receiver.asp"));
    EXPECT_TRUE(Stored("PrivacyPolicyUrl")->endsWith("/Privacy.aspx"));

    // Settings saved before the next start survive it.
    FReporter->Storage().Write("Mode", "file");
    FReporter->Storage().Save();
    // Ends the first reporter before the next is made, so the values below can only come from the
    // registry.
    FReporter.reset();
    MakeReporter();
    EXPECT_EQ(FReporter->Storage().Read("Mode"), "file");
    EXPECT_EQ(FReporter->Storage().Read("Catch"), "on");
}

TEST_F(ReporterTest, SectionOfAnotherVersionIsReplacedByTheDefaults)
{
    Registry registry(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.OpenKey(Section, true));
    // A section with another version's marker and not the current one, as a different version
    // would leave it.
    registry.WriteString("0.9 (Build 0.1)", "1");
    registry.WriteString("Mode", "web");
    registry.WriteString("Stale", "x");

    MakeReporter();

    EXPECT_EQ(Stored("Mode"), "director");
    // The old section is dropped and not merged: a name without a default disappears, along with
    // the old marker.
    EXPECT_EQ(Stored("Stale"), std::nullopt);
    EXPECT_EQ(Stored("0.9 (Build 0.1)"), std::nullopt);
    EXPECT_EQ(Stored(Marker()), "1");
}

TEST_F(ReporterTest, ClearedSettingIsRemovedFromTheSection)
{
    MakeReporter({{"CustomerName", "Ada"}});
    EXPECT_EQ(Stored("CustomerName"), "Ada");
    FReporter->Storage().Write("CustomerName", "");
    FReporter->Storage().Save();

    EXPECT_EQ(Stored("CustomerName"), std::nullopt);
    // To a reader of the storage, a removed setting and an empty one look the same.
    EXPECT_EQ(LoadedStorage()->Read("CustomerName"), "");
}

TEST_F(ReporterTest, MailPasswordLivesInTheOwnerOnlySecretStore)
{
    MakeReporter({{"MailPass", "s3cret"}});
    // The password must not show up among the plain settings, although it is written through the
    // same Write() call as they are.
    EXPECT_EQ(Stored("MailPass"), std::nullopt);
    EXPECT_EQ(LoadedStorage()->Read("MailPass"), "s3cret");
    struct stat info {};
    ASSERT_EQ(::stat((lw::registry::ConfigDir() + "/secrets.json").toLocal8Bit().constData(), &info), 0);
    // The mask drops the file type bits and keeps the permissions, which must be read and write
    // for the owner and nothing for anyone else.
    EXPECT_EQ(info.st_mode & 07777, 0600u);

    // A clear-text password left in the section is still read, and moves at the next save.
    lw::registry::SecretStore().Erase(HKEY_LOCAL_MACHINE, Section, "MailPass");
    Registry registry(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.OpenKey(Section, false));
    registry.WriteString("MailPass", "old-clear");
    auto storage = LoadedStorage();
    EXPECT_EQ(storage->Read("MailPass"), "old-clear");
    storage->Save();
    // The save moves the password: gone from the section and found in the secret store.
    EXPECT_EQ(Stored("MailPass"), std::nullopt);
    EXPECT_EQ(lw::registry::SecretStore().Read(HKEY_LOCAL_MACHINE, Section, "MailPass"), "old-clear");
}

TEST_F(ReporterTest, StorageWithoutAPathRefuses)
{
    // Built without CreateOnKey(), so it has no key to work on, and each of the three operations
    // must raise instead of using some default place.
    TEZERRegistryStorage storage;
    for (const auto& op : {std::function<void()>([&] { storage.CheckVersion(); }),
                           std::function<void()>([&] { storage.Load(); }),
                           std::function<void()>([&] { storage.Save(); })}) {
        lw::test::ExpectRaised([&] { op(); }, "Unknown path to ErrorReporter settings");
    }
}

namespace {

// A reference cast, so a wrong dialog in the queue raises std::bad_cast instead of giving a null
// pointer.
TFEZERSettingsConfigurator& Settings(QDialog& dialog)
{
    return dynamic_cast<TFEZERSettingsConfigurator&>(dialog);
}

}  // namespace

TEST_F(ReporterTest, SettingsDialogEditsTheGeneralPage)
{
    MakeReporter({{"CustomerName", "Ada"}});
    // Runs while ShowSettingsDialog() has the dialog open, so the widgets can be checked and
    // changed as a user would find them.
    Dialogs().Queue([](QDialog& dialog) {
        auto& d = Settings(dialog);
        EXPECT_EQ(d.windowTitle(), "Error Reporter Settings");
        EXPECT_EQ(d.pcSettings->count(), 1);
        EXPECT_EQ(d.pcSettings->widget(0), d.tsAdjust);
        EXPECT_EQ(d.SelectedMode(), "director");
        // isVisibleTo() looks at the widget's own state relative to the dialog, so the answer
        // doesn't depend on the dialog being on screen already.
        EXPECT_FALSE(d.edMailTo->isVisibleTo(&d));
        EXPECT_FALSE(d.btnInetOptions->isVisibleTo(&d));
        EXPECT_EQ(d.FModeButtons.size(), 4);
        d.FModeButtons[1]->click();  // e-Mail
        EXPECT_EQ(d.nbSettings->currentWidget()->objectName(), "Mail");
        d.edMailFrom->setText("clerk@example.com");
        d.edMailHost->setText("smtp.example.com");
        d.SetMailPort("587");
        // The account fields can be filled in once this box is ticked.
        d.cbAuthentication->click();
        EXPECT_TRUE(d.edMailName->isEnabled());
        d.edMailName->setText("clerk");
        d.edMailPass->setText("pw");
        // The password is typed twice, and OK refuses two that differ, as the next test shows.
        d.edMailPass2->setText("pw");
        d.cbScreenshots->click();
        d.bOK->click();
    });

    EXPECT_TRUE(FReporter->ShowSettingsDialog());

    EXPECT_TRUE(BoxTexts().isEmpty());
    // CustomerName was not touched in the dialog and must come through the save unchanged.
    for (const auto& [name, value] :
         QList<QPair<QString, QString>>{{"Mode", "mail"}, {"CustomerMail", "clerk@example.com"},
                                        {"MailHost", "smtp.example.com"}, {"MailPort", "587"},
                                        {"Authentication", "on"}, {"MailName", "clerk"},
                                        {"SendScreenShots", "on"}, {"IncludeDbInfo", "off"}, {"Catch", "on"},
                                        {"CustomerName", "Ada"}})
        EXPECT_EQ(Stored(name), value) << name.toStdString();
    EXPECT_EQ(Stored("MailPass"), std::nullopt);
    EXPECT_EQ(LoadedStorage()->Read("MailPass"), "pw");
}

TEST_F(ReporterTest, SettingsDialogRefusesBadMailParameters)
{
    MakeReporter({{"Mode", "mail"}, {"CustomerMail", "c@example.com"}, {"MailHost", "h"}, {"MailPort", "smtp"}});
    // Goes through three refusals in one dialog. Each is put right before the next OK, which then
    // stops at the next fault: the port, then unequal passwords, then missing sign-in data.
    Dialogs().Queue([this](QDialog& dialog) {
        auto& d = Settings(dialog);
        // A port that is not a number is shown as stored, the up-down at 25.
        EXPECT_EQ(d.edMailPort->text(), "smtp");
        EXPECT_EQ(d.UpDown1->value(), 25);
        d.bOK->click();
        EXPECT_EQ(BoxTexts().value(0), "The SMTP Port value must be a number");
        d.SetMailPort("25");
        d.edMailPass->setText("a");
        d.edMailPass2->setText("b");
        d.bOK->click();
        EXPECT_EQ(BoxTexts().value(1), "The passwords you've entered didn't match");
        // After a mismatch both edits are emptied, which leaves no password for the next step.
        EXPECT_EQ(d.edMailPass->text(), "");
        EXPECT_EQ(d.edMailPass2->text(), "");
        // Signing in is now asked for, but there is neither a mail name nor a password.
        d.cbAuthentication->click();
        d.bOK->click();
        EXPECT_EQ(BoxTexts().value(2), "You should set mail authentication parameters");
        // A refused OK keeps the dialog open, so that the user can correct the input.
        EXPECT_TRUE(d.isVisible());
        d.bCancel->click();
    });

    EXPECT_FALSE(FReporter->ShowSettingsDialog());
    // The port was changed to 25 in the dialog, but Cancel leaves the stored value as it was.
    EXPECT_EQ(Stored("MailPort"), "smtp");
}

TEST_F(ReporterTest, FillInOpensTheCustomerPageOnly)
{
    MakeReporter({{"Mode", "file"}, {"CustomerName", "Ada"}});
    // The answers are used in the order in which dialogs open: the report dialog first, then the
    // settings dialog that its link opens from inside it.
    Dialogs().Queue([](QDialog& dialog) {
        auto& view = dynamic_cast<TFEZERReportUserView&>(dialog);
        // Shown only while no customer data is set.
        EXPECT_FALSE(view.lFillCustomer->isVisibleTo(&view));
        view.lFillCustomer->click();
        // The report is cancelled, yet the customer data must be kept, because OK in the inner
        // dialog has already saved it.
        view.btnCancel->click();
    });
    Dialogs().Queue([](QDialog& dialog) {
        auto& d = Settings(dialog);
        EXPECT_EQ(d.windowTitle(), "Filling customer's data");
        EXPECT_EQ(d.pcSettings->count(), 1);
        EXPECT_EQ(d.pcSettings->widget(0), d.tsCustomer);
        EXPECT_EQ(d.edtCustName->text(), "Ada");
        d.edtCustName->setText("");  // cleared: removed from the section
        d.edtCustMail->setText("ada@example.com");
        d.edtCustPhone->setText("555-0100");
        d.bOK->click();
    });
    OpenWindow([] { throw lw::Exception("x"); });

    Click();

    EXPECT_EQ(Stored("CustomerMail"), "ada@example.com");
    EXPECT_EQ(Stored("CustomerPhone"), "555-0100");
    EXPECT_EQ(Stored("CustomerName"), std::nullopt);
    // Recorded as they close: the settings dialog inside the report dialog.
    EXPECT_EQ(DialogClasses(), (QStringList{"TFEZERSettingsConfigurator", "TFEZERReportUserView"}));
}

TEST_F(ReporterTest, RoutingServerAddressFollowsTheSslBox)
{
    Registry registry(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(registry.OpenKey(TEZERDirectorCommunicator::VorlanKey, true));
    // Written before the dialog opens, as the dialog shows the address it finds there.
    registry.WriteString("WSDLLocation", "http://h/x");
    MakeReporter({{"UseSsl", "off"}, {"WebHost", "http://web/receiver.asp"}});
    Dialogs().Queue([](QDialog& dialog) {
        auto& d = Settings(dialog);
        EXPECT_EQ(d.edtServerName->text(), "http://h/x");
        // One click changes the scheme in the server address, its link and the web address, and
        // ticks the other SSL box as well.
        d.cbUseSSl->click();
        EXPECT_EQ(d.edtServerName->text(), "https://h/x");
        EXPECT_EQ(d.btnDirectorUrl->text(), "https://h/x");
        EXPECT_EQ(d.edWebHost->text(), "https://web/receiver.asp");
        EXPECT_TRUE(d.cbSSL->isChecked());
        d.cbUseSSl->click();
        EXPECT_EQ(d.edtServerName->text(), "http://h/x");
        // The third click leaves the box ticked, so the save must store the https form.
        d.cbUseSSl->click();
        d.bOK->click();
    });

    EXPECT_TRUE(FReporter->ShowSettingsDialog());

    EXPECT_EQ(Stored("UseSsl"), "on");
    // The server address goes back to its own key and not into the reporter's section.
    EXPECT_EQ(registry.ReadString("WSDLLocation"), "https://h/x");
    // An address that already has the scheme stays as it is and doesn't get a second one.
    EXPECT_EQ(TFEZERSettingsConfigurator::ApplyScheme("https://h/x", "https"), "https://h/x");
}
