/*
 * Converts a value by switching on the target field type. ConvertToFieldType is the guarded way
 * in: it lets empty values through, calls ConvertValue and turns general conversion errors into a
 * DatabaseError.
 */
#include "platform/db/TypeConvert.h"

#include "platform/db/DatabaseError.h"

namespace lw::db {

Variant ConvertValue(const Variant& value, FieldType type)
{
    switch (type) {
    case FieldType::Boolean: return Variant(value.ToBool());
    case FieldType::Byte: {
        // The range is checked on the wide integer before narrowing; a plain cast to uint8_t would
        // turn 300 into 44.
        const int64_t v = value.ToInt64();
        if (v < 0 || v > 255)
            throw DatabaseError(QStringLiteral("Arithmetic overflow error converting %1 to data type tinyint.").arg(v));
        return Variant::FromByte(uint8_t(v));
    }
    case FieldType::SmallInt:
    case FieldType::Integer: return Variant(value.ToInt());
    case FieldType::BigInt: return Variant(value.ToInt64());
    case FieldType::Double: return Variant(value.ToDouble());
    case FieldType::Currency: return Variant(value.ToCurrency());
    // Passes through Currency first, so the resulting double has no more precision than Currency
    // keeps.
    case FieldType::Decimal: return Variant(value.ToCurrency().ToDouble());
    case FieldType::DateTime: return Variant::FromDate(value.ToDate());
    case FieldType::String:
    case FieldType::Memo:
    case FieldType::Guid: return Variant(value.ToString());
    case FieldType::Binary:
    case FieldType::Unknown: return value;
    }
    return value;
}

Variant ConvertToFieldType(const Variant& value, FieldType type)
{
    // Returned early because ConvertValue expects a value that is neither Unassigned nor Null.
    if (value.IsEmptyOrNull())
        return value;
    try {
        return ConvertValue(value, type);
    } catch (const DatabaseError&) {
        // Passed on unchanged, so the tinyint overflow keeps its own message.
        throw;
    } catch (const Exception& e) {
        throw DatabaseError(QStringLiteral("Error converting a value to the parameter's type: %1").arg(e.Message()),
                            8114, QStringLiteral("22018"));
    }
}

}  // namespace lw::db
