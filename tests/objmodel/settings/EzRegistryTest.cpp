/*
 * Exercises a store of keys and typed values, laid out as a tree under two roots and kept in
 * database tables. A registry object is used by selecting a root, opening a path, optionally
 * creating it, and then reading or writing values in the open key. Its lists of sub keys and
 * values are those taken at opening, while a single read goes to the current data. Two logins with
 * separate connections show which parts of the tree are private and which are shared.
 */
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/settings/EzRegistry.h"
#include "platform/core/Exception.h"
#include "platform/core/ProgramInfo.h"
#include "platform/db/Connection.h"
#include "schema/embedded/EmbeddedSchema.h"
#include "support/db/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

// Backslashes separate the keys of a path. The demo database already holds this key under the
// server root, so tests open it without asking for creation.
const QString SettingsPath = QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick\\Settings");

// A demo database in a server folder, with two logins each on its own connection and provider.
class EzRegistryTest : public ::testing::Test {
protected:
    // The order of the members matters: the provider is built on a reference to the connection,
    // and as the later member it is destroyed first.
    struct Session {
        std::unique_ptr<lw::db::Connection> Connection;
        std::unique_ptr<TEZDataProvider> Provider;
    };

    void SetUp() override
    {
        FDb = std::make_unique<lw::test::TestDatabase>(lw::test::TestDatabase::Options{.Demo = true, .InMemory = false});
        FDb->SetLogin(Clerk);
        FAdmin = Connect(QStringLiteral("admin"), QString::fromLatin1(lw::test::TestDatabase::Password));
        FClerk = Connect(Clerk, QString::fromLatin1(lw::test::TestDatabase::Password));
    }

    // A name of its own: on a shared server another test's "clerk" may have another password.
    static inline const QString Clerk = QStringLiteral("registry_clerk");

    Session Connect(const QString& login, const QString& password)
    {
        Session s;
        s.Connection = FDb->Connect(login, password);
        s.Provider = std::make_unique<TEZDataProvider>(*s.Connection);
        return s;
    }

    // Counts the whole table, across both roots and all logins. Tests therefore compare it before
    // and after a step and do not expect a fixed number.
    int KeyRows() { return lw::test::Scalar(*FAdmin.Connection, QStringLiteral("SELECT COUNT(*) FROM AE_RG_KEYS")).ToInt(); }

    // Declared before the sessions so that it is destroyed after them, when their connections are
    // gone.
    std::unique_ptr<lw::test::TestDatabase> FDb;
    Session FAdmin;
    Session FClerk;
};

TEST_F(EzRegistryTest, TwoRootsSelectedWithoutRegardToCase)
{
    TEzRegistry registry(FAdmin.Provider.get());
    ASSERT_EQ(registry.RootKeys().size(), 2);
    EXPECT_EQ(registry.RootKey(), QStringLiteral("HKEY_CURRENT_USER"));
    EXPECT_FALSE(registry.HasCurrentKey());

    registry.SetRootKey(Variant("hkey_server"));
    EXPECT_EQ(registry.RootKey(), QStringLiteral("hkey_server"));   // the caller's spelling
    ASSERT_TRUE(registry.OpenKey(SettingsPath + QStringLiteral("\\Version"), false));

    // This is not one of the two roots, so the selection becomes empty instead of staying on the
    // previous root.
    registry.SetRootKey(Variant("HKEY_LOCAL_MACHINE"));
    EXPECT_EQ(registry.RootKey(), QString());
    EXPECT_TRUE(registry.HasCurrentKey());   // selecting a root leaves the open key alone
    // Without a root, even a request to create the key fails. The failed opening also drops the
    // key that was open until now.
    EXPECT_FALSE(registry.OpenKey(QStringLiteral("Anything"), true));
    EXPECT_FALSE(registry.HasCurrentKey());
}

