/*
 * Exercises a tree of setting keys and values laid over a registry kept in a test database. The
 * fixture writes a few settings straight through TEzRegistry and then builds a root on the same
 * provider. Tests change settings through the tree and check the outcome with a separate registry
 * object, so a value that was only cached cannot pass for a saved one. Traced procedure calls show
 * when the tree goes to the database and when it answers from memory.
 */
#include "ObjectModelFixture.h"

#include "objmodel/settings/EzRegistry.h"
#include "objmodel/settings/EzRegistrySettingSource.h"
#include "objmodel/settings/SettingKey.h"
#include "objmodel/settings/SettingValue.h"
#include "platform/core/Exception.h"

namespace {

// The tree takes this path and the name "Settings" apart, while Write and Read join the two
// themselves; all three must keep meaning the same key.
const QString ProductPath = QStringLiteral("SOFTWARE\\Brindlecote, Inc.\\Ledgerwick");

// The shared settings tree on a database whose registry already holds a few settings.
class SettingsTreeTest : public ObjectModelTest {
protected:
    void SetUp() override
    {
        // The base fixture comes first, because Write and NewRoot both need its provider. The
        // three seeded values differ in type (text, integer, date) so that a test can check that
        // the type survives loading.
        ObjectModelTest::SetUp();
        Write(QStringLiteral("Companies\\Acme\\DefaultAccount"), QStringLiteral("Accounts Payable"), Variant("2000"));
        Write(QStringLiteral("Companies\\Acme\\Generators"), QStringLiteral("Customer Code"), Variant(12));
        Write(QStringLiteral("Companies\\Beta"), QStringLiteral("Since"), Variant::FromDate(45000));
        FRoot = NewRoot();
    }

    void TearDown() override
    {
        // The tree is dropped before the base fixture is torn down, as its setting source was
        // built on the provider.
        FRoot.reset();
        ObjectModelTest::TearDown();
    }

    std::unique_ptr<TSettingKey> NewRoot()
    {
        // The root owns its source. Each call gives a tree with nothing loaded yet, which is how a
        // test reads back what an earlier tree saved.
        return std::make_unique<TSettingKey>(std::make_unique<TEzRegistrySettingSource>(Provider(), QStringLiteral("HKEY_SERVER")),
                                             ProductPath, QStringLiteral("Settings"));
    }

    // Writes one value below the settings key, straight through the registry.
    void Write(const QString& key, const QString& name, const Variant& data)
    {
        TEzRegistry registry(Provider());
        registry.SetRootKey(Variant("HKEY_SERVER"));
        // The true creates the key when it is absent. A failed ASSERT leaves only this helper, not
        // the test that called it.
        ASSERT_TRUE(registry.OpenKey(ProductPath + QStringLiteral("\\Settings\\") + key, true));
        registry.WriteValue(name, data);
    }

    // The value in the registry; "<missing key>" when the key is not there.
    Variant Read(const QString& key, const QString& name)
    {
        TEzRegistry registry(Provider());
        registry.SetRootKey(Variant("HKEY_SERVER"));
        // Opening with false keeps the check from creating the very key it looks for.
        if (!registry.OpenKey(ProductPath + QStringLiteral("\\Settings\\") + key, false))
            return Variant("<missing key>");
        Variant data;
        registry.ReadValue(name, data);
        return data;
    }

    // Counts the write procedure in the trace, so StartTrace has to run before the save that is
    // measured.
    int Writes() const { return int(TracedProcs().count(QStringLiteral("ae_rg_RegWriteValue"))); }

