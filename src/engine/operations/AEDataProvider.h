#pragma once

#include "platform/core/Variant.h"
#include "platform/db/RecordSet.h"

#include <QHash>
#include <QString>
#include <QVector>
#include <memory>

namespace lw::db {
class Connection;
class StoredProc;
}  // namespace lw::db

class TAEDPErrorControl;
class TAEPerson;
class TAESourceItem;

// The business gateway: the one door through which the engine, the registers and
// the windows call the stored procedures by name. Parameter names come as one
// ";"-separated list (no "@"), values as an array in the same order; the gateway
// fills "@branch_id" itself, and "@show_group" for result sets. Runs beside the
// object-model provider on the same connection (not owned), so both share its
// transaction. All operations raise the data layer's exceptions unchanged.
class TAEDataProvider {
public:
    static constexpr int ExecTimeout = 600;   // seconds, for the calls that answer a value

    explicit TAEDataProvider(lw::db::Connection& connection);
    ~TAEDataProvider();
    TAEDataProvider(const TAEDataProvider&) = delete;
    TAEDataProvider& operator=(const TAEDataProvider&) = delete;

    lw::db::Connection& Connection() const { return FConnection; }
    TAEDPErrorControl* ErrorControl() const { return FErrorControl.get(); }

    // The current company's id; "1" until the loader sets it.
    const QString& BranchID() const { return FBranchID; }
    void SetBranchID(const QString& id) { FBranchID = id; }
    // The consolidated view over a group's companies; false until the loader sets it.
    bool ShowGroup() const { return FShowGroup; }
    void SetShowGroup(bool showGroup) { FShowGroup = showGroup; }
    // The logged-in employee's id; "1" until the loader sets it.
    const QString& LoginID() const { return FLoginID; }
    void SetLoginID(const QString& id) { FLoginID = id; }

    // Runs the procedure on the gateway's own command; result := "@RETURN_VALUE".
    // Its output parameters stay readable with GetOutputParam until the next ExecProc.
    void ExecProc(const QString& procName, const QString& paramNames, const QVector<Variant>& values, Variant& result);
    // Opens the procedure's first result set for the caller; result := "@RETURN_VALUE".
    // dataSet is set only when the call succeeded.
    void OpenProc(lw::db::RecordSetPtr& dataSet, const QString& procName, const QString& paramNames,
                  const QVector<Variant>& values, Variant& result);
    lw::db::RecordSetPtr OpenById(const QString& id, const QString& procName);
    // The parameter "@"+name of the last ExecProc.
    Variant GetOutputParam(const QString& name) const;

    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    bool InTransaction() const;

    // The next result set of the procedure that gave source (a set from OpenProc,
    // OpenById or NextRecordset): target is replaced by it, or by an empty set without
    // fields when none is left. Any other source leaves target untouched.
    void NextRecordset(const lw::db::RecordSet* source, lw::db::RecordSetPtr& target);

    // A new, empty person or source item of a type code (trimmed, exact case) on this
    // gateway, owned by the caller; none for an unknown code.
    std::unique_ptr<TAEPerson> CreatePerson(const QString& typeCode);
    std::unique_ptr<TAESourceItem> CreateSourceItem(const QString& typeCode);

    void GetEmployeeName(QString& name);
    void GetCompanyName(QString& name);

private:
    struct TProcResults;
    void Bind(lw::db::StoredProc& proc, const QString& paramNames, const QVector<Variant>& values, bool forOpen);
    lw::db::RecordSetPtr HandOver(std::shared_ptr<lw::db::StoredProc> proc, lw::db::RecordSetPtr set);
    QString FirstText(const QString& procName, const QString& paramNames, const QVector<Variant>& values);

    lw::db::Connection& FConnection;
    std::unique_ptr<lw::db::StoredProc> FOwnCommand;
    std::unique_ptr<TAEDPErrorControl> FErrorControl;
    QString FBranchID = QStringLiteral("1");
    bool FShowGroup = false;
    QString FLoginID = QStringLiteral("1");
    // The sets handed over, with the call that still holds their following result sets.
    QHash<const lw::db::RecordSet*, std::weak_ptr<TProcResults>> FHandedSets;
};