TEST_F(EzRegistryTest, EachLoginHasItsOwnUserTreeAndSharesTheServerTree)
{
    const QString path = QStringLiteral("SOFTWARE\\Windows\\frmCheckRegister");
    for (const char* root : {"HKEY_CURRENT_USER", "HKEY_SERVER"}) {
        TEzRegistry admin(FAdmin.Provider.get());
        TEzRegistry clerk(FClerk.Provider.get());
        admin.SetRootKey(Variant(root));
        clerk.SetRootKey(Variant(root));
        ASSERT_TRUE(admin.OpenKey(path, true));
        ASSERT_TRUE(clerk.OpenKey(path, true));
        admin.WriteValue(QStringLiteral("Width"), Variant(640));
        clerk.WriteValue(QStringLiteral("Height"), Variant(480));

        // The starting text shows whether a read changed the variable: for a value missing from an
        // open key it must become Null, not stay "unread".
        Variant width = Variant("unread");
        Variant height = Variant("unread");
        // Clerk opened the key before admin wrote Width, yet under the server root it must get
        // 640. The read cannot come from the list taken at opening.
        clerk.ReadValue(QStringLiteral("width"), width);
        admin.ReadValue(QStringLiteral("HEIGHT"), height);
        if (QLatin1String(root) == QLatin1String("HKEY_SERVER")) {
            EXPECT_EQ(admin.CurrentKey().ToInt(), clerk.CurrentKey().ToInt());
            EXPECT_EQ(width.ToInt(), 640);
            EXPECT_EQ(height.ToInt(), 480);
        } else {
            // The same path leads to two different keys here, so neither login sees what the other
            // wrote.
            EXPECT_NE(admin.CurrentKey().ToInt(), clerk.CurrentKey().ToInt());
            EXPECT_TRUE(width.IsNull());
            EXPECT_TRUE(height.IsNull());
        }
    }
}

TEST_F(EzRegistryTest, ValuesKeepTheirType)
{
    struct Case {
        const char* name;
        Variant data;
        VarType type;
    };
    // The values sit where a type is easily lost: 1 << 40 does not fit in 32 bits, the booleans
    // could pass for 1 and 0, and the .5 in the date is a part of a day that has to survive.
    const Case cases[] = {
        {"Count", Variant(42), VarType::Int32},
        {"Big", Variant(int64_t(1) << 40), VarType::Int64},
        {"Flag", Variant(true), VarType::Boolean},
        {"Off", Variant(false), VarType::Boolean},
        {"Amount", Variant(lw::Currency::FromRaw(123456789)), VarType::Currency},
        {"Cutoff", Variant::FromDate(46000.5), VarType::Date},
        {"Rate", Variant(2.5), VarType::Double},
        {"Code", Variant("007"), VarType::String},   // a text of digits stays a text
        {"Number text", Variant("12.50"), VarType::String},
        {"Empty", Variant(""), VarType::String},
        {"Nothing", Variant::Null(), VarType::Null},
    };
    {
        // The writer's block ends before the reader opens the key. The reader's list is filled at
        // opening, so opening it earlier would leave the new values out.
        TEzRegistry writer(FAdmin.Provider.get());
        ASSERT_TRUE(writer.OpenKey(QStringLiteral("Types"), true));
        for (const Case& c : cases)
            writer.WriteValue(QString::fromLatin1(c.name), c.data);
    }
    TEzRegistry reader(FAdmin.Provider.get());
    ASSERT_TRUE(reader.OpenKey(QStringLiteral("types"), false));
    // The count includes "Nothing": a value written as Null is still an entry of the key.
    ASSERT_EQ(reader.Values().size(), std::size(cases));
    for (const Case& c : cases) {
        Variant read;
        reader.ReadValue(QString::fromLatin1(c.name), read);
        EXPECT_EQ(read.Type(), c.type) << c.name;
        // A Null has nothing beyond its type to compare, so it is let through once the type has
        // matched.
        EXPECT_TRUE(read.Type() == VarType::Null || read.Compare(c.data) == 0) << c.name << " " << read.DebugText().toStdString();
        // The listing at opening holds the same typed data.
        for (const TRegValueEntry& entry : reader.Values()) {
            if (entry.Name == QLatin1String(c.name)) {
                EXPECT_EQ(entry.Data.Type(), c.type) << c.name;
            }
        }
    }
    // Rewriting a value replaces its type too.
    reader.WriteValue(QStringLiteral("COUNT"), Variant("many"));
    Variant read;
    reader.ReadValue(QStringLiteral("Count"), read);
    EXPECT_EQ(read.Type(), VarType::String);
    // A list has no stored form among the value types, so writing it is refused with an exception.
    EXPECT_THROW(reader.WriteValue(QStringLiteral("List"), Variant(QVector<Variant>{1, 2})), lw::db::DatabaseError);
}

