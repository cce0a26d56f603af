// Approving ("Commit") and re-opening ("Uncommit") documents: the class methods
// "PerformAction" and "CheckReopen" of the common document record, the entry a
// posting class writes to the journal on approval, and the demo's document
// types, number generators and approved documents.
#include "schema/ledger/DocumentActions.h"

#include "schema/ledger/DocumentValidatorMethods.h"
#include "codes/LedgerCodes.h"
#include "schema/ledger/LedgerSupport.h"
#include "schema/tables/Schema.h"
#include "schema/tables/ProcedureSupport.h"

#include "platform/core/DateTime.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/StoredProc.h"

#include <cmath>

namespace lw::schema {

namespace {

constexpr int StatusOpen = 1;
constexpr int StatusApproved = 2;

// One line of a document's entry: an account (or the person's own account), a side and an amount.
struct PlannedLine {
    Variant Account;
    bool Debit;
    Currency Amount;
    bool OnPerson;   // carries the person as its subaccount
    Variant Person = Variant::Null();  // the line's own person (journal entries), else the document's
};

struct DocumentRow {
    Variant Id;
    QString ClassName;
    QString Number;
    Variant Date;
    Variant PersonId;
    Variant CompanyId;
    Currency Total;
    int Status = 0;
};

// A MONEY column reads as Currency; a computed value comes back as the stored ten-thousandths.
Currency Money(const Variant& value)
{
    if (value.IsEmptyOrNull())
        return Currency();
    return value.Type() == VarType::Currency ? value.ToCurrency() : Currency::FromRaw(value.ToInt64());
}

std::optional<DocumentRow> FindDocument(ProcContext& ctx, const Variant& id)
{
    if (id.IsEmptyOrNull())
        return std::nullopt;
    const db::ResultTable t = ctx.Query(QStringLiteral("SELECT ID, CLASS_NAME, NUMBER, DOC_DATE, PERSON_ID, COMPANY_ID,"
                                                       " TOTAL_AMOUNT, DOC_STATUS_ID FROM DE_DOCUMENTS WHERE ID = ?"),
                                        {id});
    if (t.Rows.isEmpty())
        return std::nullopt;
    const QVector<Variant>& r = t.Rows.first();
    DocumentRow d;
    d.Id = r[0];
    d.ClassName = r[1].IsEmptyOrNull() ? QString() : r[1].ToString();
    d.Number = r[2].IsEmptyOrNull() ? QString() : r[2].ToString();
    d.Date = r[3];
    d.PersonId = r[4];
    d.CompanyId = r[5];
    d.Total = Money(r[6]);
    d.Status = r[7].IsEmptyOrNull() ? 0 : r[7].ToInt();
    return d;
}

// The company's account of a type: its "DefaultAccount" setting where the codes name
// one for the type, else the company's first account of the type. Raises naming the
// type when the company has none, so the approval writes nothing and says why.
Variant AccountOfType(ProcContext& ctx, const DocumentRow& d, const char* type)
{
    const QString code = QString::fromLatin1(type);
    const auto ofCompany = [&](const Variant& id) {
        return !id.IsEmptyOrNull()
            && ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM CHART_OF_ACCOUNTS WHERE ACCOUNT_ID = ? AND TYPE = ? AND COMPANY_ID = ?"),
                          {id, code, d.CompanyId})
                   .ToInt()
            > 0;
    };
    for (const codes::DefaultAccountRow& row : codes::DefaultAccounts())
        if (code == QLatin1String(row.AccountType))
            if (const Variant id = ledger::DefaultAccount(ctx, d.CompanyId, QLatin1String(row.Label)); ofCompany(id))
                return id;
    const Variant first = ctx.Scalar(QStringLiteral("SELECT MIN(ACCOUNT_ID) FROM CHART_OF_ACCOUNTS WHERE TYPE = ? AND COMPANY_ID = ?"),
                                     {code, d.CompanyId});
    if (first.IsEmptyOrNull()) {
        const Variant name = ctx.Scalar(QStringLiteral("SELECT DESCRIPTION FROM ACCOUNT_TYPE WHERE TYPE = ?"), {code});
        ctx.Raise(QStringLiteral("The document's company has no account of type \"%1\".")
                      .arg(name.IsEmptyOrNull() ? code : name.ToString().trimmed()));
    }
    return first;
}

// The person's own account, else the company's account of the type (receivable or payable).
Variant PersonAccount(ProcContext& ctx, const DocumentRow& d, const char* type)
{
    const Variant own = ctx.Scalar(QStringLiteral("SELECT ACCOUNT_ID FROM AE_PERSONS WHERE ID = ?"), {d.PersonId});
    return own.IsEmptyOrNull() ? AccountOfType(ctx, d, type) : own;
}

// The header row's value of a money column, found by the document's common record.
Currency HeaderMoney(ProcContext& ctx, const char* table, const char* column, const Variant& documentId)
{
    return Money(ctx.Scalar(QStringLiteral("SELECT %1 FROM %2 WHERE DOCUMENT_ID = ?").arg(QLatin1String(column), QLatin1String(table)),
                            {documentId}));
}

// Stock a document moves in or out of a branch inventory item, at a cost.
struct StockMove {
    Variant Branch;
    Variant Uom;
    qint64 Quantity;   // smallest units, as stored (ten-thousandths)
    bool In;
    Currency Cost;
};

// A document line of an item: its amount before tax and its quantity in the item's smallest unit.
struct ItemLine {
    Variant Item;
    Currency Amount;
    qint64 Quantity;   // as stored (ten-thousandths)
};

// The lines of the four item documents with their item, reached through the line each was made from.
const struct {
    const char* ClassName;
    const char* Sql;
} ItemLineQueries[] = {
    {"CDEInvoice", "SELECT s.ITEM_ID, l.AMOUNT, l.QUANTITY * COALESCE(s.SALE_UOM_RATIO, 1) FROM DE_INVOICE_LINES l"
                   " JOIN DE_INVOICES h ON h.ID = l.INVOICE_ID LEFT JOIN DE_SO_LINES s ON s.ID = l.SO_LINE_ITEM_ID"
                   " WHERE h.DOCUMENT_ID = ? ORDER BY l.ID"},
    {"CDECreditMemo", "SELECT s.ITEM_ID, l.AMOUNT, l.QTY * COALESCE(r.RATIO, s.SALE_UOM_RATIO, 1) FROM DE_CREDIT_MEMO_LINES l"
                      " JOIN DE_CREDIT_MEMOS h ON h.ID = l.CREDIT_MEMO_ID LEFT JOIN DE_RETURN_SO_LINES r ON r.ID = l.RETURN_SO_LINE_ITEM_ID"
                      " LEFT JOIN DE_INVOICE_LINES i ON i.ID = r.INVOICE_LINE_ITEM_ID LEFT JOIN DE_SO_LINES s ON s.ID = i.SO_LINE_ITEM_ID"
                      " WHERE h.DOCUMENT_ID = ? ORDER BY l.ID"},
    {"CDEPOReceipt", "SELECT p.ITEM_ID, l.AMOUNT, l.QUANTITY * COALESCE(p.PURCHASE_UOM_RATIO, 1) FROM DE_PO_RECEIPT_LINES l"
                     " JOIN DE_PO_RECEIPTS h ON h.ID = l.RECEIPT_ID LEFT JOIN DE_PO_LINES p ON p.ID = l.PO_LINE_ITEM_ID"
                     " WHERE h.DOCUMENT_ID = ? ORDER BY l.ID"},
    {"CDEReturnPOReceipt",
     "SELECT p.ITEM_ID, l.AMOUNT, l.QUANTITY * COALESCE(r.RATIO, p.PURCHASE_UOM_RATIO, 1) FROM DE_RETURN_PO_RECEIPT_LINES l"
     " JOIN DE_RETURN_PO_RECEIPTS h ON h.ID = l.RETURN_PO_RECEIPT_ID LEFT JOIN DE_RETURN_PO_LINES r ON r.ID = l.RETURN_PO_LINE_ITEM_ID"
     " LEFT JOIN DE_PO_RECEIPT_LINES q ON q.ID = r.PO_RECEIPT_LINE_ITEM_ID LEFT JOIN DE_PO_LINES p ON p.ID = q.PO_LINE_ITEM_ID"
     " WHERE h.DOCUMENT_ID = ? ORDER BY l.ID"},
};

QVector<ItemLine> ItemLinesOf(ProcContext& ctx, const DocumentRow& d)
{
    QVector<ItemLine> lines;
    for (const auto& query : ItemLineQueries)
        if (d.ClassName == QLatin1String(query.ClassName))
            for (const QVector<Variant>& r : ctx.Query(QLatin1String(query.Sql), {d.Id}).Rows)
                lines.append({r[0], Money(r[1]), Money(r[2]).Raw()});
    return lines;
}

// What an item names for the books; Null where it names nothing. Income: a service's own
// account, else its sales data's; purchase: an inventory item's asset account, else its
// purchase data's (a service's expense). Stock: the branch record of an inventory item.
struct ItemAccounts {
    Variant Income, Purchase, Asset, CostOfSales, Branch, Uom;
    Currency UnitCost;
    bool Inventory = false;
};

ItemAccounts AccountsOfItem(ProcContext& ctx, const Variant& item)
{
    ItemAccounts a;
    const db::ResultTable t = ctx.Query(
        QStringLiteral("SELECT COALESCE(S.ACCOUNT_ID, P.SELL_ACCOUNT_ID), P.PURCHASE_ACCOUNT_ID, V.INVENTORY_ASSETS_ACCOUNT_ID,"
                       " P.PURCHASE_COST, V.ID, (SELECT MIN(B.ID) FROM DE_BRANCH_INVENTORY_ITEMS B WHERE B.INVENTORY_ITEM_ID = V.ID),"
                       " M.UOM_ID FROM DE_MEASURABLE_ITEMS M LEFT JOIN DE_INVENTORY_ITEMS V ON V.MEASURABLE_ITEM_ID = M.ID"
                       " LEFT JOIN DE_SERVICE_ITEMS S ON S.MEASURABLE_ITEM_ID = M.ID"
                       " LEFT JOIN DE_PERFORMER_INFOS P ON P.ID = COALESCE(V.PERFORMER_INFO_ID, S.PERFORMER_INFO_ID)"
                       " WHERE M.ITEM_ID = ? ORDER BY M.ID LIMIT 1"),
        {item});
    if (t.Rows.isEmpty())
        return a;
    const QVector<Variant>& r = t.Rows.first();
    const auto account = [&](const Variant& id) { return ledger::AccountExists(ctx, id) ? id : Variant::Null(); };
    a.Inventory = !r[4].IsEmptyOrNull();
    a.Income = account(r[0]);
    a.CostOfSales = account(r[1]);
    a.Asset = account(r[2]);
    a.Purchase = a.Inventory ? a.Asset : a.CostOfSales;
    a.UnitCost = Money(r[3]);
    a.Branch = r[5];
    a.Uom = r[6];
    return a;
}

Variant OrDefault(ProcContext& ctx, const DocumentRow& d, const Variant& own, const char* type)
{
    return own.IsEmptyOrNull() ? AccountOfType(ctx, d, type) : own;
}

// A line of a signed amount on its side: a negative one goes to the other side.
PlannedLine Signed(const Variant& account, bool debit, Currency amount)
{
    return amount < Currency() ? PlannedLine{account, !debit, -amount, false} : PlannedLine{account, debit, amount, false};
}

// The stock an inventory line moves, at the item's purchase cost; none for an item
// without a branch record (nothing on hand to move) or without a cost.
std::optional<StockMove> MoveOf(const ItemAccounts& item, const ItemLine& line, bool in, const Currency& cost)
{
    if (!item.Inventory || item.Branch.IsEmptyOrNull() || line.Quantity <= 0 || cost <= Currency())
        return std::nullopt;
    return StockMove{item.Branch, item.Uom, line.Quantity, in, cost};
}

// A sale (invoice) or its reversal (credit memo): the person's receivable against each
// line's income account (the company's sales account where the item names none) and
// sales tax; an inventory item's cost moves from its asset account to its cost of sales
// (back on a return), and its stock with it.
QVector<PlannedLine> SaleLines(ProcContext& ctx, const DocumentRow& d, const char* table, bool sale, QVector<StockMove>& moves)
{
    const Currency subtotal = HeaderMoney(ctx, table, "SUBTOTAL", d.Id);
    const Currency tax = HeaderMoney(ctx, table, "TAX_AMOUNT", d.Id);
    QVector<PlannedLine> lines = {{PersonAccount(ctx, d, codes::Receivable), sale, d.Total, true}};
    Currency rest = subtotal;
    for (const ItemLine& line : ItemLinesOf(ctx, d)) {
        const ItemAccounts item = AccountsOfItem(ctx, line.Item);
        lines.append(Signed(OrDefault(ctx, d, item.Income, codes::SalesIncome), !sale, line.Amount));
        rest -= line.Amount;
        const double raw = double(line.Quantity) * double(item.UnitCost.Raw()) / 10000.0;
        if (std::fabs(raw) >= 9223372036854775807.0)
            ctx.Raise(QStringLiteral("The cost of a line of the document is outside the money range."));
        const Currency cost = Currency::FromRaw(std::llround(raw));
        if (const std::optional<StockMove> move = MoveOf(item, line, !sale, cost)) {
            lines.append({OrDefault(ctx, d, item.CostOfSales, codes::CostOfGoodsSold), sale, cost, false});
            lines.append({OrDefault(ctx, d, item.Asset, codes::InventoryAsset), !sale, cost, false});
            moves.append(*move);
        }
    }
    // What the lines do not account for (a header without lines, a rounding) stays on sales.
    if (rest != Currency())
        lines.append(Signed(AccountOfType(ctx, d, codes::SalesIncome), !sale, rest));
    lines.append({tax == Currency() ? Variant::Null() : AccountOfType(ctx, d, codes::SalesTaxPayable), !sale, tax, false});
    return lines;
}

// Goods received (each line's inventory asset or purchase account against the person's
// payable) or sent back (the reverse); an inventory item's stock moves at the line's amount.
QVector<PlannedLine> PurchaseLines(ProcContext& ctx, const DocumentRow& d, bool received, QVector<StockMove>& moves)
{
    QVector<PlannedLine> lines = {{PersonAccount(ctx, d, codes::Payable), !received, d.Total, true}};
    Currency rest = d.Total;
    for (const ItemLine& line : ItemLinesOf(ctx, d)) {
        const ItemAccounts item = AccountsOfItem(ctx, line.Item);
        lines.append(Signed(OrDefault(ctx, d, item.Purchase, codes::InventoryAsset), received, line.Amount));
        rest -= line.Amount;
        if (const std::optional<StockMove> move = MoveOf(item, line, received, line.Amount))
            moves.append(*move);
    }
    if (rest != Currency())
        lines.append(Signed(AccountOfType(ctx, d, codes::InventoryAsset), received, rest));
    return lines;
}

QVector<PlannedLine> BillLines(ProcContext& ctx, const DocumentRow& d)
{
    QVector<PlannedLine> lines;
    const db::ResultTable t = ctx.Query(QStringLiteral("SELECT l.ACCOUNT_ID, l.AMOUNT FROM DE_BILL_LINES l"
                                                       " JOIN DE_BILLS b ON b.ID = l.BILL_ID WHERE b.DOCUMENT_ID = ? ORDER BY l.ID"),
                                        {d.Id});
    for (const QVector<Variant>& r : t.Rows)
        lines.append({r[0], true, Money(r[1]), false});
    lines.append({PersonAccount(ctx, d, codes::Payable), false, d.Total, true});
    return lines;
}

QVector<PlannedLine> JournalLines(ProcContext& ctx, const DocumentRow& d)
{
    QVector<PlannedLine> lines;
    const db::ResultTable t = ctx.Query(QStringLiteral("SELECT l.ACCOUNT_ID, l.DEBIT_AMOUNT, l.CREDIT_AMOUNT, l.PERSON_ID"
                                                       " FROM DE_JOURNAL_ENTRY_LINES l"
                                                       " JOIN DE_JOURNAL_ENTRIES j ON j.OPERATION_ID = l.OPERATION_ID"
                                                       " WHERE j.DOCUMENT_ID = ? ORDER BY l.ID"),
                                        {d.Id});
    for (const QVector<Variant>& r : t.Rows) {
        const bool debit = !r[1].IsEmptyOrNull() && Money(r[1]) != Currency();
        // Each line keeps its own person, so the customer's or vendor's balance sees it.
        lines.append({r[0], debit, debit ? Money(r[1]) : Money(r[2]), !r[3].IsEmptyOrNull(), r[3]});
    }
    return lines;
}

struct PostingRule {
    const char* ClassName;
    const char* SourceType;
    const char* OperationType;
    const char* Description;
};

// The classes whose approval writes an entry, with the codes the entry carries.
// A bill document's entry is an operation of type bill, but not of source type "BE",
// which opens the bill window rather than the document.
const PostingRule PostingRules[] = {
    {"CDEInvoice", codes::InvoiceSource, codes::InvoiceOperation, "Invoice"},
    {"CDECreditMemo", codes::CreditMemoSource, codes::SalesReturn, "Credit Memo"},
    {"CDEPOReceipt", codes::ReceiptSource, codes::ReceiptOperation, "Receipt"},
    {"CDEReturnPOReceipt", codes::ReturnReceiptSource, codes::VendorReturnReceipt, "Return PO Receipt"},
    {"CDEBill", codes::BillDocumentSource, codes::BillOperation, "Bill"},
    {"CDEJournalEntry", codes::JournalEntrySource, codes::JournalEntry, "Journal Entry"},
};

const PostingRule* RuleOf(const QString& className)
{
    for (const PostingRule& rule : PostingRules)
        if (className == QLatin1String(rule.ClassName))
            return &rule;
    return nullptr;
}

QVector<PlannedLine> PlanEntry(ProcContext& ctx, const DocumentRow& d, QVector<StockMove>& moves)
{
    if (d.ClassName == QLatin1String("CDEInvoice"))
        return SaleLines(ctx, d, "DE_INVOICES", true, moves);
    if (d.ClassName == QLatin1String("CDECreditMemo"))
        return SaleLines(ctx, d, "DE_CREDIT_MEMOS", false, moves);
    if (d.ClassName == QLatin1String("CDEPOReceipt"))
        return PurchaseLines(ctx, d, true, moves);
    if (d.ClassName == QLatin1String("CDEReturnPOReceipt"))
        return PurchaseLines(ctx, d, false, moves);
    if (d.ClassName == QLatin1String("CDEBill"))
        return BillLines(ctx, d);
    return JournalLines(ctx, d);
}

// Writes the document's balanced entry, posted. A document with nothing to post (a
// zero total) writes none. A line without its account, a negative amount or debits
// that differ from the credits raise with the reason, nothing written.
void PostDocument(ProcContext& ctx, const DocumentRow& d, const PostingRule& rule)
{
    QVector<StockMove> moves;
    QVector<PlannedLine> lines = PlanEntry(ctx, d, moves);
    Currency debits, credits;
    int used = 0;
    for (const PlannedLine& line : lines) {
        if (line.Amount == Currency())
            continue;
        if (line.Amount < Currency())
            ctx.Raise(QStringLiteral("The document has a negative amount."));
        if (!ledger::AccountExists(ctx, line.Account))
            ctx.Raise(QStringLiteral("A line of the document has no account."));
        (line.Debit ? debits : credits) += line.Amount;
        ++used;
    }
    if (used == 0)
        return;
    if (used < 2 || debits != credits)
        ctx.Raise(QStringLiteral("The document's debits and credits differ."));

    const auto personOf = [&](const Variant& id) {
        const QString type = ledger::PersonType(ctx, id);
        return std::pair{type.isEmpty() ? Variant::Null() : id, type.isEmpty() ? Variant::Null() : Variant(type)};
    };
    const auto [documentPerson, documentPersonType] = personOf(d.PersonId);
    // The header names a person when the document has one, else when every person line
    // names the same one.
    Variant headerPerson = documentPerson, headerPersonType = documentPersonType;
    if (headerPerson.IsEmptyOrNull()) {
        QVector<int> named;
        for (const PlannedLine& line : lines)
            if (line.OnPerson && line.Amount != Currency() && !named.contains(line.Person.ToInt()))
                named.append(line.Person.ToInt());
        if (named.size() == 1)
            std::tie(headerPerson, headerPersonType) = personOf(named.first());
    }
    const QString description = QStringLiteral("%1 %2").arg(QLatin1String(rule.Description), d.Number);
    const Variant entry = ledger::InsertEntry(ctx, d.CompanyId, d.Date, description, d.Id, QString::fromLatin1(rule.SourceType),
                                              d.Number, QString::fromLatin1(rule.OperationType), headerPerson, headerPersonType);
    ledger::Log(ctx, entry, QStringLiteral("Insert"), Variant::Null(), description, ctx.ProcName());
    for (const PlannedLine& line : lines) {
        if (line.Amount == Currency())
            continue;
        const auto [person, personType] =
            line.OnPerson ? (line.Person.IsEmptyOrNull() ? std::pair{documentPerson, documentPersonType} : personOf(line.Person))
                          : std::pair{Variant::Null(), Variant::Null()};
        const Variant amount(line.Amount);
        ledger::InsertLine(ctx, entry, line.Account, description, line.Debit ? amount : Variant::Null(),
                           line.Debit ? Variant::Null() : amount, person, personType, Variant::Null());
    }
    // The stock moves with the entry that carries its cost (the journal's trigger moves the quantity).
    for (const StockMove& move : moves)
        ctx.Execute(QStringLiteral("INSERT INTO DE_INVENTORY_CONTROL_JOURNAL (TRANS_DATE, IN_QTY, OUT_QTY, BRANCH_INVENTORY_ITEM_ID,"
                                   " COMPANY_ID, TRANS_UOM_ID, TRANS_RATIO, TOTAL_COST, OPERATION_ID) VALUES (?, %1, %2, ?, ?, ?, 1, ?, ?)")
                        .arg(move.In ? move.Quantity : 0)
                        .arg(move.In ? 0 : move.Quantity),
                    {d.Date, move.Branch, d.CompanyId, move.Uom, Variant(move.Cost), entry});
    ctx.Execute(QStringLiteral("UPDATE AE_GJ_HEADERS SET POSTED_DATE = ? WHERE ID = ?"), {Variant::FromDate(Today()), entry});
    ledger::Log(ctx, entry, QStringLiteral("Post"), Variant::Null(), QStringLiteral("Entry posted"), ctx.ProcName());
}

// Takes the document's entries off the books; true when there is none left live. An
// entry whose reversal is live already nets to nothing and stays as it is.
bool VoidDocumentEntry(ProcContext& ctx, const DocumentRow& d, const PostingRule& rule)
{
    const db::ResultTable live = ctx.Query(QStringLiteral("SELECT ID FROM AE_GJ_HEADERS h WHERE SOURCE_ID = ? AND SOURCE_TYPE = ?"
                                                          " AND REVERSAL_OF IS NULL AND %1 ORDER BY ID")
                                               .arg(ledger::LiveEntrySql(QStringLiteral("h"))),
                                           {d.Id, QString::fromLatin1(rule.SourceType)});
    // Refuse before any write, so a refused re-open leaves every entry as it was.
    for (const QVector<Variant>& r : live.Rows)
        if (ledger::StatusOf(ctx, r[0]) != ledger::StatusNone || ledger::InAdjustment(ctx, r[0]))
            return false;
    for (const QVector<Variant>& r : live.Rows) {
        if (!ledger::VoidEntry(ctx, r[0], Variant::Null(), ctx.ProcName()))
            return false;
        // The stock it moved goes back, under the same (now void) entry.
        ctx.Execute(QStringLiteral("INSERT INTO DE_INVENTORY_CONTROL_JOURNAL (TRANS_DATE, IN_QTY, OUT_QTY, BRANCH_INVENTORY_ITEM_ID,"
                                   " COMPANY_ID, TRANS_UOM_ID, TRANS_RATIO, TOTAL_COST, OPERATION_ID) SELECT TRANS_DATE, OUT_QTY, IN_QTY,"
                                   " BRANCH_INVENTORY_ITEM_ID, COMPANY_ID, TRANS_UOM_ID, TRANS_RATIO, TOTAL_COST, OPERATION_ID"
                                   " FROM DE_INVENTORY_CONTROL_JOURNAL WHERE OPERATION_ID = ? ORDER BY ID"),
                    {r[0]});
    }
    return true;
}

// No approved document was made from this one.
bool CanReopen(ProcContext& ctx, const Variant& documentId)
{
    return ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM DE_DOC_RELATIONS r JOIN DE_DOCUMENTS d ON d.ID = r.DOCUMENT_ID"
                                     " WHERE r.DESTINATION_DOCUMENT_ID = ? AND d.DOC_STATUS_ID = ?"),
                      {documentId, StatusApproved})
               .ToInt()
           == 0;
}

