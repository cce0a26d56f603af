/*
 * Registers the document validator classes, each under a string equal to its class name.
 */
#include "documents/DEDocumentValidators.h"

#include "documents/BillValidator.h"
#include "documents/CreditMemoValidator.h"
#include "documents/InvoiceValidator.h"
#include "documents/JournalEntryValidator.h"
#include "documents/PurcahseOrderValidator.h"
#include "documents/ReceiptValidator.h"
#include "documents/ReturnPOReceiptValidator.h"
#include "documents/ReturnPOValidator.h"
#include "documents/ReturnSOValidator.h"
#include "documents/SalesOrderValidator.h"

void RegisterDEDocumentValidators()
{
    // The class and its name are given separately, so the compiler does not notice when they
    // differ: renaming a class leaves the string as it was. The spelling "Purcahse" is shared by
    // the header, the class and the string. A further validator needs both its include and a line
    // here, and none of these names is registered until this function has run.
    RegisterDocumentValidator<TPurcahseOrderValidator>(QStringLiteral("TPurcahseOrderValidator"));
    RegisterDocumentValidator<TInvoiceValidator>(QStringLiteral("TInvoiceValidator"));
    RegisterDocumentValidator<TSalesOrderValidator>(QStringLiteral("TSalesOrderValidator"));
    RegisterDocumentValidator<TReceiptValidator>(QStringLiteral("TReceiptValidator"));
    RegisterDocumentValidator<TReturnPOValidator>(QStringLiteral("TReturnPOValidator"));
    RegisterDocumentValidator<TJournalEntryValidator>(QStringLiteral("TJournalEntryValidator"));
    RegisterDocumentValidator<TReturnPOReceiptValidator>(QStringLiteral("TReturnPOReceiptValidator"));
    RegisterDocumentValidator<TReturnSOValidator>(QStringLiteral("TReturnSOValidator"));
    RegisterDocumentValidator<TCreditMemoValidator>(QStringLiteral("TCreditMemoValidator"));
    RegisterDocumentValidator<TBillValidator>(QStringLiteral("TBillValidator"));
}
