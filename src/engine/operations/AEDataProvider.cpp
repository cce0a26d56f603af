/*
 * Runs stored procedures by name over one connection, filling their parameters from a name list
 * and a matching value array. ExecProc reuses one command, so output parameters stay readable
 * there until its next run; OpenProc makes a new command, because the caller reads the result sets
 * afterwards. HandOver ties a set to its command, and NextRecordset follows that tie to fetch the
 * next set. After a call the error control handles and clears the connection's errors, which may
 * raise. The rest builds persons and source items from type codes.
 */
#include "engine/operations/AEDataProvider.h"

#include "codes/LedgerCodes.h"
#include "engine/operations/AEBill.h"
#include "engine/operations/AECheck.h"
#include "engine/operations/AEDPErrorControl.h"
#include "engine/operations/AEPerson.h"
#include "platform/core/Exception.h"
#include "platform/core/ScreenServices.h"
#include "platform/core/Strings.h"
#include "platform/db/Connection.h"
#include "platform/db/StoredProc.h"

namespace {

// The hour-glass for the life of one call, also when it fails.
class TBusyCursor {
public:
    TBusyCursor() { lw::Screen().SetCursor(lw::ScreenServices::crAppStart); }
    ~TBusyCursor() { lw::Screen().SetCursor(lw::ScreenServices::crDefault); }
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

}  // namespace

// A handed-over set and the call that still holds the procedure's following result sets.
struct TAEDataProvider::TProcResults {
    std::shared_ptr<lw::db::StoredProc> Proc;
    lw::db::RecordSetPtr Set;
};

TAEDataProvider::TAEDataProvider(lw::db::Connection& connection)
    : FConnection(connection), FOwnCommand(std::make_unique<lw::db::StoredProc>(connection))
{
    // Holds for ExecProc only; OpenProc takes the connection's own timeout.
    FOwnCommand->SetCommandTimeout(ExecTimeout);
    // FConnection is already bound at this point, which matters because the error control's
    // constructor calls Connection() to register itself.
    FErrorControl = std::make_unique<TAEDPErrorControl>(this);
    FErrorControl->CheckErrors();
}

TAEDataProvider::~TAEDataProvider()
{
    // The error control unhooks itself from the connection, which stays.
    FErrorControl.reset();
    FOwnCommand.reset();
}

// Names and values pair up by index. Two names with three values leave the third value unused;
// three names with two values fill two parameters and then raise, before the procedure runs.
void TAEDataProvider::Bind(lw::db::StoredProc& proc, const QString& paramNames, const QVector<Variant>& values,
                           bool forOpen)
{
    const QStringList names = lw::SplitNameList(paramNames);
    proc.Refresh();
    // An input-output parameter is only read back: a caller names it with any placeholder.
    for (int i = 0; i < proc.ParamCount(); ++i) {
        lw::db::Parameter& param = proc.Params(i);
        if (param.Direction == lw::db::ParamDirection::InputOutput)
            param.Direction = lw::db::ParamDirection::Output;
    }
    if (forOpen)
        proc.ClearValues();
    for (int i = 0; i < names.size(); ++i) {
        if (i >= values.size())
            throw lw::EVariantArrayIndexError(QStringLiteral("Variant array index out of bounds"));
        // The lists carry no "@", so it is added here: "ID" is looked up as "@ID".
        proc.ParamByName(QLatin1Char('@') + names[i]).Value = values[i];
    }
    // The company is always the gateway's: to write under another, a caller changes BranchID.
    if (lw::db::Parameter* branch = proc.FindParam(QStringLiteral("@branch_id")))
        branch->Value = Variant(FBranchID);
    if (forOpen) {
        if (lw::db::Parameter* group = proc.FindParam(QStringLiteral("@show_group")))
            group->Value = Variant(FShowGroup ? 1 : 0);
    }
}

void TAEDataProvider::ExecProc(const QString& procName, const QString& paramNames, const QVector<Variant>& values,
                               Variant& result)
{
    FOwnCommand->SetProcedureName(procName);
    Bind(*FOwnCommand, paramNames, values, false);
    {
        // The inner block ends the hour-glass before CheckErrors, which may show a message box.
        TBusyCursor busy;
        FOwnCommand->ExecProc();
    }
    // Read before CheckErrors, so the caller's result is already set if that raises EAbort.
    result = FOwnCommand->ReturnValue();
    FErrorControl->CheckErrors();
}

void TAEDataProvider::OpenProc(lw::db::RecordSetPtr& dataSet, const QString& procName, const QString& paramNames,
                               const QVector<Variant>& values, Variant& result)
{
    // A command of its own lets the caller go on reading this set while later calls run on other
    // command objects.
    auto proc = std::make_shared<lw::db::StoredProc>(FConnection);
    proc->SetCommandTimeout(FConnection.CommandTimeout());
    proc->SetProcedureName(procName);
    Bind(*proc, paramNames, values, true);
    // Opened into a local, so dataSet keeps its old value if Open raises.
    lw::db::RecordSetPtr set;
    {
        TBusyCursor busy;
        set = proc->Open();
    }
    result = proc->ReturnValue();
    // MONEY and DECIMAL columns arrive typed as currency, so they already show with the
    // currency format; there is nothing to switch.
    dataSet = HandOver(std::move(proc), std::move(set));
    FErrorControl->CheckErrors();
}

// The map holds weak pointers and so keeps no set alive. Entries whose callers have let go are
// removed at the next hand-over; erase returns the following iterator, which lets the loop go on.
lw::db::RecordSetPtr TAEDataProvider::HandOver(std::shared_ptr<lw::db::StoredProc> proc, lw::db::RecordSetPtr set)
{
    for (auto it = FHandedSets.begin(); it != FHandedSets.end();)
        it = it->expired() ? FHandedSets.erase(it) : std::next(it);
    auto results = std::make_shared<TProcResults>();
    results->Proc = std::move(proc);
    results->Set = std::move(set);
    FHandedSets.insert(results->Set.get(), results);
    // The caller's pointer keeps the call (and its following result sets) alive with the set.
    return lw::db::RecordSetPtr(results, results->Set.get());
}

lw::db::RecordSetPtr TAEDataProvider::OpenById(const QString& id, const QString& procName)
{
    lw::db::RecordSetPtr set;
    Variant result;
    OpenProc(set, procName, QStringLiteral("ID"), {Variant(id)}, result);
    return set;
}

Variant TAEDataProvider::GetOutputParam(const QString& name) const
{
    return FOwnCommand->ParamByName(QLatin1Char('@') + name).Value;
}

void TAEDataProvider::BeginTrans()
{
    FConnection.BeginTrans();
    FErrorControl->CheckErrors();
}

void TAEDataProvider::CommitTrans()
{
    FConnection.CommitTrans();
    FErrorControl->CheckErrors();
}

void TAEDataProvider::RollbackTrans()
{
    FConnection.RollbackTrans();
    FErrorControl->CheckErrors();
}

bool TAEDataProvider::InTransaction() const
{
    return FConnection.InTransaction();
}

// With a procedure of two sets, the first call gives the second set; a further call with that set
// as source gives an empty one.
void TAEDataProvider::NextRecordset(const lw::db::RecordSet* source, lw::db::RecordSetPtr& target)
{
    const auto found = FHandedSets.constFind(source);
    if (found == FHandedSets.constEnd())
        return;
    // This shared pointer keeps the command alive below, where target.reset() may drop the
    // caller's last hold on it.
    const std::shared_ptr<TProcResults> results = found->lock();
    if (!results || results->Set.get() != source)
        return;
    target.reset();
    lw::db::RecordSetPtr next = results->Proc->NextRecordSet();
    if (!next)
        next = std::make_shared<lw::db::RecordSet>();
    // The same command goes along with the new set, so the new set can serve as source for the
    // next call.
    target = HandOver(results->Proc, std::move(next));
    FErrorControl->CheckErrors();
}

// Gives an empty string when there is no row or no column; the procedure's return value is
// dropped.
QString TAEDataProvider::FirstText(const QString& procName, const QString& paramNames, const QVector<Variant>& values)
{
    lw::db::RecordSetPtr set;
    Variant result;
    OpenProc(set, procName, paramNames, values, result);
    set->First();
    if (set->Eof() || set->FieldCount() == 0)
        return QString();
    return set->Fields(0).AsString();
}

void TAEDataProvider::GetEmployeeName(QString& name)
{
    // The id is sent as null; FLoginID is not passed here.
    name = FirstText(QStringLiteral("ae_se_employee_get_name"), QStringLiteral("id;"), {Variant::Null()});
}

void TAEDataProvider::GetCompanyName(QString& name)
{
    name = FirstText(QStringLiteral("ae_company_get_name"), QString(), {});
}

// Blanks around the code are ignored but case counts: " V " gives a vendor, "v" gives null.
// Callers must test for null, as TAECheck::LoadFromDataSet does.
std::unique_ptr<TAEPerson> TAEDataProvider::CreatePerson(const QString& typeCode)
{
    const QString code = typeCode.trimmed();
    if (code == QLatin1String("E"))
        return std::make_unique<TAEEmployee>(this);
    if (code == QLatin1String("V"))
        return std::make_unique<TAEVendor>(this);
    if (code == QLatin1String("O"))
        return std::make_unique<TAEPayee>(this);
    if (code == QLatin1String("C"))
        return std::make_unique<TAECustomer>(this);
    return nullptr;
}

// Matches the way CreatePerson does, so callers must allow for null here too. A new source kind
// needs its own branch.
std::unique_ptr<TAESourceItem> TAEDataProvider::CreateSourceItem(const QString& typeCode)
{
    const QString code = typeCode.trimmed();
    if (code == QLatin1String(lw::codes::CheckRegisterSource))
        return std::make_unique<TAECheck>(this);
    if (code == QLatin1String(lw::codes::InvoiceSource))
        return std::make_unique<TAEInvoice>(this);
    if (code == QLatin1String(lw::codes::ReceiptSource))
        return std::make_unique<TAEReceipt>(this);
    if (code == QLatin1String(lw::codes::BillSource))
        return std::make_unique<TAEBill>(this);
    return nullptr;
}
