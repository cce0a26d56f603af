#pragma once

#include "platform/db/Parameter.h"
#include "platform/db/ServerInfo.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <functional>
#include <memory>

namespace lw::db {

class ProcContext;
using ProcFunction = std::function<void(ProcContext&)>;

// A stored procedure: its declared parameters ("@RETURN_VALUE" is implied) and the C++
// function that runs it.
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
    // The back ends it runs on (bits of BackendBit); a server of another kind refuses it.
    BackendSet Backends = AllBackends;

    bool RunsOn(BackendKind kind) const { return (Backends & BackendBit(kind)) != 0; }
};

// Declared-parameter helpers for registrations.
ParamDef InParam(const QString& name, FieldType type);
ParamDef InParam(const QString& name, FieldType type, const Variant& defaultValue);
ParamDef OutParam(const QString& name, FieldType type);
ParamDef InOutParam(const QString& name, FieldType type);
ParamDef InOutParam(const QString& name, FieldType type, const Variant& defaultValue);

// The procedures a server offers, found by name without regard to case.
class ProcCatalog {
public:
    // Names get "@" when given without; a second registration of a name replaces the first.
    ProcDef& Register(const QString& name, QVector<ParamDef> params, ProcFunction run, bool outsideTransaction = false);
    // A procedure that only reads (ProcDef::ReadOnly).
    ProcDef& RegisterReader(const QString& name, QVector<ParamDef> params, ProcFunction run);
    // A whole definition, e.g. a found one with another function.
    ProcDef& Register(ProcDef def);
    const ProcDef* Find(const QString& name) const;   // nullptr when missing
    QStringList Names() const;

private:
    QHash<QString, std::shared_ptr<ProcDef>> FProcs;   // by lower-case name
};

}  // namespace lw::db
