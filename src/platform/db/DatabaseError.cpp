/*
 * Builds database errors whose list has at least one entry, which the accessors rely on when they
 * read the first.
 */
#include "platform/db/DatabaseError.h"

namespace lw::db {

namespace {
QVector<ErrorInfo> NonEmpty(QVector<ErrorInfo> errors)
{
    if (errors.isEmpty())
        errors.append(ErrorInfo{0, QStringLiteral("HY000"), QString(), QStringLiteral("Unknown database error"), 0});
    return errors;
}
}  // namespace

DatabaseError::DatabaseError(const QString& description, int nativeError, const QString& sqlState, const QString& source)
    : DatabaseError(QVector<ErrorInfo>{ErrorInfo{nativeError, sqlState, source, description, 0}})
{
}

DatabaseError::DatabaseError(QVector<ErrorInfo> errors)
    : Exception(NonEmpty(errors).first().Description), FErrors(NonEmpty(std::move(errors)))
{
}

}  // namespace lw::db
