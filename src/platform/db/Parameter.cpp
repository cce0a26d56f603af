/*
 * Finds a command's parameters by position or name; At and ByName raise a DatabaseError where Find
 * answers nullptr, so a caller picks between an error and a test.
 */
#include "platform/db/Parameter.h"

#include "platform/db/DatabaseError.h"

namespace lw::db {

Parameter& ParameterList::At(int index)
{
    if (index < 0 || index >= size())
        throw DatabaseError(QStringLiteral("Parameter index %1 out of range").arg(index));
    return (*this)[index];
}

Parameter* ParameterList::Find(const QString& name)
{
    // With repeated names the first match wins.
    for (Parameter& p : *this)
        if (p.Name.compare(name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

Parameter& ParameterList::ByName(const QString& name)
{
    if (Parameter* p = Find(name))
        return *p;
    throw DatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

}  // namespace lw::db
