#include "shell/start/StartUp.h"

#include "shell/navigator/ActionContentHandler.h"
#include "shell/navigator/CHMContentHandler.h"
#include "shell/navigator/ContentHandler.h"
#include "shell/navigator/ContentNode.h"
#include "shell/navigator/FPContentHandler.h"
#include "shell/navigator/FolderContentHandler.h"
#include "shell/navigator/FormContentHandler.h"
#include "shell/manage/Manage.h"
#include "shell/lists/ObjectListContentHandler.h"
#include "shell/navigator/ReportContentHandler.h"
#include "shell/navigator/WebContentHandler.h"
#include "shell/main/frmMain.h"
#include "shell/start/frmNotifications.h"

#include "controls/bars/XPMenuItemEx.h"
#include "errorreport/crash/CrashRecord.h"
#include "errorreport/reporter/EZOstrelErrorReporter.h"
#include "controls/combos/fCBUniversalLookup.h"
#include "documents/validators/DEDocumentValidators.h"
#include "documents/elements/DocumentElementClasses.h"
#include "documents/window/frmDocumentForm.h"
#include "masterdata/MasterDataWindows.h"
#include "reports/builders/ReportBuilderRegistry.h"
#include "objmodel/evaluator/DocumentEvaluator.h"
#include "platform/core/Exception.h"
#include "platform/core/ScreenServices.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "transactions/TransactionWindows.h"

#include <QApplication>
#include <QTimer>

// The subsystems' classes, registered once in a fixed order (no self-registering statics).
// Windows come next, one Register<Subsystem>Windows() per library in subsystem order:
// documents, reports, transactions, master data.
void RegisterSubsystems()
{
    RegisterDocumentElementClasses();
    InstallDocumentListEvaluator();
    RegisterDEDocumentValidators();
    RegisterActionBarStyles();
    RegisterControlsWindows();
    RegisterDocumentWindows();
    RegisterReportWindows();
    RegisterTransactionWindows();
    RegisterMasterDataWindows();
    // Navigator pages: the content handlers in their fixed order (the report page's
    // first; each page's handler adds its line), then the tree's node classes.
    RegisterContentHandler<TReportContentHandler>(QStringLiteral("TReportContentHandler"), QStringLiteral("acc"),
                                                  QStringLiteral("rpt"));
    RegisterContentHandler<TFPContentHandler>(QStringLiteral("TFPContentHandler"), QStringLiteral("acc"), QStringLiteral("fp"));
    RegisterContentHandler<TActionContentHandler>(QStringLiteral("TActionContentHandler"), QStringLiteral("acc"),
                                                  QStringLiteral("acn"));
    RegisterContentHandler<TFolderContentHandler>(QStringLiteral("TFolderContentHandler"), QStringLiteral("acc"), QString());
    RegisterContentHandler<TObjectListContentHandler>(QStringLiteral("TObjectListContentHandler"), QStringLiteral("acc"),
                                                      QStringLiteral("lst"));
    RegisterContentHandler<TWebContentHandler>(QStringLiteral("TWebContentHandler"), QStringLiteral("http"), QStringLiteral("@ANY"));
    RegisterContentHandler<TWebContentHandler>(QStringLiteral("TWebContentHandler"), QStringLiteral("file"), QStringLiteral("@ANY"));
    RegisterContentHandler<TCHMContentHandler>(QStringLiteral("TCHMContentHandler"), QStringLiteral("acc"), QStringLiteral("chm"));
    RegisterContentHandler<TFormContentHandler>(QStringLiteral("TFormContentHandler"), QStringLiteral("acc"),
                                                QStringLiteral("frm"));
    RegisterContentNodeClasses();
}

int RunAccounting(int argc, char** argv, std::function<std::shared_ptr<lw::db::Driver>()> driverFactory)
{
    RegisterSubsystems();
    auto manage = std::make_unique<TManage>();
    manage->SetCommandLine(argc, argv);
    manage->SetDriverFactory(std::move(driverFactory));
    manage->RegisterUrlProtocol();
    if (manage->ActivateRunningInstance())
        return 0;
    std::unique_ptr<TfrmMain> main;
    if (manage->LogIn()) {
        manage->RunSelfTest();
        main = std::make_unique<TfrmMain>(manage.get());
        lw::ui::MainWindowRegistry::SetMainWindow(main.get());
        manage->CreateReportManagers();
    }
    int code = 0;
    if (main) {
        // The version check may end the program; the news wait for the user when there are some.
        try {
            TfrmNotifications news;
            news.StartUp();
        } catch (const lw::EAbort&) {
            throw;
        } catch (const std::exception& e) {
            lw::Screen().HandleException(e);
            main.reset();
            code = 1;
        }
    }
    if (main && !manage->CloseRequested()) {
        main->show();
        // What an earlier run's crash left is offered once the main window stands.
        QTimer::singleShot(0, main.get(), [reporter = manage->ErrorReporter()] {
            if (reporter)
                reporter->OfferCrashRecords(lw::errorreport::CrashFolder());
        });
        code = QApplication::exec();
    }
    // Report windows go with the main window, then their managers with the manager.
    main.reset();
    manage.reset();
    ClearContentHandlers();
    return code;
}
