/*
 * Builds a catalogue of small stored procedures that tests can call by name. Each is registered
 * with its parameter list and a lambda that does its work through the ProcContext it receives:
 * reading parameters, running SQL and handing back return values, output parameters or result
 * sets. The ones that write use a table ITEMS with a NAME column, which must exist before they are
 * called.
 */
#include "EmbeddedFixture.h"

#include "platform/db/ProcContext.h"

namespace lw::db::testing {


// A new catalogue is made on each call, so a procedure that one test adds to its own does not show
// up in another's.
std::shared_ptr<ProcCatalog> TestCatalog()
{
    auto catalog = std::make_shared<ProcCatalog>();

    // A return value, an output parameter and two result sets.
    catalog->Register(QStringLiteral("test_full"),
                      {InParam("@Input", FieldType::Integer), InParam("@Label", FieldType::String, "none"),
                       InOutParam("@Total", FieldType::Currency, Variant::Null())},
                      [](ProcContext& ctx) {
                          // Parameters are reached with or without the leading @, as "Input" here
                          // and "@Total" below. For an input of 3 the return value is 6, the total
                          // 3.5, and the second result set has the rows 1, 2 and 3.
                          const int input = ctx.Param("Input").ToInt();
                          ctx.SetReturnValue(input * 2);
                          ctx.SetParam("@Total", Currency::FromInt(input) + Currency::FromString("0.5"));
                          ctx.Select(QStringLiteral("SELECT ? AS LABEL"), {ctx.Param("Label")});
                          // The first row does not depend on the condition, so an input of 0 or
                          // less still gives one row.
                          ctx.Select(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                                                    " SELECT i AS N FROM n"),
                                     {input});
                      });

    // @Count numbered rows (LABEL Null on the first), plainly or straight into the record set.
    catalog->Register(QStringLiteral("test_rows"), {InParam("@Count", FieldType::Integer), InParam("@Direct", FieldType::Integer)},
                      [](ProcContext& ctx) {
                          // The closing "? > 0" makes a count of zero give an empty set, which the
                          // recursion alone cannot, as it starts with 1. CASE has no ELSE, so
                          // LABEL is Null for the first row; row 3 has "row 3" and 1.5.
                          const QString sql = QStringLiteral(
                              "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?)"
                              " SELECT i AS N, CASE WHEN i > 1 THEN 'row ' || i END AS LABEL, i * 0.5 AS HALF FROM n WHERE ? > 0");
                          // The count is given twice, once for each question mark.
                          const QVector<Variant> values{ctx.Param("Count"), ctx.Param("Count")};
                          if (ctx.Param("Direct").ToInt() != 0)
                              ctx.SelectRows(sql, values);
                          else
                              ctx.Select(sql, values);
                      });

    // What an input-output parameter received, times ten; -1 when it received Null.
    catalog->Register(QStringLiteral("test_inout"), {InOutParam("@Value", FieldType::Integer)}, [](ProcContext& ctx) {
        // An input of 4 gives 40. As -1 is no multiple of ten, it cannot be mistaken for the
        // answer to a number.
        ctx.SetParam("Value", ctx.IsNull("Value") ? -1 : ctx.Param("Value").ToInt() * 10);
    });

    // Echoes a required and a defaulted parameter.
    catalog->Register(QStringLiteral("test_defaults"),
                      {InParam("@Required", FieldType::Integer), InParam("@Optional", FieldType::String, "dflt")},
                      [](ProcContext& ctx) {
                          ResultTable t;
                          // The third column tells a Null that was passed on purpose from an
                          // omitted value, which arrives as "dflt".
                          t.Fields = {{"REQUIRED", FieldType::Integer}, {"OPTIONAL", FieldType::String},
                                      {"OPTIONAL_IS_NULL", FieldType::Boolean}};
                          t.Rows.append({ctx.Param("Required"), ctx.Param("Optional"), ctx.Param("Optional").IsNull()});
                          ctx.AddResultSet(std::move(t));
                      });

