/*
 * Runs the object model's SQL texts and stored procedures on one connection and turns class
 * metadata into definitions that row objects point into. LoadMetadata fills the client-side record
 * sets; ClassDefinition reads a class out of them on first ask and keeps the result. Those sets
 * are shared cursors: lookups move their row and reads leave a filter on, so neither lasts across
 * calls. Transactions go straight to the connection, whose listener tells the journal how they
 * ended. ExecProc keeps its command for GetOutputParam, while OpenProc uses one of its own.
 */
#include "objmodel/core/EZDataProvider.h"

#include "objmodel/core/ObjectRepresentator.h"
#include "objmodel/core/ScreenStateManager.h"
#include "platform/core/Exception.h"
#include "platform/core/Strings.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionListener.h"
#include "platform/db/StoredProc.h"

namespace {

bool HasValue(const Variant& v)
{
    return !v.IsUnassigned() && !v.IsNull();
}

QString TextOf(const lw::db::Field& field)
{
    return field.IsNull() ? QString() : field.Value().ToString();
}

// Puts the busy cursor on for the life of one database call.
class TBusyScope {
public:
    explicit TBusyScope(TEZDataProvider* provider) : FProvider(provider) { FProvider->SetBusyCursor(-19); }
    // Runs also when the database call throws, so a failed call does not leave the busy cursor on.
    ~TBusyScope() { FProvider->SetBusyCursor(0); }

private:
    TEZDataProvider* FProvider;
};

// Only the generated INSERT opens a result set (its identity select); it is the
// one text that starts with the keyword.
bool IsInsertText(const QString& sql)
{
    int i = 0;
    while (i < sql.size() && sql[i].isSpace())
        ++i;
    if (sql.mid(i, 6).compare(QLatin1String("INSERT"), Qt::CaseInsensitive) != 0)
        return false;
    // The keyword must end here: "  insert into T" passes, but "INSERTED" and "INSERT_LOG" do not.
    return i + 6 == sql.size() || !(sql[i + 6].isLetterOrNumber() || sql[i + 6] == QLatin1Char('_'));
}

QString QuoteText(const QString& text)
{
    QString quoted = text;
    // Doubling the quotes keeps the text one literal inside a filter: O'Neil becomes 'O''Neil'.
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

}  // namespace

// Rolls the journal back or forward with the connection's transactions, also
// when another provider on the same connection ends them.
class TEZDataProvider::TJournalListener : public lw::db::ConnectionListener {
public:
    explicit TJournalListener(TEZTransactionJournal& journal) : FJournal(journal) {}
    // The journal is given one less than the level the connection reports, so 1 arrives as 0; a
    // rollback does the same.
    void CommitTransComplete(int level) override { FJournal.Committed(level - 1); }
    void RollbackTransComplete(int level) override { FJournal.RolledBack(level - 1); }

private:
    TEZTransactionJournal& FJournal;
};

TEZDataProvider::TEZDataProvider(lw::db::Connection& connection)
    : FScreenStateManager(std::make_unique<TScreenStateManager>(this)),
      FConnection(connection),
      FSharedProc(std::make_unique<lw::db::StoredProc>(connection)),
      FRepresentator(std::make_unique<TObjectRepresentator>()),
      FJournal(std::make_unique<TEZTransactionJournal>())
{
    // The listener keeps a reference to the journal, so the journal has to exist first and be
    // destroyed after it.
    FJournalListener = std::make_unique<TJournalListener>(*FJournal);
    FConnection.AddListener(FJournalListener.get());
}

TEZDataProvider::~TEZDataProvider()
{
    // The connection is not owned and holds a raw pointer to the listener, so it must let go
    // before the listener is destroyed.
    FConnection.RemoveListener(FJournalListener.get());
    CloseAll();
    FClassDefinitions.clear();
    // CloseAll has just moved the live definitions here. Clearing frees them, so no row may use a
    // shared name or definition afterwards.
    FRetiredClassDefinitions.clear();
    FClassesQuery.reset();
    FClassFieldsSet.reset();
    FMethodsQuery.reset();
    FParamsQuery.reset();
    FMasterLinksSet.reset();
    FDetailLinksSet.reset();
    FSharedProc.reset();
    FScreenStateManager.reset();
}

void TEZDataProvider::CloseAll()
{
    // Our record sets hold their rows on the client; closing is dropping them.
    FClassesQuery.reset();
    FMethodsQuery.reset();
    FParamsQuery.reset();
    FMasterLinksSet.reset();
    FDetailLinksSet.reset();
    FClassFieldsSet.reset();
    // Rows bound before point into the definitions: they stay until the provider goes.
    for (const auto& def : std::as_const(FClassDefinitions))
        FRetiredClassDefinitions.push_back(def);
    // The next ClassDefinition call builds a new object, while pointers handed out earlier still
    // lead to the retired one. Each reload of a used class therefore adds to the retired list.
    FClassDefinitions.clear();
    // Nothing is retired here: references obtained from SharedMetadata end with this call.
    FSharedMetadata.clear();
}

lw::db::RecordSetPtr TEZDataProvider::OpenQuery(const QString& sql)
{
    lw::db::Command query(FConnection);
    query.SetCommandText(sql);
    return query.Open();
}

void TEZDataProvider::LoadMetadata()
{
    // Drops the cached definitions together with the old sets, so none built from earlier rows is
    // handed out after a reload.
    CloseAll();
    FClassesQuery = OpenQuery(QStringLiteral("SELECT * FROM AE_BS_CLASSES"));
    FMethodsQuery = OpenQuery(QStringLiteral("SELECT * FROM AE_BS_METHODS"));
    FParamsQuery = OpenQuery(QStringLiteral("SELECT * FROM AE_BS_PARAMS"));
    Variant result;
    OpenProc(FMasterLinksSet, QStringLiteral("ae_bs_GetMasterLinkDefinition"), QString(), {QString()}, result);
    OpenProc(FDetailLinksSet, QStringLiteral("ae_bs_GetDetailLinkDefinition"), QString(), {QString()}, result);
    OpenProc(FClassFieldsSet, QStringLiteral("ae_bs_GetClassFields"), QString(), {QString()}, result);
}

Variant TEZDataProvider::GetClassID(const QString& className)
{
    // Without a loaded cache, before LoadMetadata or after CloseAll, the answer is Null just as
    // for an unknown name.
    if (!FClassesQuery || !FClassesQuery->Locate(QStringLiteral("NAME"), className))
        return Variant::Null();
    return FClassesQuery->FieldByName(QStringLiteral("ID")).Value();
}

// The pointer stays valid until the provider is destroyed, even across CloseAll, but after a
// reload it shows the old metadata. A class that is not found is not remembered, so each ask for
// it searches the cache again.
const TEZClassDefinition* TEZDataProvider::ClassDefinition(const QString& className)
{
    auto it = FClassDefinitions.constFind(className);
    if (it != FClassDefinitions.constEnd())
        return it->get();
    std::shared_ptr<TEZClassDefinition> def = ReadClassDefinition(className);
    if (def)
        FClassDefinitions.insert(className, def);
    return def.get();
}

std::unique_ptr<TEZClassDefinition> TEZDataProvider::ReadClassDefinition(const QString& className)
{
    if (!FClassesQuery || !FClassesQuery->Locate(QStringLiteral("NAME"), className))
        return nullptr;
    auto def = std::make_unique<TEZClassDefinition>();
    lw::db::RecordSet& classes = *FClassesQuery;
    def->ClassName = className;
    def->ClassID = TextOf(classes.FieldByName(QStringLiteral("ID")));
    def->TableName = TextOf(classes.FieldByName(QStringLiteral("DB_NAME")));
    def->Description = TextOf(classes.FieldByName(QStringLiteral("DESCRIPTION")));
    def->ClassType = TextOf(classes.FieldByName(QStringLiteral("TYPE")));
    def->ParentClassID = classes.FieldByName(QStringLiteral("PARENT_CLASS_ID")).Value();
    // This Locate moves the same set to the parent's row, which is why the class's own columns are
    // read above. From here NAME and DB_NAME are the parent's; if no parent row is found, the
    // parent names stay unset.
    if (HasValue(def->ParentClassID) && classes.Locate(QStringLiteral("ID"), def->ParentClassID)) {
        def->ParentClassName = TextOf(classes.FieldByName(QStringLiteral("NAME")));
        def->ParentTableName = classes.FieldByName(QStringLiteral("DB_NAME")).Value();
    }

    lw::db::RecordSet& fields = *FClassFieldsSet;
    fields.SetFilter(QString());
    // An ID of 12 gives "[CLASS_ID]=12". The filter is left on after the loop, so a user of
    // ClassFieldsSet() sees the rows of the class read last.
    fields.SetFilter(QStringLiteral("[CLASS_ID]=") + def->ClassID);
    fields.First();
    // The fields are looked up by name once; the references follow the current row as Next moves
    // it.
    lw::db::Field& system = fields.FieldByName(QStringLiteral("SYSTEM"));
    lw::db::Field& dbName = fields.FieldByName(QStringLiteral("DB_NAME"));
    lw::db::Field& name = fields.FieldByName(QStringLiteral("NAME"));
    lw::db::Field& description = fields.FieldByName(QStringLiteral("DESCRIPTION"));
    lw::db::Field& type = fields.FieldByName(QStringLiteral("TYPE"));
    for (; !fields.Eof(); fields.Next()) {
        TEZFieldDefinition field;
        field.System = system.IsNull() ? false : system.Value().ToBool();
        field.DbName = TextOf(dbName);
        field.Name = TextOf(name);
        field.Description = TextOf(description);
        field.FieldType = TextOf(type);
        def->Fields.append(field);
    }
    ReadLinks(*FMasterLinksSet, className, true, def->MasterLinks);
    ReadLinks(*FDetailLinksSet, className, false, def->DetailLinks);
    return def;
}

// Both link sets are filtered by the master class name, so className is the master side for detail
// links too. The flag only picks the one column, and the member it fills, that differ between the
// sets.
void TEZDataProvider::ReadLinks(lw::db::RecordSet& set, const QString& className, bool master,
                                QVector<TEZLinkDefinition>& links)
{
    set.SetFilter(QString());
    set.SetFilter(QStringLiteral("[MASTER_CLASS_NAME]=") + QuoteText(className));
    set.First();
    lw::db::Field& linkName = set.FieldByName(QStringLiteral("LINK_NAME"));
    lw::db::Field& detailClass = set.FieldByName(QStringLiteral("DETAIL_CLASS_NAME"));
    lw::db::Field& masterField = set.FieldByName(QStringLiteral("MASTER_FIELD_NAME"));
    lw::db::Field& detailField = set.FieldByName(QStringLiteral("DETAIL_FIELD_NAME"));
    lw::db::Field& masterDbName = set.FieldByName(QStringLiteral("MASTER_FIELD_DB_NAME"));
    lw::db::Field& detailDbName = set.FieldByName(QStringLiteral("DETAIL_FIELD_DB_NAME"));
    lw::db::Field& reverse = set.FieldByName(QStringLiteral("REVERSE_LINK_NAME"));
    // A master link fills DetailClassFieldName from this column and a detail link
    // MasterClassFieldName; the other member stays empty.
    lw::db::Field& classField = set.FieldByName(master ? QStringLiteral("DETAIL_CLASS_FIELD_NAME")
                                                       : QStringLiteral("MASTER_CLASS_FIELD_NAME"));
    for (; !set.Eof(); set.Next()) {
        TEZLinkDefinition link;
        link.Name = TextOf(linkName);
        link.DetailClassName = TextOf(detailClass);
        link.MasterFieldName = TextOf(masterField);
        link.DetailFieldName = TextOf(detailField);
        link.MasterFieldDbName = TextOf(masterDbName);
        link.DetailFieldDbName = TextOf(detailDbName);
        link.ReverseLinkName = TextOf(reverse);
        (master ? link.DetailClassFieldName : link.MasterClassFieldName) = TextOf(classField);
        links.append(link);
    }
}

int TEZDataProvider::BeginTrans()
{
    return FConnection.BeginTrans();
}

// The journal is not called here or in RollbackTrans: the listener does it, so a transaction ended
// through another provider takes the same path.
void TEZDataProvider::CommitTrans()
{
    FConnection.CommitTrans();
}

void TEZDataProvider::RollbackTrans()
{
    FConnection.RollbackTrans();
}

bool TEZDataProvider::InTransaction() const
{
    return FConnection.InTransaction();
}

int TEZDataProvider::TransactionLevel() const
{
    return FConnection.TransLevel();
}

void TEZDataProvider::ExecSQL(const QString& sql, const QVector<Variant>& values, Variant& result)
{
    // Set before anything can return, so an empty text, an UPDATE and a DELETE all answer 0.
    result = Variant(0);
    if (sql.isEmpty())
        return;
    TBusyScope busy(this);
    lw::db::Command query(FConnection);
    query.SetCommandText(sql);
    // Values bind by position and the shorter side decides: three parameters with two values bind
    // the first two, and surplus values are ignored.
    const int count = qMin(query.ParamCount(), int(values.size()));
    for (int i = 0; i < count; ++i) {
        lw::db::Parameter& param = query.Params(i);
        if (values[i].Type() == VarType::String)
            param.Size = values[i].ToString().size();
        param.Value = values[i];
    }
    // An INSERT has to be opened rather than executed, because its new key comes back as the
    // IDENTITY column of a result set.
    if (IsInsertText(sql)) {
        lw::db::RecordSetPtr set = query.Open();
        result = set->FieldByName(QStringLiteral("IDENTITY")).Value();
    } else {
        query.Execute();
    }
}

namespace {

void BindProcParams(lw::db::StoredProc& proc, const QString& paramNames, const QVector<Variant>& values,
                    bool clearFirst)
{
    proc.Refresh();
    for (int i = 0; i < proc.ParamCount(); ++i) {
        lw::db::Parameter& param = proc.Params(i);
        // In-out parameters are called as output only. After ExecProc their results are read
        // through GetOutputParam.
        if (param.Direction == lw::db::ParamDirection::InputOutput)
            param.Direction = lw::db::ParamDirection::Output;
    }
    // Has to come before the named values are set, or it would wipe them. OpenProc asks for it,
    // ExecProc does not.
    if (clearFirst)
        proc.ClearValues();
    const QStringList names = lw::SplitNameList(paramNames);
    for (int k = 0; k < names.size(); ++k) {
        // The names drive the loop: surplus values are ignored, but a name without a value throws
        // before the procedure runs. With two names and one value, the first is bound and the
        // second throws.
        if (k >= values.size())
            throw lw::EVariantArrayIndexError(QStringLiteral("Variant array index out of bounds"));
        proc.ParamByName(QLatin1Char('@') + names[k]).Value = values[k];
    }
}

}  // namespace

void TEZDataProvider::ExecProc(const QString& procName, const QString& paramNames, const QVector<Variant>& values,
                               Variant& result)
{
    TBusyScope busy(this);
    // The shared command keeps its parameters after the call, so output values must be fetched
    // before the next ExecProc replaces them.
    FSharedProc->SetProcedureName(procName);
    BindProcParams(*FSharedProc, paramNames, values, false);
    FSharedProc->ExecProc();
    result = FSharedProc->ReturnValue();
}

void TEZDataProvider::OpenProc(lw::db::RecordSetPtr& dataSet, const QString& procName, const QString& paramNames,
                               const QVector<Variant>& values, Variant& result, lw::db::RowSink* sink)
{
    TBusyScope busy(this);
    // A command of its own leaves the output parameters of the last ExecProc untouched.
    lw::db::StoredProc proc(FConnection);
    proc.SetCommandTimeout(FConnection.CommandTimeout());
    proc.SetProcedureName(procName);
    BindProcParams(proc, paramNames, values, true);
    // The sink is only lent for this call, whatever the call ends in.
    struct TSinkScope {
        lw::db::Connection& Connection;
        ~TSinkScope() { Connection.SetRowSink(nullptr); }
    } scope{FConnection};
    // Set only after the parameters are bound, so the sink is in place just for the Open below.
    // The scope object already exists, so a throw from here on still takes the sink off.
    FConnection.SetRowSink(sink);
    // If Open throws, the assignment does not happen and the caller keeps the set it had.
    dataSet = proc.Open();
    result = proc.ReturnValue();
}

Variant TEZDataProvider::GetOutputParam(const QString& name) const
{
    if (!FSharedProc)
        return Variant::Null();
    // The caller gives the name without its prefix: "ID" looks up "@ID".
    return FSharedProc->ParamByName(QLatin1Char('@') + name).Value;
}

void TEZDataProvider::LoadRepresentations(const QString& xml)
{
    FRepresentator->Load(xml);
}

void TEZDataProvider::SetBusyCursor(int cursorId)
{
    // The destructor resets the manager last; a call arriving after that does nothing.
    if (FScreenStateManager)
        FScreenStateManager->SetCursor(cursorId);
}
