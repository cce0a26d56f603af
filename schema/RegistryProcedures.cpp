// The database-held registry ("ae_rg_" procedures). Keys form a tree under two roots:
// HKEY_SERVER, shared by every login, and HKEY_CURRENT_USER, whose keys belong to the
// login that created them and are seen by that login only.
#include "schema/Schema.h"

#include "platform/db/embedded/ProcContext.h"

namespace lw::schema {

using db::FieldType;
using db::embedded::InOutParam;
using db::embedded::InParam;
using db::embedded::ProcContext;

namespace {

// Compared without regard to case. Under a root of any other name, new keys are created without an
// owner.
const char* const CurrentUserRoot = "HKEY_CURRENT_USER";

// The owner of keys a login creates under a root: the login under HKEY_CURRENT_USER, nobody under HKEY_SERVER.
QString OwnerUnder(ProcContext& ctx, const QString& root)
{
    // The result is stored in OWNER_LOGIN, the column that Visible tests, so it decides who will
    // see the new key.
    return root.compare(QLatin1String(CurrentUserRoot), Qt::CaseInsensitive) == 0 ? ctx.LoginName() : QString();
}

// The keys visible to the login: shared ones and its own.
const QString Visible = QStringLiteral("(OWNER_LOGIN = '' OR OWNER_LOGIN = ? COLLATE NOCASE)");

// Tells whether the login may see the key. A Null ID, an unknown ID and another login's key all
// give false, so callers cannot tell these cases apart.
bool KeyVisible(ProcContext& ctx, const Variant& keyId)
{
    if (keyId.IsEmptyOrNull())
        return false;
    // Visible ends in one ? for the login, so the login has to be the last value bound.
    return ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_RG_KEYS WHERE ID = ? AND ") + Visible, {keyId, ctx.LoginName()})
               .ToInt() > 0;
}

// The key at the path below the root; -1 when missing (created along the way when create is set).
int64_t FindKey(ProcContext& ctx, const QString& root, const QString& path, bool create)
{
    // Roots are the keys without a parent. They are looked up but not created here, so an unknown
    // root gives -1 even when create is set.
    Variant id = ctx.Scalar(QStringLiteral("SELECT ID FROM AE_RG_KEYS WHERE PARENT_ID IS NULL AND KEY_NAME = ? COLLATE NOCASE"), {root});
    if (id.IsNull())
        return -1;
    // Taken from the root once, so all keys created along the path get the same owner.
    const QString owner = OwnerUnder(ctx, root);
    // Empty parts are skipped: "A\\B\" and "A\B" lead to the same key, and an empty path returns
    // the root itself.
    const QStringList names = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (const QString& name : names) {
        // Two logins can each have a key of the same name under one parent, and Visible keeps them
        // apart. Should a shared key and the login's own both match, the older one, with the lower
        // ID, is taken.
        Variant child = ctx.Scalar(QStringLiteral("SELECT ID FROM AE_RG_KEYS WHERE PARENT_ID = ? AND KEY_NAME = ? COLLATE NOCASE AND ")
                                       + Visible + QStringLiteral(" ORDER BY ID LIMIT 1"),
                                   {id, name, ctx.LoginName()});
        if (child.IsNull()) {
            if (!create)
                return -1;
            // With just A present, opening A\B\C with create set inserts B under A and then C
            // under B.
            ctx.Execute(QStringLiteral("INSERT INTO AE_RG_KEYS (PARENT_ID, KEY_NAME, OWNER_LOGIN) VALUES (?, ?, ?)"), {id, name, owner});
            // Must be read right after the insert, before another insert replaces it; the next
            // name is searched for below this key.
            child = Variant(ctx.LastInsertId());
        }
        id = child;
    }
    return id.ToInt64();
}

}  // namespace

// Registers the procedures that work on the key tree. RegOpenKey turns a path into a key ID
// through FindKey, and the enumerating, reading, writing and renaming procedures take such an ID.
// As the ID comes back from the caller, they test the key's visibility again and do not rely on
// the earlier opening. RegDeleteKey takes a path instead.
void RegisterRegistryProcedures(db::embedded::ProcCatalog& catalog)
{
    catalog.Register(QStringLiteral("ae_rg_RegEnumKeys"), {InParam("@KeyID", FieldType::Integer, Variant::Null())},
                     [](ProcContext& ctx) {
                         // SUB_COUNT includes just the sub-keys that the login can see, so it
                         // agrees with what listing that key would return. The numbered ?1 lets
                         // the login be bound once and used in both places.
                         const QString columns = QStringLiteral(
                             "SELECT K.ID, K.KEY_NAME, (SELECT COUNT(*) FROM AE_RG_KEYS S WHERE S.PARENT_ID = K.ID AND"
                             " (S.OWNER_LOGIN = '' OR S.OWNER_LOGIN = ?1 COLLATE NOCASE)) AS SUB_COUNT FROM AE_RG_KEYS K ");
                         // Without a key the roots are listed in ID order and with no test of
                         // their owner; below a root the visible keys come in name order.
                         if (ctx.IsNull("KeyID"))
                             ctx.Select(columns + QStringLiteral("WHERE K.PARENT_ID IS NULL ORDER BY K.ID"), {ctx.LoginName()});
                         else
                             ctx.Select(columns + QStringLiteral("WHERE K.PARENT_ID = ?2 AND (K.OWNER_LOGIN = '' OR"
                                                                 " K.OWNER_LOGIN = ?1 COLLATE NOCASE) ORDER BY K.KEY_NAME"),
                                        {ctx.LoginName(), ctx.Param("KeyID")});
                     });

    catalog.Register(QStringLiteral("ae_rg_RegEnumValues"), {InParam("@KeyID", FieldType::Integer)}, [](ProcContext& ctx) {
        // The flag is bound as a condition of its own. For a key the login cannot see, the caller
        // gets a result set with the usual columns and no rows, not an error.
        const bool visible = KeyVisible(ctx, ctx.Param("KeyID"));
        ctx.Select(QStringLiteral("SELECT ID, NAME, DATA_VALUE FROM AE_RG_VALUES WHERE KEY_ID = ? AND ? ORDER BY NAME"),
                   {ctx.Param("KeyID"), visible});
    });

    catalog.Register(QStringLiteral("ae_rg_RegOpenKey"),
                     {InParam("@strRootKey", FieldType::String), InParam("@strKey", FieldType::String, ""),
                      InParam("@CanCreate", FieldType::Integer, -1)},
                     [](ProcContext& ctx) {
                         // Only 1 creates missing keys. The default of -1, Null and other numbers
                         // just open, and a missing key then returns -1.
                         const bool create = !ctx.IsNull("CanCreate") && ctx.Param("CanCreate").ToInt() == 1;
                         ctx.SetReturnValue(Variant(FindKey(ctx, ctx.Param("strRootKey").ToString(),
                                                            ctx.Param("strKey").ToString(), create)));
                     });

    catalog.Register(QStringLiteral("ae_rg_RegReadValue"),
                     {InParam("@KeyID", FieldType::Integer), InParam("@ValueName", FieldType::String),
                      InOutParam("@Value", FieldType::Unknown, Variant::Null())},
                     [](ProcContext& ctx) {
                         // Stays Null when the key is not visible, so a hidden key reads like a
                         // value that is not there.
                         Variant value = Variant::Null();
                         if (KeyVisible(ctx, ctx.Param("KeyID")))
                             value = ctx.Scalar(QStringLiteral("SELECT DATA_VALUE FROM AE_RG_VALUES WHERE KEY_ID = ? AND NAME = ? COLLATE NOCASE"),
                                                {ctx.Param("KeyID"), ctx.Param("ValueName")});
                         // Set in each case, so whatever the caller passed in is replaced by Null
                         // when nothing is found.
                         ctx.SetParam("Value", value);
                     });

    catalog.Register(QStringLiteral("ae_rg_RegWriteValue"),
                     {InParam("@KeyID", FieldType::Integer), InParam("@Name", FieldType::String),
                      InParam("@Value", FieldType::Unknown, Variant::Null())},
                     [](ProcContext& ctx) {
                         // Unlike reading, writing to a missing or hidden key is reported as an
                         // error, with the same message for both.
                         if (!KeyVisible(ctx, ctx.Param("KeyID")))
                             ctx.Raise(QStringLiteral("Registry key %1 does not exist.").arg(ctx.Param("KeyID").ToString()));
                         // Writes a new value or replaces the data of the existing one in a single
                         // statement. SQLite accepts this ON CONFLICT target only if a unique
                         // index covers KEY_ID and NAME together.
                         ctx.Execute(QStringLiteral("INSERT INTO AE_RG_VALUES (KEY_ID, NAME, DATA_VALUE) VALUES (?, ?, ?)"
                                                    " ON CONFLICT (KEY_ID, NAME) DO UPDATE SET DATA_VALUE = excluded.DATA_VALUE"),
                                     {ctx.Param("KeyID"), ctx.Param("Name"), ctx.Param("Value")});
                     });

    catalog.Register(QStringLiteral("ae_rg_RegDeleteKey"),
                     {InParam("@strRootKey", FieldType::String), InParam("@strKey", FieldType::String)},
                     [](ProcContext& ctx) {
                         // A root is never deleted; sub-keys and values go with their key.
                         if (ctx.Param("strKey").ToString().split(QLatin1Char('\\'), Qt::SkipEmptyParts).isEmpty())
                             return;
                         // Searched without create, so that deleting a path that does not exist
                         // leaves no new keys behind. FindKey then gives -1 and the delete is
                         // skipped without an error.
                         const int64_t id = FindKey(ctx, ctx.Param("strRootKey").ToString(), ctx.Param("strKey").ToString(), false);
                         if (id > 0)
                             ctx.Execute(QStringLiteral("DELETE FROM AE_RG_KEYS WHERE ID = ?"), {Variant(id)});
                     });

    catalog.Register(QStringLiteral("ae_rg_RenameKey"),
                     {InParam("@KeyID", FieldType::Integer), InParam("@Name", FieldType::String)}, [](ProcContext& ctx) {
                         if (!KeyVisible(ctx, ctx.Param("KeyID")))
                             ctx.Raise(QStringLiteral("Registry key %1 does not exist.").arg(ctx.Param("KeyID").ToString()));
                         // Only the name changes; the ID stays, so key IDs that callers already
                         // hold remain good. The PARENT_ID test makes renaming a root do nothing,
                         // also without an error.
                         ctx.Execute(QStringLiteral("UPDATE AE_RG_KEYS SET KEY_NAME = ? WHERE ID = ? AND PARENT_ID IS NOT NULL"),
                                     {ctx.Param("Name"), ctx.Param("KeyID")});
                     });
}

}  // namespace lw::schema
