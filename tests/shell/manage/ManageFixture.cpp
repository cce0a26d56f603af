#include "ManageFixture.h"

#include "engine/operations/AECheck.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "platform/core/Exception.h"
#include "platform/core/ProgramInfo.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "schema/embedded/EmbeddedSchema.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>

using lw::controls::WindowArgs;

namespace {
// Counts up over all tests of the process, so each SetUp gets its own database name: Manage1, then
// Manage2.
int gDatabaseCounter = 0;
}

void TScriptedRegister::Record(const char* name, const Variant& value)
{
    // Dates are written as readable text, so a whole day is recorded as "DateFrom 02/10/2026";
    // other values use their plain string form.
    Calls << QStringLiteral("%1 %2").arg(QLatin1String(name), value.Type() == VarType::Date ? lw::FormatDateTimeText(value.ToDate()) : value.ToString());
}

void ManageTest::SetUp()
{
    // These flags are static and would carry over from one test to the next without this reset.
    TScriptedDialog::DepositsFlag = false;
    TScriptedDialog::Unapplied = true;
    OpenDatabase({.Demo = true,
                  .InMemory = false,
                  .Server = QStringLiteral("managetest"),
                  .Database = QStringLiteral("Manage%1").arg(++gDatabaseCounter)});
    lw::test::RegisterInstallation(TManage::InstallKey, Db().ServerName(), Db().DatabaseName(), Db().Login());
    lw::SetProgramDir(QStringLiteral(LW_DATA_DIR));

    FManage = std::make_unique<TManage>();
    FManage->SetDriverFactory([catalog = Db().Catalog()] { return lw::test::ProgramDriver(catalog); });
    FManage->SetArguments({Db().Login(), QString::fromLatin1(lw::test::TestPassword)});
    ASSERT_TRUE(FManage->LogIn());
    FNow = lw::DateTimeToSerial(QDateTime(QDate(2026, 3, 14), QTime(15, 9, 26)));
    // The lambda reads FNow at each call, so a test can move the clock by assigning the field.
    FManage->SetNow([this] { return FNow; });
    FMain = std::make_unique<TfrmMain>(FManage.get());
    lw::ui::MainWindowRegistry::SetMainWindow(FMain.get());
    FMain->resize(1000, 700);
    FMain->show();
    lw::ui::Application::SetExceptionHandler([this](const std::exception& e) { FErrors << lw::ExceptionMessage(e); });
    FPreviousOpener = lw::ui::ShellOpen::SetOpener([this](const QUrl& url) { FShellOpened << url; });
}

void ManageTest::TearDown()
{
    lw::ui::ShellOpen::SetOpener(std::move(FPreviousOpener));
    // Windows already freed have left null pointers here, and deleting null does nothing.
    for (const QPointer<QWidget>& window : FMade)
        delete window.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    lw::ui::MainWindowRegistry::SetMainWindow(nullptr);
    // The main window was built with a plain pointer to the manager, so it has to go first.
    FMain.reset();
    FManage.reset();
    FForms.clear();
    FWindows.clear();
    FDocumentFactory.reset();
}

void ManageTest::ScriptForms(const QStringList& classNames)
{
    for (const QString& className : classNames) {
        FForms.push_back(std::make_unique<lw::test::ScopedFormFactory>(className, [this, className](WindowArgs args) -> QWidget* {
            TOpenedWindow opened{className, args.Owner, args.ClassName, args.ID};
            // The check is only borrowed for the call, so its values are copied and no pointer to
            // it is kept.
            if (args.Check) {
                opened.CheckType = args.Check->OperationType();
                opened.CheckID = args.Check->ObjectID();
            }
            opened.Mode = args.Mode;
            opened.ViewOnly = args.ViewOnly;
            opened.HasDestroyer = args.Destroyer != nullptr;
            opened.List1 = args.List1;
            opened.List2 = args.List2;
            opened.Date = args.Date;
            FOpened.push_back(opened);
            auto* dialog = new TScriptedDialog(args.Owner);
            dialog->setObjectName(className);
            // As some windows do: the manager must not free it twice.
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            // This dialog hands over a document through TakeDocument, so it is given one of the
            // class the manager asked for.
            if (className == QLatin1String("TfrmSourceDocuments"))
                dialog->Document = TEzAggregableObject::Create(FManage->DataProvider(), args.ClassName);
            FMade << dialog;
            return dialog;
        }));
    }
}

void ManageTest::ScriptRegister(const QString& className)
{
    FWindows.push_back(std::make_unique<lw::test::ScopedWindowFactory>(className, [this, className](QWidget* owner) -> QWidget* {
        FOpened.push_back({className, owner});
        // The owner is recorded but not used as the parent; placing the window is left to the
        // caller.
        auto* window = new TScriptedRegister(nullptr);
        FMade << window;
        return window;
    }));
}

void ManageTest::ScriptDocuments()
{
    FDocumentFactory = std::make_unique<lw::test::ScopedDocumentFactory>(
        QStringLiteral("TfrmDocumentForm"),
        [this](const QString& className, std::unique_ptr<TEzAggregableObject> object) -> QWidget* {
            TEzAggregableObject* common = object->GetPropertyByName(QStringLiteral("Document"))->GetAsObject();
            // The plain object pointer is valid only as long as the window made below, which owns
            // the document.
            FDocuments.push_back({className, object->GetObjectID(), common->GetPropertyByName(QStringLiteral("BranchID"))->GetValue(),
                                  object.get()});
            // Holds the document as the real window does; no parent: a top-level window.
            auto* window = new QWidget;
            window->setAttribute(Qt::WA_DeleteOnClose);
            // Ownership passes from the unique_ptr to this handler, so the document is deleted
            // together with its window.
            QObject::connect(window, &QObject::destroyed, [document = object.release()] { delete document; });
            window->show();
            FMade << window;
            return window;
        });
}

std::unique_ptr<TEzAggregableObject> ManageTest::Object(const QString& className, const Variant& id)
{
    auto object = TEzAggregableObject::Create(FManage->DataProvider(), className);
    // Only the id is set here; the caller owns the object.
    object->SetObjectID(id);
    return object;
}