int PerformAction(ProcContext& ctx)
{
    const std::optional<DocumentRow> d = FindDocument(ctx, ctx.Param(QStringLiteral("document_id")));
    const QString action = ctx.IsNull(QStringLiteral("action")) ? QString() : ctx.Param(QStringLiteral("action")).ToString();
    if (!d)
        return 0;
    const PostingRule* rule = RuleOf(d->ClassName);
    if (action == QLatin1String("Commit")) {
        if (d->Status != StatusOpen)
            return 0;
        if (rule)
            PostDocument(ctx, *d, *rule);
        ctx.Execute(QStringLiteral("UPDATE DE_DOCUMENTS SET DOC_STATUS_ID = ? WHERE ID = ?"), {StatusApproved, d->Id});
        return 1;
    }
    if (action == QLatin1String("Uncommit")) {
        if (d->Status != StatusApproved || !CanReopen(ctx, d->Id) || (rule && !VoidDocumentEntry(ctx, *d, *rule)))
            return 0;
        ctx.Execute(QStringLiteral("UPDATE DE_DOCUMENTS SET DOC_STATUS_ID = ? WHERE ID = ?"), {StatusOpen, d->Id});
        return 1;
    }
    return 0;
}

}  // namespace

void RegisterDocumentActionProcedures(db::ProcCatalog& catalog)
{
    // 1 when the action moved the document (and its entry), else 0 with nothing changed.
    catalog.Register(QStringLiteral("de_document_perform_action"),
                     {InParam(QStringLiteral("@document_id"), FieldType::Integer, Variant::Null()),
                      InParam(QStringLiteral("@action"), FieldType::String, Variant::Null())},
                     [](ProcContext& ctx) { ctx.SetReturnValue(PerformAction(ctx)); });
    // 1 when no approved document was made from this one, else 0.
    catalog.Register(QStringLiteral("de_document_check_reopen"),
                     {InParam(QStringLiteral("@document_id"), FieldType::Integer, Variant::Null())},
                     [](ProcContext& ctx) {
                         ctx.SetReturnValue(CanReopen(ctx, ctx.Param(QStringLiteral("document_id"))) ? 1 : 0);
                     });
}

