#pragma once

#include "errorreport/settings/EZERSettingsStorage.h"
#include "platform/core/ScreenServices.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class TEZError;

// The handler of every exception that reaches the event loop unhandled: it
// asks the user, builds an XML report and sends it with the sender the
// settings choose. While it works the previous handler is installed, so
// exceptions in its own dialogs go there; freeing it puts that handler back.
class TEZErrorReporter {
public:
    virtual ~TEZErrorReporter();
    TEZErrorReporter(const TEZErrorReporter&) = delete;
    TEZErrorReporter& operator=(const TEZErrorReporter&) = delete;

    virtual void SetSendModes(quint8 modes) { FSendModes = modes; }
    virtual void SetShowErrors(bool value) { FShowErrors = value; }
    virtual void WriteDefaults() = 0;
    virtual void HandleException(const std::exception& e) = 0;
    virtual QString BuildReport() = 0;
    virtual bool ShowReportDialog() = 0;
    virtual bool ShowSettingsDialog() = 0;
    virtual bool ConfirmPrivacy() = 0;

    quint8 SendModes() const { return FSendModes; }
    bool ShowErrors() const { return FShowErrors; }
    TEZERSettingsStorage& Storage() { return *FStorage; }
    const QString& ApplicationName() const { return FApplicationName; }
    const QString& VersionText() const { return FVersionText; }
    const QString& LicenceNumber() const { return FLicenceNumber; }
    // The error being handled (nullptr outside the handling).
    TEZError* CurrentError() const { return FCurrentError.get(); }

    // The description of an exception: ours keep their class name as the
    // category, others their demangled type name.
    static std::unique_ptr<TEZError> DescribeException(const std::exception& e);

protected:
    // storage: nullptr makes the default registry storage.
    TEZErrorReporter(const QString& applicationName, const QString& versionText,
                     const QString& licenceNumber, std::unique_ptr<TEZERSettingsStorage> storage);
    // Loads the settings (or writes and saves the defaults) and installs the
    // handler; the most derived constructor calls it, so WriteDefaults is its own.
    void Initialize();
    void InstallHandler();
    void RestorePreviousHandler();

    QString FApplicationName;
    QString FVersionText;
    QString FLicenceNumber;
    quint8 FSendModes = 15;
    bool FShowErrors = false;
    std::unique_ptr<TEZError> FCurrentError;
    std::unique_ptr<TEZERSettingsStorage> FStorage;
    lw::ExceptionHandler FPreviousHandler;
    bool FInstalled = false;
    QPointer<QWidget> FActiveControl;
    bool FCatchingEnabled = true;
    int FSettingsPage = 0;
};