TEST_F(EzRegistryTest, KeysAreMadeOnDemandAndListed)
{
    TEzRegistry registry(FAdmin.Provider.get());
    registry.SetRootKey(Variant("HKEY_SERVER"));
    EXPECT_FALSE(registry.OpenKey(QStringLiteral("Shop\\Front\\Door"), false));
    // One call creates the missing levels as well: Shop, Front and Door.
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Shop\\Front\\Door"), true));
    EXPECT_TRUE(registry.SubKeys().isEmpty());
    EXPECT_TRUE(registry.Values().isEmpty());
    EXPECT_EQ(registry.CurrentPath(), QStringLiteral("Shop\\Front\\Door"));
    registry.WriteValue(QStringLiteral("Color"), Variant("red"));
    EXPECT_FALSE(registry.ValueExists(QStringLiteral("Color")));   // the list is the one read at opening
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Shop\\Back"), true));
    registry.WriteValue(QStringLiteral("Width"), Variant(3));

    ASSERT_TRUE(registry.OpenKey(QStringLiteral("shop"), false));
    QStringList names;
    registry.GetKeyNames(names);
    // Back comes first although Front was created earlier, so the order is not that of creation.
    EXPECT_EQ(names, QStringList({QStringLiteral("Back"), QStringLiteral("Front")}));
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Shop\\Front\\Door"), false));
    EXPECT_TRUE(registry.ValueExists(QStringLiteral("COLOR")));
    // The list passed in is replaced, not extended: the two key names from before are gone.
    registry.GetValueNames(names);
    EXPECT_EQ(names, QStringList({QStringLiteral("Color")}));

    registry.CloseKey();
    // With no key open, a read leaves the variable as it was. This differs from a value missing in
    // an open key, which reads as Null.
    Variant untouched = Variant("mine");
    registry.ReadValue(QStringLiteral("Color"), untouched);
    EXPECT_EQ(untouched.ToString(), QStringLiteral("mine"));
    registry.GetKeyNames(names);
    EXPECT_TRUE(names.isEmpty());
    EXPECT_FALSE(registry.ValueExists(QStringLiteral("Color")));
}

TEST_F(EzRegistryTest, KeyExistsLooksUpWithoutCreatingOrDisturbingTheOpenKey)
{
    TEzRegistry registry(FAdmin.Provider.get());
    registry.SetRootKey(Variant("HKEY_SERVER"));
    const int before = KeyRows();
    EXPECT_FALSE(registry.KeyExists(QStringLiteral("Nowhere\\Deep")));
    EXPECT_EQ(KeyRows(), before);
    EXPECT_TRUE(registry.KeyExists(SettingsPath + QStringLiteral("\\version")));

    ASSERT_TRUE(registry.OpenKey(SettingsPath, false));
    const Variant id = registry.CurrentKey();
    const int subKeys = registry.SubKeys().size();
    EXPECT_FALSE(registry.KeyExists(QStringLiteral("Nowhere")));
    // SOFTWARE is found while a key far below it is open, so the path is looked up from the root
    // and not from the open key.
    EXPECT_TRUE(registry.KeyExists(QStringLiteral("SOFTWARE")));
    EXPECT_EQ(registry.CurrentKey().ToInt(), id.ToInt());
    EXPECT_EQ(registry.CurrentPath(), SettingsPath);
    EXPECT_EQ(registry.SubKeys().size(), subKeys);
    EXPECT_EQ(KeyRows(), before);

    // Under the user's root the same path is another key.
    registry.SetRootKey(Variant("HKEY_CURRENT_USER"));
    EXPECT_FALSE(registry.KeyExists(SettingsPath + QStringLiteral("\\Version")));
}