void AddDocumentActionMethods(db::Connection& connection, const QString& documentClass)
{
    const QString id = QStringLiteral("ObjectID");
    AddClassMethod(connection, documentClass, QStringLiteral("PerformAction"), QStringLiteral("de_document_perform_action"),
                   {{QStringLiteral("DocumentID"), QStringLiteral("document_id"), id},
                    {QStringLiteral("Action"), QStringLiteral("action"), QString()}});
    AddClassMethod(connection, documentClass, QStringLiteral("CheckReopen"), QStringLiteral("de_document_check_reopen"),
                   {{QStringLiteral("DocumentID"), QStringLiteral("document_id"), id}});
}

namespace {

struct DemoDocType {
    const char* ClassName;
    const char* Prefix;
    bool AutoCommit;
    bool AllowUncommit;
    bool Independent;
    const char* DocName;
    const char* PersonClassName;
};

// Documents made from a source (Independent 0) are those whose checks need one.
const DemoDocType DemoDocTypes[] = {
    {"CDEPO", "PO", false, true, true, "Purchase Order", "CDEVendor"},
    {"CDESO", "SO", false, true, true, "Sales Order", "CDECustomer"},
    {"CDEInvoice", "INV", false, true, false, "Invoice", "CDECustomer"},
    {"CDEPOReceipt", "RC", false, false, false, "PO Receipt", "CDEVendor"},
    {"CDEJournalEntry", "JE", true, false, true, "Journal Entry", ""},
    {"CDEReturnPO", "RP", false, false, false, "Return PO", "CDEVendor"},
    {"CDEReturnPOReceipt", "RR", false, false, false, "Return PO Receipt", "CDEVendor"},
    {"CDEReturnSO", "RS", false, false, false, "Return SO", "CDECustomer"},
    {"CDEBill", "BL", false, true, true, "Bill", "CDEVendor"},
    {"CDECreditMemo", "CM", false, false, false, "Credit Memo", "CDECustomer"},
};

}  // namespace