    std::unique_ptr<TSettingKey> FRoot;
};

TEST_F(SettingsTreeTest, KeysLoadOnFirstUseAndMatchWithoutRegardToCase)
{
    EXPECT_EQ(FRoot->GetKeyCount(), 0);   // a root is not loaded
    TSettingKey* companies = FRoot->GetKey(QStringLiteral("Companies"));
    // Path() names the parent only: the key "Companies" answers the path that ends in "Settings".
    EXPECT_EQ(companies->Path(), ProductPath + QStringLiteral("\\Settings"));
    EXPECT_EQ(companies->KeyNames(), QStringList({QStringLiteral("Acme"), QStringLiteral("Beta")}));

    StartTrace();
    // Another spelling must give the same object. A second object for one key could hold different
    // unsaved values.
    EXPECT_EQ(FRoot->GetKey(QStringLiteral("companies")), companies);
    TSettingKey* acme = companies->GetKeyByIndex(0);
    EXPECT_EQ(companies->GetKey(QStringLiteral("ACME")), acme);
    const QStringList afterFirstUse = TracedProcs();
    EXPECT_FALSE(afterFirstUse.isEmpty());   // Acme was read once, when first asked for
    EXPECT_EQ(companies->GetKey(QStringLiteral("acme")), acme);
    // The trace is compared as a whole list, so one further database call of whatever kind by the
    // third lookup would show.
    EXPECT_EQ(TracedProcs(), afterFirstUse);

    // Lookup ignores case, but Name() keeps the spelling stored in the registry.
    TSettingValue* account = acme->GetKey(QStringLiteral("DefaultAccount"))->GetValue(QStringLiteral("accounts payable"));
    EXPECT_EQ(account->Name(), QStringLiteral("Accounts Payable"));
    EXPECT_EQ(account->GetAsString(), QStringLiteral("2000"));
    EXPECT_FALSE(account->Modified());
    TSettingValue* code = acme->GetKey(QStringLiteral("Generators"))->GetValue(QStringLiteral("CUSTOMER CODE"));
    EXPECT_EQ(code->GetAsVariant().Type(), VarType::Int32);
    EXPECT_EQ(code->GetAsInteger(), 12);
    EXPECT_EQ(companies->GetKey(QStringLiteral("Beta"))->GetValue(QStringLiteral("Since"))->GetAsVariant().Type(), VarType::Date);
    // Loading and reading stored values must not mark anything as changed, or the next save would
    // write them all back.
    EXPECT_FALSE(FRoot->Modified());
}

TEST_F(SettingsTreeTest, SavingWritesOnlyWhatChanged)
{
    TSettingKey* generators = FRoot->GetKey(QStringLiteral("Companies"))->GetKey(QStringLiteral("Acme"))->GetKey(QStringLiteral("Generators"));
    TSettingValue* code = generators->GetValue(QStringLiteral("Customer Code"));
    StartTrace();
    FRoot->Save();
    EXPECT_TRUE(TracedProcs().isEmpty());

    code->SetAsVariant(Variant(13));
    EXPECT_TRUE(code->Modified());
    // A change to one value shows in its key and all the way up to the root, on which Save is
    // called.
    EXPECT_TRUE(generators->Modified());
    EXPECT_TRUE(FRoot->Modified());
    FRoot->Save();
    EXPECT_EQ(Writes(), 1);
    EXPECT_FALSE(code->Modified());
    EXPECT_EQ(Read(QStringLiteral("Companies\\Acme\\Generators"), QStringLiteral("Customer Code")).ToInt(), 13);

    FRoot->Save();
    // The trace keeps growing, so a needless second write would make this 2.
    EXPECT_EQ(Writes(), 1);
}

TEST_F(SettingsTreeTest, ReadingAMissingValueMakesAnEmptyTextThatIsSaved)
{
    // The seed has no DefaultAccount below Beta. Asking for the key and then the value makes both
    // in memory, which already counts as a change of the tree.
    TSettingKey* defaults = FRoot->GetKey(QStringLiteral("Companies"))->GetKey(QStringLiteral("Beta"))->GetKey(QStringLiteral("DefaultAccount"));
    TSettingValue* missing = defaults->GetValue(QStringLiteral("Accounts Receivable"));
    EXPECT_EQ(missing->GetAsVariant().Type(), VarType::String);
    EXPECT_EQ(missing->GetAsString(), QString());
    EXPECT_TRUE(FRoot->Modified());

    EXPECT_EQ(missing->GetAsInteger(), 0);
    // One empty value makes its key and the root report StateEmpty, although Beta also holds
    // "Since". Giving the value the text "12" is enough to turn the root to StateOk.
    for (const TAbstractSetting* s : std::initializer_list<const TAbstractSetting*>{missing, defaults, FRoot.get()})
        EXPECT_EQ(s->GetState(), TAbstractSetting::StateEmpty) << s->Name().toStdString();
    missing->SetAsVariant(Variant("12"));
    EXPECT_EQ(missing->GetAsInteger(), 12);
    EXPECT_EQ(FRoot->GetState(), TAbstractSetting::StateOk);
    // Setting the text is accepted as it stands; only reading it as an integer raises.
    missing->SetAsVariant(Variant("twelve"));
    EXPECT_THROW(missing->GetAsInteger(), lw::EConvertError);

    missing->SetAsVariant(Variant(QString()));
    FRoot->Save();
    const Variant saved = Read(QStringLiteral("Companies\\Beta\\DefaultAccount"), QStringLiteral("Accounts Receivable"));
    EXPECT_EQ(saved.Type(), VarType::String);
    // The "<missing key>" marker is a string too, so this comparison, not the type check, proves
    // that Save created the key.
    EXPECT_EQ(saved.ToString(), QString());
}

TEST_F(SettingsTreeTest, ARenamedKeyTakesTheSettingsBelowItAlong)
{
    TSettingKey* companies = FRoot->GetKey(QStringLiteral("Companies"));
    TSettingKey* acme = companies->GetKey(QStringLiteral("Acme"));
    TSettingValue* code = acme->GetKey(QStringLiteral("Generators"))->GetValue(QStringLiteral("Customer Code"));
    TSettingValue* account = acme->GetKey(QStringLiteral("DefaultAccount"))->GetValue(QStringLiteral("Accounts Payable"));

    // The pointers fetched above stay usable after the rename, and what they save must land below
    // the new name.
    acme->Rename(QStringLiteral("Acme Ltd"));
    EXPECT_EQ(acme->Name(), QStringLiteral("Acme Ltd"));
    EXPECT_EQ(code->Path(), ProductPath + QStringLiteral("\\Settings\\Companies\\Acme Ltd\\Generators"));
    code->SetAsVariant(Variant(40));
    account->SetAsVariant(Variant("2100"));
    FRoot->Save();

    EXPECT_EQ(Read(QStringLiteral("Companies\\Acme Ltd\\Generators"), QStringLiteral("Customer Code")).ToInt(), 40);
    EXPECT_EQ(Read(QStringLiteral("Companies\\Acme Ltd\\DefaultAccount"), QStringLiteral("Accounts Payable")).ToString(),
              QStringLiteral("2100"));
    // The marker depends on the key alone, so the value name given here plays no part.
    EXPECT_EQ(Read(QStringLiteral("Companies\\Acme"), QStringLiteral("Customer Code")).ToString(), QStringLiteral("<missing key>"));

    // A new tree (the next log-in) finds the company under its new name with the saved number.
    FRoot = NewRoot();
    // Pointers into the earlier tree are not used from here on; code is looked up again before it
    // is needed.
    TSettingKey* reloaded = FRoot->GetKey(QStringLiteral("Companies"));
    EXPECT_EQ(reloaded->KeyNames(), QStringList({QStringLiteral("Acme Ltd"), QStringLiteral("Beta")}));
    EXPECT_EQ(reloaded->GetKey(QStringLiteral("acme ltd"))->GetKey(QStringLiteral("Generators"))
                  ->GetValue(QStringLiteral("Customer Code"))->GetAsInteger(),
              40);
    // A value's rename changes nothing.
    code = reloaded->GetKey(QStringLiteral("Acme Ltd"))->GetKey(QStringLiteral("Generators"))->GetValue(QStringLiteral("Customer Code"));
    code->Rename(QStringLiteral("Vendor Code"));
    EXPECT_EQ(code->Name(), QStringLiteral("Customer Code"));
}

}  // namespace
