/*
 * Registers the document validators under text names, so that code can ask for one by name without
 * including its header. RegisterDEDocumentValidators has to run before the first such request. A
 * new validator needs its include and a line here.
 */
#include "documents/validators/DEDocumentValidators.h"

#include "documents/validators/BillValidator.h"
#include "documents/validators/CreditMemoValidator.h"
#include "documents/validators/InvoiceValidator.h"
#include "documents/validators/JournalEntryValidator.h"
#include "documents/validators/PurcahseOrderValidator.h"
#include "documents/validators/ReceiptValidator.h"
#include "documents/validators/ReturnPOReceiptValidator.h"
#include "documents/validators/ReturnPOValidator.h"
#include "documents/validators/ReturnSOValidator.h"
#include "documents/validators/SalesOrderValidator.h"

void RegisterDEDocumentValidators()
{
    // The key is a literal spelled exactly like the class, unusual spelling included. Renaming a
    // class does not change its key, and changing a key breaks whoever asks for the old one.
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