void AddDocumentTypeDemoData(db::Connection& connection)
{
    db::Command command(connection);
    for (const DemoDocType& t : DemoDocTypes) {
        command.SetCommandText(QStringLiteral("INSERT INTO DE_DOC_TYPES (DOC_CLASS_NAME, AUTO_COMMIT, ALLOW_UNCOMMIT, INDEPENDENT,"
                                              " DOC_NAME, PERSON_CLASS_NAME) VALUES (:Class, :Auto, :Allow, :Independent, :Name, :Person)"));
        command.Params(0).Value = QString::fromLatin1(t.ClassName);
        command.Params(1).Value = t.AutoCommit;
        command.Params(2).Value = t.AllowUncommit;
        command.Params(3).Value = t.Independent;
        command.Params(4).Value = QString::fromLatin1(t.DocName);
        command.Params(5).Value = *t.PersonClassName ? Variant(QString::fromLatin1(t.PersonClassName)) : Variant::Null();
        command.Execute();
    }
    // The kinds made from a source; the ids are those the document builder writes.
    const struct {
        int ID;
        const char* Source;
        const char* Destination;
    } relations[] = {{2, "CDEPO", "CDEPOReceipt"},          {3, "CDESO", "CDEInvoice"},
                     {4, "CDEPOReceipt", "CDEReturnPO"},    {5, "CDEReturnPO", "CDEReturnPOReceipt"},
                     {6, "CDEInvoice", "CDEReturnSO"},      {7, "CDEReturnSO", "CDECreditMemo"}};
    for (const auto& r : relations) {
        command.SetCommandText(QStringLiteral("INSERT INTO DE_DOC_RELATION_TYPES (ID, SRC_DOC_TYPE_ID, DEST_DOC_TYPE_ID)"
                                              " SELECT :ID, s.ID, d.ID FROM DE_DOC_TYPES s, DE_DOC_TYPES d"
                                              " WHERE s.DOC_CLASS_NAME = :Source AND d.DOC_CLASS_NAME = :Destination"));
        command.Params(0).Value = r.ID;
        command.Params(1).Value = QString::fromLatin1(r.Source);
        command.Params(2).Value = QString::fromLatin1(r.Destination);
        command.Execute();
    }
}

