#pragma once

#include "platform/db/Parameter.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

namespace lw::db::embedded {

class ProcContext;
using ProcFunction = std::function<void(ProcContext&)>;

// A stored procedure of the embedded server: its declared parameters ("@RETURN_VALUE"
// is implied) and the C++ function that runs it.
struct ProcDef {
    QString Name;
    QVector<ParamDef> Params;
    ProcFunction Run;
    // Runs outside the per-call transaction (and refuses while the caller has one
    // open): for work that needs the database free, such as copying it whole.
    bool OutsideTransaction = false;
    // Only reads: its own transaction starts deferred, so it reads the last committed
    // rows instead of waiting for another connection's write to end.
    bool ReadOnly = false;
};

// Declared-parameter helpers for registrations.
ParamDef InParam(const QString& name, FieldType type);
ParamDef InParam(const QString& name, FieldType type, const Variant& defaultValue);
ParamDef OutParam(const QString& name, FieldType type);
ParamDef InOutParam(const QString& name, FieldType type);
ParamDef InOutParam(const QString& name, FieldType type, const Variant& defaultValue);

// The procedures one server offers, found by name without regard to case.
class ProcCatalog {
public:
    // Names get "@" when given without; a second registration of a name replaces the first.
    void Register(const QString& name, QVector<ParamDef> params, ProcFunction run, bool outsideTransaction = false);
    // A procedure that only reads (ProcDef::ReadOnly).
    void RegisterReader(const QString& name, QVector<ParamDef> params, ProcFunction run);
    const ProcDef* Find(const QString& name) const;   // nullptr when missing
    QStringList Names() const;

private:
    QHash<QString, std::shared_ptr<ProcDef>> FProcs;   // by lower-case name
};

}  // namespace lw::db::embedded
