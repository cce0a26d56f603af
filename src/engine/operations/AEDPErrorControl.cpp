/*
 * Turns database errors into the reactions that are switched on. Errors arrive by two routes, the
 * connection's events and CheckErrors, which the gateway calls after its own database calls; both
 * end in HandleError. The object is registered on the provider's connection for its whole life, so
 * provider and connection must outlive it. The log is opened and closed only through SetLogFile.
 */
#include "engine/operations/AEDPErrorControl.h"

#include "engine/operations/AEDataProvider.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/core/ScreenServices.h"
#include "platform/db/Connection.h"

#include <QFile>

namespace {

QString Stamp()
{
    return QLatin1Char('[') + lw::FormatDateTimeText(lw::Now()) + QLatin1Char(']');
}

}  // namespace

TAEDPErrorControl::TAEDPErrorControl(TAEDataProvider* provider) : FProvider(provider)
{
    FProvider->Connection().AddListener(this);
    SetLogFile(QString());
}

TAEDPErrorControl::~TAEDPErrorControl()
{
    FProvider->Connection().RemoveListener(this);
    // An empty name closes an open log with its stop line.
    SetLogFile(QString());
}

void TAEDPErrorControl::WriteLine(const QString& text)
{
    if (!FLogOpen)
        return;
    FLogFile->write((text + QLatin1Char('\n')).toUtf8());
    // Flushing after each line keeps an entry from being left in the buffer if the program ends
    // abruptly.
    FLogFile->flush();
}

void TAEDPErrorControl::SetLogFile(const QString& name)
{
    // Repeating the current name does not restart the log. The constructor's call also ends here,
    // as the name is still empty.
    if (name == FLogFileName)
        return;
    if (FLogOpen) {
        WriteLine(Stamp() + QStringLiteral(" Error logging stopped."));
        FLogFile->close();
        FLogFile.reset();
        FLogOpen = false;
    }
    FLogFileName = name;
    if (name.trimmed().isEmpty())
        return;
    // Held locally until it has opened, so FLogOpen is true only while FLogFile points to an open
    // file.
    auto file = std::make_unique<QFile>(name);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        throw lw::Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(name, file->errorString()));
    FLogFile = std::move(file);
    FLogOpen = true;
    WriteLine(Stamp() + QStringLiteral(" Error logging started."));
}

void TAEDPErrorControl::CheckErrors()
{
    lw::db::Connection& connection = FProvider->Connection();
    // The list is copied and emptied before handling, because HandleError may throw; errors
    // already taken then do not turn up again at the next check.
    const QVector<lw::db::ErrorInfo> errors = connection.Errors();
    connection.ClearErrors();
    for (const lw::db::ErrorInfo& error : errors)
        HandleError(&error);
}

void TAEDPErrorControl::HandleError(const lw::db::ErrorInfo* error)
{
    if (!error)
        return;
    const QString number = QString::number(error->NativeError);
    if (FOnError)
        FOnError(this, error->NativeError, error->SqlState, error->Source, error->Description);
    if (FShowMessages) {
        // The line breaks are LF then CR, as the box has always shown them.
        const QString breakText = QStringLiteral("\n\r");
        lw::MessageBoxRequest request;
        request.Text = QStringLiteral("Database error occured!") + breakText + QStringLiteral("Error number : ") + number
            + breakText + QStringLiteral("SQL state : ") + error->SqlState + breakText + QStringLiteral("Error source : ")
            + error->Source + breakText + QStringLiteral("Error description : ") + error->Description;
        request.Icon = lw::mtError;
        request.Buttons = lw::mbOK | lw::mbHelp;
        request.HelpContext = error->HelpContext;
        lw::Screen().MessageBox(request);
    }
    if (FLogOpen)
        WriteLine(Stamp() + QStringLiteral(" Error number : [") + number + QStringLiteral("] SQL state : [") + error->SqlState
                  + QStringLiteral("] Error source : [") + error->Source + QStringLiteral("] Error description : [")
                  + error->Description + QLatin1Char(']'));
    // Comes after the reporting and before the abort, since nothing below the throw would run. The
    // transaction test avoids a rollback when none is open.
    if (FRollbackOnError && FProvider->Connection().InTransaction())
        FProvider->Connection().RollbackTrans();
    if (FAbortOnError)
        throw lw::EAbort();
}

// Success arrives as a null error. On failure the first error of the list is handled.
void TAEDPErrorControl::ExecuteComplete(const lw::db::TraceEntry& /*entry*/, const lw::db::DatabaseError* error)
{
    if (error)
        HandleError(&error->Errors().first());
}

// Messages take the same path as errors, so the rollback and abort switches apply to them too.
void TAEDPErrorControl::InfoMessage(const lw::db::ErrorInfo& info)
{
    HandleError(&info);
}

void TAEDPErrorControl::BeginTransComplete(int /*level*/)
{
    // Our connection reports a failed begin by raising; a completed one carries no error.
    HandleError(nullptr);
}
