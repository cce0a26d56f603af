/*
 * Stores and reads the schedule of a recurring task through one procedure each for loading,
 * adding, updating and deleting. Values builds the shared part of the parameter list, which
 * AddTask sends as it stands and UpdateTask sends after the task's id. Failures reported by the
 * writing procedures as -1 become exceptions.
 */
#include "engine/operations/AEScheduledTask.h"

#include "engine/operations/AEDataProvider.h"

TAEScheduledTask::TAEScheduledTask(TAEDataProvider* provider)
    : TAEObject(provider), FBankAccount(std::make_unique<TAEAccount>(provider))
{
    SetKind(QStringLiteral("ST"), QStringLiteral("ScheduledTask"), QStringLiteral("ae_scheduled_task_get_by_id"));
}

TAEScheduledTask::~TAEScheduledTask() = default;

// The bank account is not taken from the row; it stays as the caller set it.
void TAEScheduledTask::LoadFromDataSet(const lw::db::RecordSet& dataSet)
{
    // An empty date column gives the zero date, not Null.
    const Variant start = Column(dataSet, "START_DATE");
    const Variant end = Column(dataSet, "END_DATE");
    FStartDate = Variant::FromDate(start.IsEmptyOrNull() ? 0 : start.ToDate());
    FEndDate = Variant::FromDate(end.IsEmptyOrNull() ? 0 : end.ToDate());
    FDescription = Column(dataSet, "DESCRIPTION");
    const QString type = ColumnText(dataSet, "PERIOD_TYPE");
    // Just the first character counts. Empty text gives a null QChar, which Values turns into
    // Null.
    FPeriodType = type.isEmpty() ? QChar() : type.at(0);
    FPeriodNumbers = ColumnText(dataSet, "PERIOD_NUMBERS");
    const Variant every = Column(dataSet, "PERIOD_EVERY");
    FPeriodEvery = every.IsEmptyOrNull() ? 0 : every.ToInt();
    const Variant writeCheck = Column(dataSet, "WRITE_CHECK");
    FWriteCheck = !writeCheck.IsEmptyOrNull() && writeCheck.ToBool();
}

// The order must match the eight names in AddTask, and the names after TASK_ID in UpdateTask. A
// new field therefore has to be added in three places, at the same position.
QVector<Variant> TAEScheduledTask::Values() const
{
    return {FDescription, FStartDate, FEndDate, FPeriodType.isNull() ? Variant::Null() : Variant(QString(FPeriodType)),
            FPeriodNumbers, FPeriodEvery, FWriteCheck,
            FBankAccount && !FBankAccount->ObjectID().isEmpty() ? Variant(FBankAccount->ObjectID()) : Variant::Null()};
}

void TAEScheduledTask::AddTask()
{
    const Variant result = Exec(QStringLiteral("ae_scheduled_task_add"),
                                QStringLiteral("DESCRIPTION; START_DATE; END_DATE; PERIOD_TYPE;PERIOD_NUMBERS; PERIOD_EVERY;"
                                               " WRITE_CHECK; BANK_ACCOUNT_ID"),
                                Values());
    // Runs Clear, which here resets just the loaded flag because this class does not override it.
    // An override that emptied the fields would wipe the task right after it was stored.
    SetObjectID(result.ToString());
    if (ObjectID() == QLatin1String("-1"))
        throw lw::Exception(QStringLiteral("Add Scheduled Task: stored procedure 'ae_scheduled_task_add' error."));
}

void TAEScheduledTask::UpdateTask() const
{
    ExecOrRaise(QStringLiteral("Update Scheduled Task"), QStringLiteral("ae_scheduled_task_update"),
                QStringLiteral("TASK_ID; DESCRIPTION; START_DATE; END_DATE; PERIOD_TYPE;PERIOD_NUMBERS;"
                               " PERIOD_EVERY; WRITE_CHECK; BANK_ACCOUNT_ID"),
                QVector<Variant>{ObjectID()} + Values());
}

void TAEScheduledTask::DeleteTask() const
{
    ExecOrRaise(QStringLiteral("Delete Scheduled Task"), QStringLiteral("ae_scheduled_task_delete"), QStringLiteral("TASK_ID"),
                {ObjectID()});
}
