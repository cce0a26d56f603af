/*
 * Keeps the settings storage and swaps the application's exception handler in and out. Initialize
 * prepares the settings and remembers the handler it replaces; RestorePreviousHandler and
 * InstallHandler then switch between the two. DescribeException turns a caught exception into an
 * error object that can outlive it.
 */
#include "errorreport/reporter/EZErrorReporter.h"

#include "errorreport/settings/EZERRegistryStorage.h"
#include "errorreport/reporter/EZError.h"
#include "platform/ui/app/Application.h"

#include <cxxabi.h>
#include <cstdlib>
#include <typeinfo>

TEZErrorReporter::TEZErrorReporter(const QString& applicationName, const QString& versionText,
                                   const QString& licenceNumber, std::unique_ptr<TEZERSettingsStorage> storage)
    : FApplicationName(applicationName), FVersionText(versionText), FLicenceNumber(licenceNumber),
      FStorage(storage ? std::move(storage) : std::make_unique<TEZERRegistryStorage>())
{
}

TEZErrorReporter::~TEZErrorReporter()
{
    RestorePreviousHandler();
}

void TEZErrorReporter::Initialize()
{
    if (FStorage->CheckVersion()) {
        FStorage->Load();
    } else {
        WriteDefaults();
        FStorage->Save();
    }
    FSendModes = 15;
    FShowErrors = false;
    // The handler captures this, so it must not stay installed after the reporter is gone; the
    // destructor takes it out.
    FPreviousHandler = lw::ui::Application::SetExceptionHandler(
        [this](const std::exception& e) { HandleException(e); });
    FInstalled = true;
}

void TEZErrorReporter::InstallHandler()
{
    // The replaced handler is not stored here: FPreviousHandler stays the one found by Initialize.
    lw::ui::Application::SetExceptionHandler([this](const std::exception& e) { HandleException(e); });
    FInstalled = true;
}

void TEZErrorReporter::RestorePreviousHandler()
{
    // A second call changes nothing, so the destructor can call this whatever the current state.
    if (!FInstalled)
        return;
    lw::ui::Application::SetExceptionHandler(FPreviousHandler);
    FInstalled = false;
}

std::unique_ptr<TEZError> TEZErrorReporter::DescribeException(const std::exception& e)
{
    if (auto* error = dynamic_cast<const TEZError*>(&e))
        return std::make_unique<TEZError>(*error);
    QString category;
    if (auto* own = dynamic_cast<const lw::Exception*>(&e)) {
        category = own->ClassName();
    } else {
        int status = 0;
        // Turns a name such as "St13runtime_error" into "std::runtime_error"; if that fails, the
        // raw name is used. The buffer comes from malloc, hence the free below, which accepts
        // null.
        char* name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
        category = QString::fromLatin1(status == 0 && name ? name : typeid(e).name());
        std::free(name);
    }
    return std::make_unique<TEZError>(nullptr, category, lw::ExceptionMessage(e), 0);
}
