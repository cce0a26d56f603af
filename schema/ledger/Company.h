#pragma once

#include "schema/tables/DbForward.h"

#include <QByteArray>

namespace lw::schema {

// The company's stored methods "GenerateDefaults" and "IsCompanyAllowed".
void AddCompanyMethods(db::Connection& connection);
// "de_company_generate_defaults" and "de_company_is_allowed".
void RegisterCompanyProcedures(db::ProcCatalog& catalog);
// The demo companies (the main one and a branch below it): addresses, root items, logo and
// its report entries, generators, default units and the customers' custom fields.
void AddCompanyDemoData(db::Connection& connection);
// The demo logo: a 205 x 65 picture as the bytes of a bitmap file.
QByteArray DemoLogoBitmap();

}  // namespace lw::schema
