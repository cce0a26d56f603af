/*
 * Stores the procedures a server offers and builds the parameter declarations they are registered
 * with. The other registering methods end in the Register that takes a ProcDef, which completes
 * the parameter names and files the definition under its lower-case name. Find and Names read that
 * same hash.
 */
#include "platform/db/ProcCatalog.h"

#include <algorithm>

namespace lw::db {

namespace {
// The "@" added here matters later: BindCall and ProcContext skip a declared name's first
// character when the given name has none.
ParamDef Make(const QString& name, FieldType type, ParamDirection direction, bool hasDefault, const Variant& value)
{
    ParamDef def;
    def.Name = name.startsWith(QLatin1Char('@')) ? name : QLatin1Char('@') + name;
    def.Type = type;
    def.Direction = direction;
    def.HasDefault = hasDefault;
    def.Default = value;
    return def;
}
}  // namespace

ParamDef InParam(const QString& name, FieldType type) { return Make(name, type, ParamDirection::Input, false, Variant()); }
ParamDef InParam(const QString& name, FieldType type, const Variant& d) { return Make(name, type, ParamDirection::Input, true, d); }
// BindCall sends Null for an output-only parameter before it looks at defaults, so the one set
// here is not needed there.
ParamDef OutParam(const QString& name, FieldType type) { return Make(name, type, ParamDirection::Output, true, Variant::Null()); }
ParamDef InOutParam(const QString& name, FieldType type) { return Make(name, type, ParamDirection::InputOutput, false, Variant()); }
ParamDef InOutParam(const QString& name, FieldType type, const Variant& d) { return Make(name, type, ParamDirection::InputOutput, true, d); }

ProcDef& ProcCatalog::Register(const QString& name, QVector<ParamDef> params, ProcFunction run, bool outsideTransaction)
{
    ProcDef def;
    def.Name = name;
    def.Params = std::move(params);
    def.Run = std::move(run);
    def.OutsideTransaction = outsideTransaction;
    return Register(std::move(def));
}

ProcDef& ProcCatalog::RegisterReader(const QString& name, QVector<ParamDef> params, ProcFunction run)
{
    // The reference leads to the stored definition, so a flag set after registration takes effect
    // in the catalogue.
    ProcDef& def = Register(name, std::move(params), std::move(run));
    def.ReadOnly = true;
    return def;
}

ProcDef& ProcCatalog::Register(ProcDef def)
{
    for (ParamDef& p : def.Params)
        if (!p.Name.startsWith(QLatin1Char('@')))
            p.Name.prepend(QLatin1Char('@'));
    auto made = std::make_shared<ProcDef>(std::move(def));
    // The reference stays good after made is moved and when the hash grows, because the definition
    // lives on the heap. Registering the same name again drops the catalogue's hold on it.
    ProcDef& result = *made;
    FProcs.insert(result.Name.toLower(), std::move(made));
    return result;
}

const ProcDef* ProcCatalog::Find(const QString& name) const
{
    QString key = name.toLower();
    // The key is already lower-case, so "DBO.GetList" is looked up as "getlist".
    if (key.startsWith(QLatin1String("dbo.")))
        key.remove(0, 4);
    const auto it = FProcs.constFind(key);
    return it == FProcs.constEnd() ? nullptr : it->get();
}

QStringList ProcCatalog::Names() const
{
    QStringList names;
    for (const auto& def : FProcs)
        names.append(def->Name);
    // The hash has no useful order, so the names are sorted without regard to case.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

}  // namespace lw::db
