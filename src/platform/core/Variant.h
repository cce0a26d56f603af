#pragma once

#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"

#include <QString>
#include <QVector>
#include <cstdint>
#include <memory>
#include <variant>

namespace lw {

// Polymorphic base for objects a Variant may point at (not owned by the Variant).
class VariantObject {
public:
    virtual ~VariantObject() = default;
};

enum class VarType { Unassigned, Null, Boolean, Byte, Int32, Int64, Double, Currency, Date, String, Array, Object };

// The name a conversion error uses for a type: "Empty", "Integer", "String", ...
QString VarTypeName(VarType type);

// The dynamically typed value of the system, following the original
// platform's variant rules (see VariantTest for the table of rules).
//
// Choices where the rules leave room:
// - Boolean takes part in arithmetic and numeric comparison as -1 (True) / 0.
// - Unassigned takes the other operand's type as its zero value ("" or 0);
//   Unassigned op Unassigned stays Unassigned.
// - "/" gives Double, except that any Currency operand keeps the result in
//   Currency (rounded half to even at four decimals), as the original does.
class Variant {
public:
    Variant();                                  // Unassigned: never set, "not sent"
    Variant(bool v);
    Variant(int v);
    Variant(int64_t v);
    Variant(long long v);                       // qint64 / sqlite3_int64 on LP64
    Variant(double v);
    Variant(Currency v);
    Variant(const QString& v);
    Variant(QString&& v);
    Variant(const char* v);
    Variant(const QVector<Variant>& items);     // array, lower bound 0
    static Variant Null();
    static Variant FromByte(uint8_t v);
    static Variant FromDate(TDateTime serial);
    static Variant FromObject(VariantObject* object);

    // Inline: record sets test the type of every value they sort, filter and read.
    VarType Type() const noexcept { return static_cast<VarType>(FData.index()); }
    bool IsUnassigned() const noexcept { return Type() == VarType::Unassigned; }
    bool IsNull() const noexcept { return Type() == VarType::Null; }
    bool IsEmptyOrNull() const { return IsUnassigned() || IsNull(); }
    bool IsNumeric() const;                     // Byte, Int32, Int64, Double, Currency
    bool IsArray() const { return Type() == VarType::Array; }

    // Conversions raise EConvertError / EVariantError / EOverflow like the original.
    bool ToBool() const;
    int ToInt() const;                          // half to even; EOverflow out of range
    int64_t ToInt64() const;
    double ToDouble() const;
    Currency ToCurrency() const;
    TDateTime ToDate() const;
    QString ToString() const;                   // Null -> "" ; Boolean -> "True"/"False"
    // The stored text without a copy; nullptr unless the type is String.
    const QString* StringPtr() const noexcept { return std::get_if<QString>(&FData); }
    VariantObject* ToObject() const;

    // Arrays
    int ArrayLength() const;
    const Variant& At(int index) const;         // EVariantArrayIndexError out of bounds
    void SetAt(int index, const Variant& value);
    const QVector<Variant>& Items() const;

    // Arithmetic: Null propagates; date + number adds days; string + string concatenates.
    Variant operator+(const Variant& o) const;
    Variant operator-(const Variant& o) const;
    Variant operator*(const Variant& o) const;
    Variant operator/(const Variant& o) const;
    Variant IntDiv(const Variant& o) const;     // truncates toward zero
    Variant Mod(const Variant& o) const;        // truncates toward zero
    Variant operator-() const;
    Variant Not() const;                        // logical for Boolean, bitwise for integers
    Variant And(const Variant& o) const;
    Variant Or(const Variant& o) const;

    // Comparison by the original's coercion; Null compares only with Null.
    // Returns -1, 0, 1; raises EVariantError for incomparable types.
    int Compare(const Variant& o) const;
    bool Equals(const Variant& o) const;        // false (not raise) for incomparable types; Null == Null
    bool operator==(const Variant& o) const { return Equals(o); }
    bool operator!=(const Variant& o) const { return !Equals(o); }

    // Debug text, e.g. "Int32(5)", "Null".
    QString DebugText() const;

private:
    struct NullValue { bool operator==(const NullValue&) const = default; };
    struct DateValue { TDateTime Serial; };
    using SharedItems = std::shared_ptr<QVector<Variant>>;
    // The alternatives follow VarType's order, so index() is the type.
    // Scalars live inline; strings and arrays are shared (arrays copy on write).
    using Data = std::variant<std::monostate, NullValue, bool, uint8_t, int32_t, int64_t, double,
                              Currency, DateValue, QString, SharedItems, VariantObject*>;
    Data FData;
};

}  // namespace lw

using lw::Variant;
using lw::VarType;
