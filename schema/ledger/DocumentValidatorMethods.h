#pragma once

#include "schema/tables/DbForward.h"

#include <QString>
#include <QVector>

namespace lw::schema {

// A parameter of a stored class method: the name callers pick it by, the
// procedure's parameter, and the object's field that supplies it (empty: the caller does).
struct MethodParamSpec {
    QString Name;
    QString DbName;
    QString ObjectField;
};

// Adds a stored class method to the metadata of a class; nothing when the class is
// missing or already has a method of that name (so a class added later gets its
// methods when this runs again).
void AddClassMethod(db::Connection& connection, const QString& className, const QString& methodName,
                    const QString& procName, const QVector<MethodParamSpec>& params);

struct ClassMethodSpec {
    QString ClassName;
    QString Name;
    QString Procedure;
    QVector<MethodParamSpec> Params;
};
void AddClassMethods(db::Connection& connection, const QVector<ClassMethodSpec>& methods);

// The stored class methods the document validators call ("NumberIsUnique",
// "GetOpenBalance", "GetQtyOnHand", "ValidItemQty"), on the given classes.
struct DocumentValidatorClasses {
    QString Document = QStringLiteral("CDEDocument");
    QString Customer = QStringLiteral("CDECustomer");
    QString BranchInventoryItem = QStringLiteral("CDEBranchInventoryItem");
    // "ValidItemQty" of each document made from another one, by document class.
    QString Invoice = QStringLiteral("CDEInvoice");
    QString Receipt = QStringLiteral("CDEPOReceipt");
    QString ReturnPO = QStringLiteral("CDEReturnPO");
    QString ReturnPOReceipt = QStringLiteral("CDEReturnPOReceipt");
    QString ReturnSO = QStringLiteral("CDEReturnSO");
    QString CreditMemo = QStringLiteral("CDECreditMemo");
};
void AddDocumentValidatorMethods(db::Connection& connection,
                                 const DocumentValidatorClasses& classes = DocumentValidatorClasses());
void RegisterDocumentValidatorProcedures(db::ProcCatalog& catalog);

}  // namespace lw::schema
