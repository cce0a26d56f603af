#pragma once

#include "errorreport/reporter/EZErrorReporter.h"

class TEZERCommunicator;

// The program's error reporter: its dialogs, report and defaults.
class TEZOstrelErrorReporter : public TEZErrorReporter {
public:
    // Installation values: where reports go and the privacy page, until the
    // installation sets them.
    static inline const QString DefaultMailTo = QStringLiteral("errors@brindlecote.example");
    static inline const QString DefaultWebHost =
        QStringLiteral("https://errors.brindlecote.example/OstrelDirector/receiver.asp");
    static inline const QString DefaultPrivacyPolicyUrl = QStringLiteral("http://www.brindlecote.example/Privacy.aspx");

    TEZOstrelErrorReporter(const QString& applicationName, const QString& versionText,
                           const QString& licenceNumber, std::unique_ptr<TEZERSettingsStorage> storage);
    ~TEZOstrelErrorReporter() override;

    void WriteDefaults() override;
    void HandleException(const std::exception& e) override;
    // Offers each crash record an earlier run left in folder as a report, as an
    // exception would be; a record goes once it was sent or dismissed.
    void OfferCrashRecords(const QString& folder);
    QString BuildReport() override;
    bool ShowReportDialog() override;
    bool ShowSettingsDialog() override;
    bool ConfirmPrivacy() override;

    // The sender for a "Mode"; nullptr for an unknown one.
    std::unique_ptr<TEZERCommunicator> CreateSender(const QString& mode) const;
    // The box text for a sender's result.
    static QString ResultText(int result);

private:
    // Asks the user about error and sends the report they agree to.
    void Report(std::unique_ptr<TEZError> error);
};
