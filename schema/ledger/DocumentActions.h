#pragma once

#include "schema/tables/DbForward.h"

#include <QString>
#include <QStringList>

namespace lw::schema {

// "de_document_perform_action" ("PerformAction": "Commit" approves and posts,
// "Uncommit" re-opens and voids the entry) and "de_document_check_reopen".
void RegisterDocumentActionProcedures(db::ProcCatalog& catalog);
// Adds "PerformAction" and "CheckReopen" to the common document record's class.
void AddDocumentActionMethods(db::Connection& connection, const QString& documentClass = QStringLiteral("CDEDocument"));

// One "CDEDocType" row per document class.
void AddDocumentTypeDemoData(db::Connection& connection);
// A number generator per document class below the company's "Generators" key.
void AddDocumentGenerators(db::Connection& connection, const QString& companyName);
// Approves the documents of those numbers through "PerformAction"; raises when one is refused.
void ApproveDemoDocuments(db::Connection& connection, const QStringList& numbers);

}  // namespace lw::schema
