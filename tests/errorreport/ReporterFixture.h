#pragma once

#include "errorreport/settings/EZERRegistryStorage.h"
#include "errorreport/reporter/EZOstrelErrorReporter.h"
#include "errorreport/dialogs/FEZERReportUserView.h"
#include "errorreport/dialogs/LinkLabel.h"
#include "errorreport/dialogs/fConfirmation.h"
#include "platform/ui/app/IDBInfo.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace lw::test {

inline const QString LedgerwickKey = QStringLiteral("\\SOFTWARE\\Brindlecote, Inc.\\Ledgerwick");

// A window of the program: a button whose handler throws, and a password edit.
class TestWindow : public QWidget {
public:
    explicit TestWindow(const QString& name);
    std::function<void()> OnClick;
    QPushButton* btnBoom;
    QLineEdit* edtPassword;
    QLineEdit* edtName;
};

// A window that describes its objects with a fixed text.
class DumpWindow : public QWidget, public IDBInfo {
public:
    DumpWindow(const QString& name, const QString& dump);
    QString GetDBInfo() override { return FDump; }

private:
    QString FDump;
};

// The entries of a report package, each inflated with zlib; fails the test on damage.
QList<QPair<QString, QByteArray>> PackageEntries(const QByteArray& package);

class ReporterTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The reporter as the program makes it, with these settings saved on top of the defaults.
    TEZOstrelErrorReporter& MakeReporter(const QList<QPair<QString, QString>>& settings = {});
    // Opens a program window whose button throws what the function throws.
    TestWindow& OpenWindow(std::function<void()> thrower, const QString& name = QStringLiteral("frmTest"));
    // Clicks the window's button through the event loop, as a user would.
    void Click();
    // The user sends the report from the report dialog (with these notes).
    void QueueSend(const QString& notes = QString());
    void QueueCancel();
    // The user confirms (or cancels) the confidentiality question.
    void QueueConfirm(bool send = true);
    // The texts of the boxes shown so far.
    QStringList BoxTexts() const;
    QStringList DialogClasses() const;

    static void ClearConfiguration();

    std::unique_ptr<TEZOstrelErrorReporter> FReporter;
    std::unique_ptr<TestWindow> FWindow;
    QTemporaryDir FBugDir;
};

}  // namespace lw::test