TEST_F(EzRegistryTest, RenameAndDeleteWithSubKeys)
{
    TEzRegistry registry(FClerk.Provider.get());
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Companies\\Acme\\Generators"), true));
    registry.WriteValue(QStringLiteral("Customer Code"), Variant(17));
    // Beta serves twice: as the sibling whose name blocks a rename, and as the key that must
    // survive the deletion of its neighbour.
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Companies\\Beta"), true));
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Companies\\Acme"), false));
    // The new name applies to the open key and is a single name, not a path. The sub key and its
    // value 17 stay attached and are reached through the new path.
    registry.RenameKey(QStringLiteral("Acme Ltd"));
    EXPECT_FALSE(registry.KeyExists(QStringLiteral("Companies\\Acme")));
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Companies\\Acme Ltd\\Generators"), false));
    Variant code;
    registry.ReadValue(QStringLiteral("Customer Code"), code);
    EXPECT_EQ(code.ToInt(), 17);

    // A name a path cannot reach, or one a sibling has, is refused.
    ASSERT_TRUE(registry.OpenKey(QStringLiteral("Companies\\Acme Ltd"), false));
    // "beta" clashes with the sibling "Beta" because names are compared without regard to case;
    // the next name is refused for its backslash, which would read as a separator.
    EXPECT_THROW(registry.RenameKey(QStringLiteral("beta")), lw::db::DatabaseError);
    EXPECT_THROW(registry.RenameKey(QStringLiteral("A\\B")), lw::db::DatabaseError);

    const int before = KeyRows();
    EXPECT_TRUE(registry.DeleteKey(QStringLiteral("Companies\\Acme Ltd")));
    EXPECT_FALSE(registry.HasCurrentKey());
    // Two rows go: "Acme Ltd" itself and its sub key "Generators". The deleted key was the open
    // one, so it is closed as well.
    EXPECT_EQ(KeyRows(), before - 2);
    EXPECT_FALSE(registry.KeyExists(QStringLiteral("Companies\\Acme Ltd\\Generators")));
    EXPECT_TRUE(registry.KeyExists(QStringLiteral("Companies\\Beta")));
    // Deleting a path that does not exist counts as success.
    EXPECT_TRUE(registry.DeleteKey(QStringLiteral("Companies\\Never There")));

    // Another login deleting the same path under its own user tree touches nothing of ours.
    TEzRegistry admin(FAdmin.Provider.get());
    admin.DeleteKey(QStringLiteral("Companies"));
    EXPECT_TRUE(registry.KeyExists(QStringLiteral("Companies\\Beta")));
}

TEST_F(EzRegistryTest, UserValuesCannotGoOnTheSharedUserRoot)
{
    TEzRegistry registry(FAdmin.Provider.get());
    // An empty path opens the root itself, here the default HKEY_CURRENT_USER. The opening
    // succeeds, and only the write is refused.
    ASSERT_TRUE(registry.OpenKey(QString(), false));
    EXPECT_THROW(registry.WriteValue(QStringLiteral("Language"), Variant("English")), lw::db::DatabaseError);
}

TEST_F(EzRegistryTest, NewDemoDatabaseHoldsTheProgramVersion)
{
    TEzRegistry registry(FClerk.Provider.get());
    registry.SetRootKey(Variant("HKEY_SERVER"));
    // Opened without creation and by the clerk login, so the key must come with the new database
    // and be readable by a login other than admin.
    ASSERT_TRUE(registry.OpenKey(SettingsPath + QStringLiteral("\\Version"), false));
    const lw::Version version = lw::ProgramVersion();
    const std::pair<const char*, int> parts[] = {
        {"Major", version.Major}, {"Minor", version.Minor}, {"Release", version.Release}, {"Build", version.Build}};
    for (const auto& [name, number] : parts) {
        Variant read;
        registry.ReadValue(QString::fromLatin1(name), read);
        EXPECT_EQ(read.Type(), VarType::Int32) << name;
        EXPECT_EQ(read.ToInt(), number) << name;
    }
}

}  // namespace
