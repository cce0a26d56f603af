#pragma once

#include <QString>
#include <QByteArray>
#include <exception>

namespace lw {

// Base of every error the system raises. The class-name text is what error
// reports and logs show, so subclasses override ClassName().
class Exception : public std::exception {
public:
    explicit Exception(QString message);
    ~Exception() override = default;

    const QString& Message() const { return FMessage; }
    void SetMessage(const QString& message);
    virtual QString ClassName() const { return QStringLiteral("Exception"); }
    const char* what() const noexcept override { return FWhat.constData(); }

private:
    QString FMessage;
    QByteArray FWhat;
};

// Silent exception: ends an action without any message.
class EAbort : public Exception {
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
    QString ClassName() const override { return QStringLiteral("EAbort"); }
};

// Stands for a thrown value that is no std::exception, so handlers still get one.
class EUnknown : public Exception {
public:
    EUnknown() : Exception(QStringLiteral("Unknown exception")) {}
    QString ClassName() const override { return QStringLiteral("Unknown"); }
};

// A value that cannot be converted (names the value), or a Format mismatch.
class EConvertError : public Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EConvertError"); }
};

// A Variant operation on values of types it cannot combine.
class EVariantError : public Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EVariantError"); }
};

// An array index outside the bounds of a Variant array.
class EVariantArrayIndexError : public EVariantError {
public:
    using EVariantError::EVariantError;
    QString ClassName() const override { return QStringLiteral("EVariantArrayIndexError"); }
};

// Integer conversion out of range, or division by zero.
class EOverflow : public Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EOverflow"); }
};

class EZeroDivide : public Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EZeroDivide"); }
};

}  // namespace lw

using lw::Exception;
using lw::EAbort;
using lw::EConvertError;
