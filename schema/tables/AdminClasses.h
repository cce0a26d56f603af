#pragma once

#include "schema/tables/ClassMetadata.h"

namespace lw::db {
class Connection;
}

namespace lw::schema {

// The fiscal years and periods of a company and the packages of classes that the
// advanced search offers (AdminClasses.cpp).
QVector<ClassSpec> AdminClasses();
// The demo's class package "Ledgerwick": the classes a bookkeeper looks for.
void AddSearchPackageDemoData(db::Connection& connection);

}  // namespace lw::schema
