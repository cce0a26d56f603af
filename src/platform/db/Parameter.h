#pragma once

#include "platform/core/Variant.h"
#include "platform/db/RecordSet.h"

#include <QString>
#include <QVector>

namespace lw::db {

enum class ParamDirection { Input, Output, InputOutput, ReturnValue };

// A parameter of a command: a ":Name" of a SQL text (by position) or a
// procedure parameter as the server describes it ("@Name").
// An Unassigned value is "not sent": a procedure's default applies.
struct Parameter {
    QString Name;
    FieldType Type = FieldType::Unknown;
    ParamDirection Direction = ParamDirection::Input;
    int Size = 0;
    Variant Value;
};

// The parameters of a command, found by position or by name without regard to case.
class ParameterList : public QVector<Parameter> {
public:
    Parameter& At(int index);              // raises for an index out of range
    Parameter* Find(const QString& name);  // none when missing
    Parameter& ByName(const QString& name);  // raises "Parameter '%s' not found"
};

// A procedure parameter as declared on the server.
struct ParamDef {
    QString Name;                          // with "@"
    FieldType Type = FieldType::Unknown;   // Unknown: the value passes unchanged (sql_variant)
    ParamDirection Direction = ParamDirection::Input;
    int Size = 0;
    bool HasDefault = false;
    Variant Default;
};

}  // namespace lw::db
