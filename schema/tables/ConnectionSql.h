#pragma once

#include "platform/core/Variant.h"

#include <QString>
#include <QVector>

namespace lw::db {
class Connection;
}

namespace lw::schema {

// Plain SQL on a connection for the schema's own writers; the values bind in order.
void Run(db::Connection& connection, const QString& sql, const QVector<Variant>& values = {});
// The first column of the first row; Null when there is none.
Variant Scalar(db::Connection& connection, const QString& sql, const QVector<Variant>& values = {});

}  // namespace lw::schema
