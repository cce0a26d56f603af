#pragma once

// The ledger's custom filter as the database takes it: the condition fragment the
// custom filter dialog writes, read against an allow-list of its column names and
// operators and answered as SQL over "ae_mtl_filter"'s own statement, every literal a
// bound value. The fragment's own text never reaches SQL.

#include "platform/core/Variant.h"

#include <QString>
#include <QVector>
#include <optional>

namespace lw::schema {

class CustomFilterParser {
public:
    // The one refusal, for any text outside the grammar.
    static const char* const InvalidCondition;   // "Custom filter: invalid condition."

    // A condition over the ledger statement's aliases (H the entry, L the line, K the
    // entry's check-register row) and its values, bound in order.
    struct Condition {
        QString Sql;
        QVector<Variant> Values;
    };

    // No condition for an empty or blank fragment. Raises lw::Exception(InvalidCondition)
    // for another column or word, a ";", a comment, an unbalanced quote or parenthesis,
    // nesting deeper or more comparisons than the dialog writes, or a literal that does not convert.
    static std::optional<Condition> Parse(const QString& fragment);
};

}  // namespace lw::schema
