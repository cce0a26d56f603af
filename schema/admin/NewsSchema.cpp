// The news messages LWNotificator stores and Accounting reads, and the update settings
// of the demo database.
#include "schema/tables/Schema.h"
#include "schema/tables/ProcedureSupport.h"

#include "platform/db/Command.h"
#include "platform/db/StoredProc.h"

namespace lw::schema {

namespace {
constexpr int MaxMessageXml = 2048;
}

void CreateNewsTables(db::Connection& connection)
{
    db::Command command(connection);
    // SXML compares exactly: two messages differing only in case are two messages.
    command.SetCommandText(QStringLiteral(
        "CREATE TABLE UPD_MESSAGES (ID INTEGER PRIMARY KEY AUTOINCREMENT, RECEIVED_DATE DATETIME NOT NULL,"
        " TYPE INT NOT NULL, SERV_ID INT NOT NULL, SXML VARCHAR(2048) COLLATE BINARY NOT NULL)"));
    command.Execute();
    command.SetCommandText(QStringLiteral("CREATE INDEX UPD_MESSAGES_RECEIVED ON UPD_MESSAGES (RECEIVED_DATE, ID)"));
    command.Execute();
}

void RegisterNewsProcedures(db::ProcCatalog& catalog)
{
    // Stores one message element; a row of the same type, serv_id and text already there
    // makes it a no-op, so a repeated fetch adds nothing. A text over 2048 characters is refused.
    catalog.Register(QStringLiteral("upd_add_msg"),
                     {InParam("@date", FieldType::DateTime), InParam("@sXML", FieldType::String),
                      InParam("@type", FieldType::Integer), InParam("@serv_id", FieldType::Integer)},
                     [](ProcContext& ctx) {
                         const QString xml = ctx.Param("sXML").ToString();
                         if (ctx.IsNull("sXML") || ctx.IsNull("date") || ctx.IsNull("type") || ctx.IsNull("serv_id"))
                             ctx.Raise(QStringLiteral("upd_add_msg: every parameter is required."));
                         if (xml.size() > MaxMessageXml)
                             ctx.Raise(QStringLiteral("upd_add_msg: the message is longer than %1 characters.").arg(MaxMessageXml));
                         const Variant type = ctx.Param("type");
                         const Variant servId = ctx.Param("serv_id");
                         if (!ctx.Scalar(QStringLiteral("SELECT 1 FROM UPD_MESSAGES WHERE TYPE = ? AND SERV_ID = ? AND SXML = ?"),
                                         {type, servId, xml})
                                  .IsNull())
                             return;
                         ctx.Execute(QStringLiteral("INSERT INTO UPD_MESSAGES (RECEIVED_DATE, TYPE, SERV_ID, SXML) VALUES (?, ?, ?, ?)"),
                                     {ctx.Param("date"), type, servId, xml});
                     });

    // The messages received after last_date (all with Null), by received_date, then as stored.
    catalog.Register(QStringLiteral("upd_get_messages"), {InParam("@last_date", FieldType::DateTime, Variant::Null())},
                     [](ProcContext& ctx) {
                         const QString select = QStringLiteral("SELECT RECEIVED_DATE AS received_date, SXML AS xml FROM UPD_MESSAGES ");
                         const QString order = QStringLiteral(" ORDER BY RECEIVED_DATE, ID");
                         if (ctx.IsNull("last_date"))
                             ctx.Select(select + order);
                         else
                             ctx.Select(select + QStringLiteral("WHERE RECEIVED_DATE > ?") + order, {ctx.Param("last_date")});
                     });
}

// "Updates Share" empty (the service stays idle until an administrator sets it) and
// "Last Update File" present but empty, so the service can record its downloads.
void AddUpdateSettings(db::Connection& connection)
{
    WriteServerSettings(connection, QStringLiteral("Updates"), {{"Updates Share", QString()}, {"Last Update File", QString()}});
}

}  // namespace lw::schema