void AddDocumentGenerators(db::Connection& connection, const QString& companyName)
{
    for (const DemoDocType& t : DemoDocTypes) {
        const QString className = QString::fromLatin1(t.ClassName);
        // The demo documents hold the numbers up to 1001.
        WriteServerSettings(connection, QStringLiteral("Companies\\%1\\Generators\\%2").arg(companyName, className),
                            {{QStringLiteral("ClassName"), className},
                             {QStringLiteral("Mask"), QStringLiteral("%1-****").arg(QLatin1String(t.Prefix))},
                             {QStringLiteral("Value"), 1002}});
    }
}

void ApproveDemoDocuments(db::Connection& connection, const QStringList& numbers)
{
    for (const QString& number : numbers) {
        db::Command find(connection);
        find.SetCommandText(QStringLiteral("SELECT ID FROM DE_DOCUMENTS WHERE NUMBER = :Number"));
        find.Params(0).Value = number;
        db::RecordSetPtr set = find.Open();
        set->First();
        const Variant id = set->Eof() ? Variant::Null() : set->Fields(0).Value();
        set.reset();
        db::StoredProc perform(connection);
        perform.SetProcedureName(QStringLiteral("de_document_perform_action"));
        perform.Refresh();
        perform.ParamByName(QStringLiteral("@document_id")).Value = id;
        perform.ParamByName(QStringLiteral("@action")).Value = QStringLiteral("Commit");
        perform.ExecProc();
        if (perform.ReturnValue().ToInt() != 1)
            throw db::DatabaseError(QStringLiteral("The demo document %1 was not approved.").arg(number));
    }
}

}  // namespace lw::schema
