// The database-held registry ("ae_rg_" procedures). Keys form a tree under two roots:
// HKEY_SERVER, shared by every login, and HKEY_CURRENT_USER, whose keys belong to the
// login that created them and are seen by that login only. Values keep their Variant
// type (integer, text, Boolean, date, currency, ...) through a type tag.
#include "schema/tables/Schema.h"
#include "schema/tables/ProcedureSupport.h"

#include <utility>

namespace lw::schema {

namespace {

// RegOpenKey and RegDeleteKey both walk a path through FindKey, while the procedures that take a
// key id test it with KeyVisible or filter rows by owner in their own SQL. This name ties the two
// together: OwnerUnder compares it without regard to case to decide who owns a new key, and
// RegWriteValue uses it to recognise the root row.
const char* const CurrentUserRoot = "HKEY_CURRENT_USER";

// The owner of keys a login creates under a root: the login under HKEY_CURRENT_USER, nobody under HKEY_SERVER.
QString OwnerUnder(ProcContext& ctx, const QString& root)
{
    return root.compare(QLatin1String(CurrentUserRoot), Qt::CaseInsensitive) == 0 ? ctx.LoginName() : QString();
}

// The keys visible to the login: shared ones and its own.
const QString Visible = QStringLiteral("(OWNER_LOGIN = '' OR OWNER_LOGIN = ? COLLATE NOCASE)");

// The Variant type a value was written as, kept beside it in DATA_TYPE (stored numbers:
// never change them). A row without a tag reads as it is stored.
enum StoredType { stBoolean = 1, stByte = 2, stInt32 = 3, stInt64 = 4, stDouble = 5, stCurrency = 6, stDate = 7, stString = 8 };

// The value as it is stored and its tag. Currency goes as its exact ten-thousandths.
std::pair<Variant, Variant> Encode(ProcContext& ctx, const Variant& value)
{
    // Nothing is returned after the switch, so control must not come back from Raise. Each tag
    // written here needs its matching case in Decode, or the value reads back in its stored form.
    switch (value.Type()) {
    case VarType::Unassigned:
    // An unassigned value and a Null are stored alike, without a tag, so both read back as Null.
    case VarType::Null: return {Variant::Null(), Variant::Null()};
    case VarType::Boolean: return {Variant(value.ToBool() ? 1 : 0), Variant(int(stBoolean))};
    case VarType::Byte: return {Variant(value.ToInt()), Variant(int(stByte))};
    case VarType::Int32: return {value, Variant(int(stInt32))};
    case VarType::Int64: return {value, Variant(int(stInt64))};
    case VarType::Double: return {value, Variant(int(stDouble))};
    // For example, 12.5 is stored as the integer 125000 with tag 6, and Decode rebuilds the same
    // amount from that raw number without passing through a double.
    case VarType::Currency: return {Variant(value.ToCurrency().Raw()), Variant(int(stCurrency))};
    case VarType::Date: return {Variant(double(value.ToDate())), Variant(int(stDate))};
    case VarType::String: return {value, Variant(int(stString))};
    case VarType::Array:
    case VarType::Object: break;
    }
    ctx.Raise(QStringLiteral("A registry value cannot hold an array or an object."));
}

// The inverse of Encode: the tag, not the type the database hands back, decides the type of the
// result.
Variant Decode(const Variant& stored, const Variant& tag)
{
    // Without a tag there is nothing to convert to, so the stored value goes back unchanged,
    // except that unassigned becomes Null.
    if (stored.IsEmptyOrNull() || tag.IsEmptyOrNull())
        return stored.IsUnassigned() ? Variant::Null() : stored;
    switch (tag.ToInt()) {
    case stBoolean: return Variant(stored.ToInt64() != 0);
    case stByte: return Variant::FromByte(uint8_t(stored.ToInt64()));
    case stInt32: return Variant(int(stored.ToInt64()));
    case stInt64: return Variant(int64_t(stored.ToInt64()));
    case stDouble: return Variant(stored.ToDouble());
    case stCurrency: return Variant(Currency::FromRaw(stored.ToInt64()));
    case stDate: return Variant::FromDate(stored.ToDouble());
    case stString: return Variant(stored.ToString());
    // An unknown tag is not an error; the value is returned as stored.
    default: return stored;
    }
}

bool KeyVisible(ProcContext& ctx, const Variant& keyId)
{
    // A missing id names no key, so the answer is false without a query.
    if (keyId.IsEmptyOrNull())
        return false;
    // Visible ends the statement with its own placeholder, so the login must be bound after the
    // key id.
    return ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_RG_KEYS WHERE ID = ? AND ") + Visible, {keyId, ctx.LoginName()})
               .ToInt() > 0;
}

// The key at the path below the root; -1 when missing (created along the way when create is set).
int64_t FindKey(ProcContext& ctx, const QString& root, const QString& path, bool create)
{
    // Roots are matched by name alone, with no owner test. A missing root gives -1 even when
    // create is set, because only keys below a root are ever inserted here.
    Variant id = ctx.Scalar(QStringLiteral("SELECT ID FROM AE_RG_KEYS WHERE PARENT_ID IS NULL AND KEY_NAME = ? COLLATE NOCASE"), {root});
    if (id.IsNull())
        return -1;
    // Taken once from the root, so every key created along the path gets the same owner, whatever
    // the owner of its parent.
    const QString owner = OwnerUnder(ctx, root);
    // Leading, trailing and doubled separators are dropped: "\A\\B\" walks A, then B. An empty
    // path leaves the loop unentered and answers the id of the root itself.
    const QStringList names = path.split(QLatin1Char('\\'), Qt::SkipEmptyParts);
    for (const QString& name : names) {
        // A shared key and the login's own key may both match the name; the lowest id wins, so
        // repeated look-ups choose the same one.
        Variant child = ctx.Scalar(QStringLiteral("SELECT ID FROM AE_RG_KEYS WHERE PARENT_ID = ? AND KEY_NAME = ? COLLATE NOCASE AND ")
                                       + Visible + QStringLiteral(" ORDER BY ID LIMIT 1"),
                                   {id, name, ctx.LoginName()});
        if (child.IsNull()) {
            if (!create)
                return -1;
            // The new id becomes the parent for the next name. With only A present, the path A\B\C
            // inserts B under A and then C under B.
            const int64_t newKey = ctx.InsertId(QStringLiteral("INSERT INTO AE_RG_KEYS (PARENT_ID, KEY_NAME, OWNER_LOGIN) VALUES (?, ?, ?)"), {id, name, owner});
            child = Variant(newKey);
        }
        id = child;
    }
    return id.ToInt64();
}

void RegEnumKeys(ProcContext& ctx)
{
    // The numbered placeholder ?1 lets one bound login serve both the sub-key count and the owner
    // filter below. SUB_COUNT leaves out sub-keys the login cannot see.
    const QString columns = QStringLiteral(
        "SELECT K.ID, K.KEY_NAME, (SELECT COUNT(*) FROM AE_RG_KEYS S WHERE S.PARENT_ID = K.ID AND"
        " (S.OWNER_LOGIN = '' OR S.OWNER_LOGIN = ?1 COLLATE NOCASE)) AS SUB_COUNT FROM AE_RG_KEYS K ");
    // No key id means the top of the tree: the roots, in id order. Otherwise the key's direct
    // children come back by name.
    if (ctx.IsNull("KeyID"))
        ctx.Select(columns + QStringLiteral("WHERE K.PARENT_ID IS NULL ORDER BY K.ID"), {ctx.LoginName()});
    else
        ctx.Select(columns + QStringLiteral("WHERE K.PARENT_ID = ?2 AND (K.OWNER_LOGIN = '' OR"
                                            " K.OWNER_LOGIN = ?1 COLLATE NOCASE) ORDER BY K.KEY_NAME"),
                   {ctx.LoginName(), ctx.Param("KeyID")});
}

void RegEnumValues(ProcContext& ctx)
{
    // The result is bound into the query as 1 or 0, so a hidden or missing key gives an empty
    // result set with the usual columns rather than an error.
    const bool visible = KeyVisible(ctx, ctx.Param("KeyID"));
    db::ResultTable stored = ctx.Query(QStringLiteral("SELECT ID, NAME, DATA_VALUE, DATA_TYPE FROM AE_RG_VALUES"
                                                      " WHERE KEY_ID = ? AND ? = 1 ORDER BY NAME"),
                                       {ctx.Param("KeyID"), visible ? 1 : 0});
    db::ResultTable values;
    // DATA_TYPE is used up by Decode and not passed on. DATA_VALUE is declared Unknown because
    // each row can hold a different type.
    values.Fields = {{QStringLiteral("ID"), FieldType::Integer}, {QStringLiteral("NAME"), FieldType::String, 255},
                     {QStringLiteral("DATA_VALUE"), FieldType::Unknown}};
    for (const QVector<Variant>& row : std::as_const(stored.Rows))
        values.Rows.append({row[0], row[1], Decode(row[2], row[3])});
    ctx.AddResultSet(std::move(values));
}

void RegOpenKey(ProcContext& ctx)
{
    // Only exactly 1 creates missing keys; the registered default of -1 just looks the path up.
    const bool create = !ctx.IsNull("CanCreate") && ctx.Param("CanCreate").ToInt() == 1;
    ctx.SetReturnValue(Variant(FindKey(ctx, ctx.Param("strRootKey").ToString(),
                                       ctx.Param("strKey").ToString(), create)));
}

void RegReadValue(ProcContext& ctx)
{
    // Starts as Null and is written back on every path, so a hidden key, a missing value and a
    // stored Null look the same to the caller, and whatever was passed in @Value is replaced.
    Variant value = Variant::Null();
    if (KeyVisible(ctx, ctx.Param("KeyID"))) {
        const db::ResultTable row = ctx.Query(
            QStringLiteral("SELECT DATA_VALUE, DATA_TYPE FROM AE_RG_VALUES WHERE KEY_ID = ? AND NAME = ? COLLATE NOCASE"),
            {ctx.Param("KeyID"), ctx.Param("ValueName")});
        if (!row.Rows.isEmpty())
            value = Decode(row.Rows.first()[0], row.Rows.first()[1]);
    }
    ctx.SetParam("Value", value);
}

void RegWriteValue(ProcContext& ctx)
{
    // A key of another login gets the same message as one that does not exist.
    if (!KeyVisible(ctx, ctx.Param("KeyID")))
        ctx.Raise(QStringLiteral("Registry key %1 does not exist.").arg(ctx.Param("KeyID").ToString()));
    const QString name = ctx.Param("Name").ToString();
    if (name.isEmpty())
        ctx.Raise(QStringLiteral("A registry value needs a name."));
    // The root key itself is shared by every login; a user's values belong below it.
    if (ctx.Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_RG_KEYS WHERE ID = ? AND PARENT_ID IS NULL"
                                  " AND KEY_NAME = ? COLLATE NOCASE"),
                   {ctx.Param("KeyID"), QString::fromLatin1(CurrentUserRoot)})
            .ToInt() > 0)
        ctx.Raise(QStringLiteral("Values cannot be written on the root HKEY_CURRENT_USER itself."));
    // Encoding comes before the insert, so an array or object is refused with nothing written.
    const auto [stored, tag] = Encode(ctx, ctx.Param("Value"));
    // Relies on a unique constraint over KEY_ID and NAME. Value and tag are replaced together;
    // keeping the old tag would make Decode convert the new value to the wrong type.
    ctx.Execute(QStringLiteral("INSERT INTO AE_RG_VALUES (KEY_ID, NAME, DATA_VALUE, DATA_TYPE) VALUES (?, ?, ?, ?)"
                               " ON CONFLICT (KEY_ID, NAME) DO UPDATE SET DATA_VALUE = excluded.DATA_VALUE,"
                               " DATA_TYPE = excluded.DATA_TYPE"),
                {ctx.Param("KeyID"), name, stored, tag});
}

