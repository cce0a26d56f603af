#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace lw::test {

// Collects the Qt log messages of warning level and above while it lives (and still
// passes them on), so a test can assert that a failure was logged and why.
class CapturedLog {
public:
    CapturedLog();
    ~CapturedLog();
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    const QStringList& Messages() const { return FMessages; }
    QString Text() const { return FMessages.join(QLatin1Char('\n')); }

private:
    static void Handler(QtMsgType type, const QMessageLogContext& context, const QString& message);

    QStringList FMessages;
    QtMessageHandler FPrevious;
    CapturedLog* FOuter;
};

}  // namespace lw::test
