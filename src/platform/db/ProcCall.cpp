/*
 * Carries a call of a catalogue procedure from lookup to results. The definition is found, the
 * caller's parameters are bound into one value per declared parameter, and after the run the
 * outputs are copied back from the ProcContext. BoundCall::CallerOf links binding and copying: it
 * holds indexes into the caller's list, so that list must keep its order and size in between.
 */
#include "platform/db/ProcCall.h"

#include "platform/db/TypeConvert.h"

#include <exception>

namespace lw::db {

const ProcDef& FindCatalogProc(const ProcCatalog* catalog, const QString& name, BackendKind kind, const QString& source)
{
    const ProcDef* def = catalog ? catalog->Find(name) : nullptr;
    // A missing catalogue ends in the same error as an unknown name.
    if (!def)
        throw DatabaseError(QStringLiteral("Could not find stored procedure '%1'.").arg(name), NativeErrors::ProcedureNotFound,
                            QStringLiteral("42000"), source);
    if (!def->RunsOn(kind))
        throw DatabaseError(QStringLiteral("Procedure %1 does not run on %2.").arg(def->Name, BackendName(kind)),
                            NativeErrors::RaisedByProcedure, QStringLiteral("0A000"), def->Name);
    return *def;
}

QVector<ParamDef> DescribeCatalogProc(const ProcDef& def)
{
    QVector<ParamDef> params;
    params.reserve(def.Params.size() + 1);
    ParamDef ret;
    ret.Name = QStringLiteral("@RETURN_VALUE");
    ret.Type = FieldType::Integer;
    ret.Direction = ParamDirection::ReturnValue;
    // The return value takes index 0, so def.Params[0] lands at index 1 of the description.
    params.append(ret);
    params += def.Params;
    return params;
}

BoundCall BindCall(const ProcDef& def, const QVector<Parameter>& params, const QString& source)
{
    // Declared names carry "@", so a name given without it is compared from the second character:
    // "Id" matches "@ID".
    auto sameName = [](const QString& declared, const QString& given) {
        return given.startsWith(QLatin1Char('@')) ? declared.compare(given, Qt::CaseInsensitive) == 0
                                                  : QStringView(declared).mid(1).compare(given, Qt::CaseInsensitive) == 0;
    };
    BoundCall call;
    call.CallerOf.fill(-1, def.Params.size());
    for (int k = 0; k < params.size(); ++k) {
        const Parameter& p = params[k];
        // The return value is not among def.Params and would be refused below as unknown;
        // TakeCallResults fills it by its direction.
        if (p.Direction == ParamDirection::ReturnValue)
            continue;
        int found = -1;
        for (int i = 0; i < def.Params.size() && found < 0; ++i)
            if (sameName(def.Params[i].Name, p.Name))
                found = i;
        if (found < 0)
            throw DatabaseError(QStringLiteral("%1 is not a parameter for procedure %2.").arg(p.Name, def.Name),
                                NativeErrors::NotAParameter, QStringLiteral("42000"), source);
        // If the caller gives a name twice, the later one is bound.
        call.CallerOf[found] = k;
    }
    call.Args.resize(def.Params.size());
    for (int i = 0; i < def.Params.size(); ++i) {
        const ParamDef& d = def.Params[i];
        const Parameter* p = call.CallerOf[i] >= 0 ? &params[call.CallerOf[i]] : nullptr;
        if (d.Direction == ParamDirection::Output || (p && p->Direction == ParamDirection::Output)) {
            call.Args[i] = Variant::Null();   // an output-only parameter sends no value
            continue;
        }
        const Variant value = p ? p->Value : Variant();
        // Only Unassigned falls back to the default; an explicit Null counts as supplied and goes
        // on to the conversion.
        if (value.IsUnassigned()) {
            if (!d.HasDefault)
                throw DatabaseError(QStringLiteral("Procedure or function '%1' expects parameter '%2', which was not supplied.")
                                        .arg(def.Name, d.Name),
                                    NativeErrors::ParameterNotSupplied, QStringLiteral("42000"), source);
            // A default that is itself Unassigned becomes Null, so "not sent" does not reach the
            // procedure.
            call.Args[i] = d.Default.IsUnassigned() ? Variant::Null() : d.Default;
        } else {
            call.Args[i] = ConvertToFieldType(value, d.Type);
        }
    }
    return call;
}

StatementResult TakeCallResults(const ProcDef& def, ProcContext& context, const QVector<int>& callerOf, QVector<Parameter>& params)
{
    for (int i = 0; i < def.Params.size(); ++i) {
        if (callerOf[i] < 0)
            continue;
        Parameter& p = params[callerOf[i]];
        // The caller's direction decides, not the declared one: a parameter passed as Input keeps
        // its value even when the procedure set it.
        if (p.Direction != ParamDirection::Input)
            p.Value = context.Args()[i];
    }
    for (Parameter& p : params)
        if (p.Direction == ParamDirection::ReturnValue)
            p.Value = context.ReturnValue();
    StatementResult result;
    // Moves the sets out of the context, so they can be taken once.
    result.Sets = std::move(context.ResultSets());
    return result;
}

void RethrowAsProcError(const QString& procName)
{
    try {
        // Throws the error in flight again to sort it by type, which needs an active exception;
        // without one the program terminates. A DatabaseError keeps its own number and state.
        throw;
    } catch (const DatabaseError&) {
        throw;
    } catch (const Exception& e) {
        throw DatabaseError(e.Message(), NativeErrors::RaisedByProcedure, QStringLiteral("42000"), procName);
    } catch (const std::exception& e) {
        throw DatabaseError(QString::fromLocal8Bit(e.what()), NativeErrors::RaisedByProcedure, QStringLiteral("42000"), procName);
    }
}

}  // namespace lw::db