void RegDeleteKey(ProcContext& ctx)
{
    // A root is never deleted; sub-keys and values go with their key.
    if (ctx.Param("strKey").ToString().split(QLatin1Char('\\'), Qt::SkipEmptyParts).isEmpty())
        return;
    // Looked up without create, so deleting a missing path adds no keys and ends quietly with -1.
    const int64_t id = FindKey(ctx, ctx.Param("strRootKey").ToString(), ctx.Param("strKey").ToString(), false);
    if (id > 0)
        ctx.Execute(QStringLiteral("DELETE FROM AE_RG_KEYS WHERE ID = ?"), {Variant(id)});
}

void RenameKey(ProcContext& ctx)
{
    if (!KeyVisible(ctx, ctx.Param("KeyID")))
        ctx.Raise(QStringLiteral("Registry key %1 does not exist.").arg(ctx.Param("KeyID").ToString()));
    // A name that a path cannot reach, or one a sibling already has, would hide a key.
    const QString name = ctx.Param("Name").ToString();
    // FindKey splits paths at the backslash and skips empty parts, so neither kind of name could
    // ever match.
    if (name.isEmpty() || name.contains(QLatin1Char('\\')))
        ctx.Raise(QStringLiteral("'%1' is not a valid registry key name.").arg(name));
    // K is the key and S its siblings. Leaving out the key itself allows a change of case only,
    // such as "Tools" to "TOOLS". Siblings owned by another login do not count as a clash.
    const Variant clash = ctx.Scalar(
        QStringLiteral("SELECT S.ID FROM AE_RG_KEYS K JOIN AE_RG_KEYS S ON S.PARENT_ID = K.PARENT_ID"
                       " WHERE K.ID = ? AND S.ID <> K.ID AND S.KEY_NAME = ? COLLATE NOCASE AND"
                       " (S.OWNER_LOGIN = '' OR S.OWNER_LOGIN = ? COLLATE NOCASE)"),
        {ctx.Param("KeyID"), name, ctx.LoginName()});
    if (!clash.IsNull())
        ctx.Raise(QStringLiteral("A registry key named '%1' already exists there.").arg(name));
    // The parent test keeps roots as they are, since FindKey finds them by name; renaming one
    // changes no row and raises nothing.
    ctx.Execute(QStringLiteral("UPDATE AE_RG_KEYS SET KEY_NAME = ? WHERE ID = ? AND PARENT_ID IS NOT NULL"),
                {name, ctx.Param("KeyID")});
}

}  // namespace

