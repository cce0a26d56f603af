#pragma once

#include "platform/core/Exception.h"

#include <QString>
#include <QVector>

namespace lw::db {

// One entry of a connection's error list, as a server reports it.
struct ErrorInfo {
    int NativeError = 0;
    QString SqlState;
    QString Source;
    QString Description;
    int HelpContext = 0;
};

// Native error numbers the layer and the embedded server use where a server has a known one.
namespace NativeErrors {
constexpr int LayerError = 0;              // raised by the layer itself (no server involved)
constexpr int RaisedByProcedure = 50000;   // a procedure's own error
constexpr int ProcedureNotFound = 2812;
constexpr int ParameterNotSupplied = 201;
constexpr int NotAParameter = 8145;
constexpr int LoginFailed = 18456;
constexpr int CannotOpenDatabase = 4060;
constexpr int QueryTimeout = -2;
constexpr int Truncation = 8152;            // a text longer than its column
}

// The data layer's error: a failing statement, procedure, log-in or parameter binding.
// Message() is the description of the first entry.
class DatabaseError : public Exception {
public:
    explicit DatabaseError(const QString& description, int nativeError = NativeErrors::LayerError,
                           const QString& sqlState = QStringLiteral("HY000"),
                           const QString& source = QStringLiteral("Ledgerwick data access"));
    explicit DatabaseError(QVector<ErrorInfo> errors);

    const QVector<ErrorInfo>& Errors() const { return FErrors; }
    int NativeError() const { return FErrors.first().NativeError; }
    const QString& SqlState() const { return FErrors.first().SqlState; }
    const QString& Source() const { return FErrors.first().Source; }
    const QString& Description() const { return FErrors.first().Description; }
    int HelpContext() const { return FErrors.first().HelpContext; }

    QString ClassName() const override { return QStringLiteral("EDatabaseError"); }

private:
    QVector<ErrorInfo> FErrors;
};

// What a server answers when a sum or conversion leaves the money range.
inline constexpr char MoneyOverflowText[] = "Arithmetic overflow error converting expression to data type money.";

// True for that error only: a busy server, a timeout or a lost connection is not an overflow.
inline bool IsMoneyOverflow(const DatabaseError& error)
{
    return error.Description() == QLatin1String(MoneyOverflowText);
}

}  // namespace lw::db