    catalog->Register(QStringLiteral("test_write"), {InParam("@Name", FieldType::String)}, [](ProcContext& ctx) {
        // The key of the new row becomes the return value, so the caller can find the row again.
        ctx.SetReturnValue(Variant(ctx.InsertId(QStringLiteral("INSERT INTO ITEMS (NAME) VALUES (?)"), {ctx.Param("Name")})));
    });

    // Meant for another back end: the embedded server refuses it before it writes.
    catalog->Register(QStringLiteral("test_other_backend_write"), {InParam("@Name", FieldType::String)}, [](ProcContext& ctx) {
        // If the procedure ran after all, the row left in ITEMS would give it away.
        ctx.Execute(QStringLiteral("INSERT INTO ITEMS (NAME) VALUES (?)"), {ctx.Param("Name")});
    }).Backends = BackendBit(BackendKind::PostgreSql);

    // Writes a row, then asks the server's catalogue for a table's columns and its references.
    catalog->Register(QStringLiteral("test_catalogue"), {InParam("@Name", FieldType::String)}, [](ProcContext& ctx) {
        // The write comes first, so the catalogue questions below are asked after a change made in
        // the same call.
        ctx.Execute(QStringLiteral("INSERT INTO ITEMS (NAME) VALUES (?)"), {ctx.Param("Name")});
        ResultTable t;
        t.Fields = {{"WHAT", FieldType::String}};
        // Gives one row per column with name, type and key position, then one row with all table
        // names joined by commas, and last the reserved key. Tests that read the rows by position
        // depend on this order.
        for (const ColumnInfo& c : ctx.Columns(QStringLiteral("ITEMS")))
            t.Rows.append({QStringLiteral("%1 %2 %3").arg(c.Name, c.Type).arg(c.KeyPosition)});
        t.Rows.append({ctx.Tables().join(QLatin1Char(','))});
        t.Rows.append({QString::number(ctx.ReserveKey(QStringLiteral("ITEMS")))});
        ctx.AddResultSet(std::move(t));
    });

    // Writes two rows, then fails.
    catalog->Register(QStringLiteral("test_write_then_raise"), {InParam("@Name", FieldType::String)}, [](ProcContext& ctx) {
        ctx.Execute(QStringLiteral("INSERT INTO ITEMS (NAME) VALUES (?)"), {ctx.Param("Name")});
        // There is no WHERE, so rows that were there before the call change too, and an incomplete
        // undo shows in them as well.
        ctx.Execute(QStringLiteral("UPDATE ITEMS SET NAME = NAME || ' changed'"));
        ctx.Raise(QStringLiteral("Stopped half-way"));
    });

    catalog->Register(QStringLiteral("test_login"), {}, [](ProcContext& ctx) {
        ResultTable t;
        t.Fields = {{"LOGIN_NAME", FieldType::String}};
        t.Rows.append({ctx.LoginName()});
        ctx.AddResultSet(std::move(t));
    });

    // Counts its calls per connection.
    catalog->Register(QStringLiteral("test_counter"), {}, [](ProcContext& ctx) {
        // The reference is needed: counting on a copy would lose the new value when the call ends.
        int& calls = ctx.State<int>(QStringLiteral("test_counter"));
        ctx.SetReturnValue(++calls);
    });

    catalog->Register(QStringLiteral("test_info"), {OutParam("@Done", FieldType::Boolean)}, [](ProcContext& ctx) {
        // The message does not end the procedure, and @Done set after it shows that the rest still
        // ran.
        ctx.Info(QStringLiteral("Half done"));
        ctx.SetParam("Done", true);
    });

    // The empty case: no parameters, no return value set and no result set.
    catalog->Register(QStringLiteral("test_nothing"), {}, [](ProcContext&) {});
    return catalog;
}

}  // namespace lw::db::testing