// Parameters are declared with a leading @ but read by the handlers without it, so a rename has to
// be made in both places.
void RegisterRegistryProcedures(db::ProcCatalog& catalog)
{
    catalog.Register(QStringLiteral("ae_rg_RegEnumKeys"), {InParam("@KeyID", FieldType::Integer, Variant::Null())}, RegEnumKeys);

    catalog.Register(QStringLiteral("ae_rg_RegEnumValues"), {InParam("@KeyID", FieldType::Integer)}, RegEnumValues);

    // With @strKey left out, the path is empty and the root's own id is returned.
    catalog.Register(QStringLiteral("ae_rg_RegOpenKey"),
                     {InParam("@strRootKey", FieldType::String), InParam("@strKey", FieldType::String, ""),
                      InParam("@CanCreate", FieldType::Integer, -1)},
                     RegOpenKey);

    catalog.Register(QStringLiteral("ae_rg_RegReadValue"),
                     {InParam("@KeyID", FieldType::Integer), InParam("@ValueName", FieldType::String),
                      InOutParam("@Value", FieldType::Unknown, Variant::Null())},
                     RegReadValue);

    // Leaving out @Value stores a Null under the name; it does not remove the value.
    catalog.Register(QStringLiteral("ae_rg_RegWriteValue"),
                     {InParam("@KeyID", FieldType::Integer), InParam("@Name", FieldType::String),
                      InParam("@Value", FieldType::Unknown, Variant::Null())},
                     RegWriteValue);

    catalog.Register(QStringLiteral("ae_rg_RegDeleteKey"),
                     {InParam("@strRootKey", FieldType::String), InParam("@strKey", FieldType::String)}, RegDeleteKey);

    catalog.Register(QStringLiteral("ae_rg_RenameKey"), {InParam("@KeyID", FieldType::Integer), InParam("@Name", FieldType::String)},
                     RenameKey);
}

}  // namespace lw::schema
