// The data-set combo box and its "Lookup Keys" dialog over a set of printed checks,
// the dialog's advanced search over the demo books, and SelectLookupKeys.
#include "controls/combos/CBUniversal.h"
#include "controls/manager/WindowFactoryRegistry.h"
#include "controls/combos/fCBUniversalLookup.h"
#include "engine/operations/AEDataProvider.h"
#include "platform/core/Currency.h"
#include "platform/core/DateTime.h"
#include "platform/db/MemTable.h"
#include "support/db/TestDatabase.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using lw::db::FieldType;
using lw::test::Boxes;
using lw::test::Dialogs;

namespace {

// AppendRow fills fields by position, so this order and the value order in AddChecks have to
// change together.
QVector<lw::db::FieldDef> CheckFields()
{
    return {{QStringLiteral("ID"), FieldType::Integer},
            {QStringLiteral("CHECK_NUMBER"), FieldType::Integer},
            {QStringLiteral("NAME"), FieldType::String, 40},
            {QStringLiteral("AMOUNT"), FieldType::Currency},
            {QStringLiteral("PRINTED"), FieldType::DateTime}};
}

// Four printed checks, stored out of number order.
template <class Set>
void AddChecks(Set& set)
{
    const auto day = [](int d) { return Variant::FromDate(lw::DateToSerial(QDate(2026, 3, d))); };
    const auto money = [](const char* text) { return Variant(Currency::FromString(QString::fromLatin1(text))); };
    // The IDs 11 to 14 match neither check numbers nor positions, so a test that mixes up key,
    // number and index fails. The quote in O'Brien and the 5 in Crabtree 5 Ltd serve the filter
    // cases.
    set.AppendRow({11, 130, QStringLiteral("Birch Supply"), money("1.5"), day(2)});
    set.AppendRow({12, 121, QStringLiteral("O'Brien Tools"), money("20"), day(5)});
    set.AppendRow({13, 125, QStringLiteral("Abbot Paper"), money("35.25"), day(2)});
    set.AppendRow({14, 105, QStringLiteral("Crabtree 5 Ltd"), money("12"), day(9)});
}

// A table whose rows the test appends (AppendRow is for backends).
class CheckTable : public lw::db::MemTable {
public:
    CheckTable() : MemTable(CheckFields()) {}
    // The same name as RecordSet's method lets the AddChecks template fill both kinds. Append
    // starts a record and Post stores it; values go to the fields by position.
    void AppendRow(const QVector<Variant>& values)
    {
        Append();
        for (int i = 0; i < values.size(); ++i)
            Fields(i).SetValue(values[i]);
        Post();
    }
};

// Events go straight to the target and are handled before the call returns, whichever widget has
// the focus. Keys that type a character need their text as well.
void Key(QWidget* target, int key, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

template <class T>
T* Child(QObject& parent, const char* name)
{
    T* child = parent.findChild<T*>(QLatin1String(name));
    // EXPECT and not ASSERT, because ASSERT can't be used in a function that returns a value;
    // after a failure the caller gets null.
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Moves a field in "Fields Order" by the buttons.
void MoveField(QDialog& dialog, int row, const char* button)
{
    // The buttons act on the current row, so it has to be set before the click.
    Child<QListWidget>(dialog, "lbTabOrder")->setCurrentRow(row);
    Child<QToolButton>(dialog, button)->click();
}

QStringList ItemTexts(const QComboBox& combo)
{
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts << combo.itemText(i);
    return texts;
}

class CBUniversalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FChecks = std::make_unique<lw::db::RecordSet>(CheckFields());
        AddChecks(*FChecks);
        FHost = std::make_unique<QWidget>();
        new QVBoxLayout(FHost.get());
        FHost->resize(400, 120);
        FHost->show();
    }

    // A combo over the printed checks as the printed-checks window sets it up.
    TCBUniversal& Combo(lw::db::RecordSet* data = nullptr, const QStringList& extra = {})
    {
        auto* combo = new TCBUniversal(FHost.get());
        combo->setObjectName(QStringLiteral("cbPrintedChecks"));
        FHost->layout()->addWidget(combo);
        combo->SetOnSmartChange(lw::ui::NotifyEvent(nullptr, [this](QObject*) { ++SmartChanges; }));
        combo->SetExtraItem(extra);
        combo->SetDataSource(data ? data : FChecks.get());
        combo->SetSearchField(QStringLiteral("ID"));
        combo->SetDisplayFields({QStringLiteral("CHECK_NUMBER"), QStringLiteral("NAME")});
        // Loaded comes after the properties are set. The tests call RefreshItems themselves, so
        // that a saved field order can be added before it.
        combo->Loaded();
        return *combo;
    }

    // The dialog over the checks, searching the two display fields and the extra ones.
    std::unique_ptr<TfrmCBUniversalLookup> Lookup(const QString& baseFilter = {}, const QStringList& extra = {})
    {
        auto lookup = std::make_unique<TfrmCBUniversalLookup>();
        TLookupKeysSettings settings;
        settings.BaseFilter = baseFilter;
        settings.KeyField = QStringLiteral("ID");
        settings.DisplayFields = {QStringLiteral("CHECK_NUMBER"), QStringLiteral("NAME")};
        settings.ExtraFields = extra;
        lookup->Setup(settings, nullptr, Variant(), FChecks.get());
        return lookup;
    }

    // Declared before FHost and therefore destroyed after it, because the combos in the host were
    // given a raw pointer to this set.
    std::unique_ptr<lw::db::RecordSet> FChecks;
    std::unique_ptr<QWidget> FHost;
    int SmartChanges = 0;
};

TEST_F(CBUniversalTest, TheValueSelectsItsRowAndTheExtraRowStandsForNothing)
{
    TCBUniversal& combo = Combo(nullptr, {QStringLiteral("All Bills")});
    combo.RefreshItems();
    // A record set is shown by the first display field; the extra row comes first.
    EXPECT_EQ(ItemTexts(combo), (QStringList{"All Bills\t ", "105\tCrabtree 5 Ltd", "121\tO'Brien Tools", "125\tAbbot Paper",
                                             "130\tBirch Supply"}));
    // RefreshItems sorts the record set itself, which turns the appended order 130, 121, 125, 105
    // into the one above.
    EXPECT_EQ(FChecks->Sort(), QStringLiteral("CHECK_NUMBER ASC"));
    EXPECT_EQ(combo.currentIndex(), 0);
    // The list text separates its columns with a tab, while the edit text joins them with a comma
    // and leaves out the extra row's blank column.
    EXPECT_EQ(combo.EditText(0), QStringLiteral("All Bills"));

    combo.SetID(12);
    // Key 12 belongs to check 121, second by number and third after the extra row, hence index 2.
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_EQ(combo.EditText(2), QStringLiteral("121, O'Brien Tools"));
    // A key no row has keeps the row, and the value becomes the row's key again.
    combo.SetID(999);
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_EQ(combo.ID(), Variant(12));
    combo.SetID(Variant());
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_TRUE(combo.ID().IsUnassigned());

    // Without an extra row, no value selects nothing; a table keeps its own order.
    CheckTable table;
    AddChecks(table);
    TCBUniversal& plain = Combo(&table);
    plain.RefreshItems();
    EXPECT_EQ(plain.currentIndex(), -1);
    EXPECT_EQ(ItemTexts(plain).first(), QStringLiteral("130\tBirch Supply"));
    EXPECT_TRUE(table.Sort().isEmpty());
    // Selecting a row first shows that the empty value clears a selection, not just that none was
    // ever made.
    plain.SetID(13);
    plain.SetID(Variant());
    EXPECT_EQ(plain.currentIndex(), -1);
}

TEST_F(CBUniversalTest, TypingSearchesTheOpenListAndTheValueIsToldOnceItCloses)
{
    TCBUniversal& combo = Combo();
    combo.RefreshItems();
    combo.setFocus();
    SmartChanges = 0;

    // The first digit goes to the closed combo and opens the list; later keys go to the view,
    // which takes the input while the list is open.
    Key(&combo, Qt::Key_1, QStringLiteral("1"));
    EXPECT_TRUE(combo.DroppedDown());
    Key(combo.view(), Qt::Key_2, QStringLiteral("2"));
    EXPECT_EQ(combo.IncrementalText(), QStringLiteral("12"));
    // Both 121 and 125 begin with 12; the first of them in the list 105, 121, 125, 130 wins.
    EXPECT_EQ(combo.currentIndex(), 1);   // 121
    Key(combo.view(), Qt::Key_Backspace);
    EXPECT_EQ(combo.IncrementalText(), QStringLiteral("1"));
    Key(combo.view(), Qt::Key_Escape);
    EXPECT_TRUE(combo.IncrementalText().isEmpty());
    EXPECT_TRUE(combo.DroppedDown());   // the first Escape only clears the typed text
    EXPECT_EQ(SmartChanges, 0);
    combo.hidePopup();
    EXPECT_EQ(SmartChanges, 1);   // closed on another row than before

    // Browsing the open list tells nothing until it closes, and closing where it
    // started tells nothing at all.
    SmartChanges = 0;
    combo.showPopup();
    Key(combo.view(), Qt::Key_Down);
    Key(combo.view(), Qt::Key_Down);
    EXPECT_EQ(SmartChanges, 0);
    Key(combo.view(), Qt::Key_Return);
    EXPECT_FALSE(combo.DroppedDown());
    // Two Downs from index 1 lead to 3, which is check 130 with the key 11, and count as one
    // change.
    EXPECT_EQ(combo.currentIndex(), 3);
    EXPECT_EQ(combo.ID(), Variant(11));
    EXPECT_EQ(SmartChanges, 1);
    combo.showPopup();
    combo.hidePopup();
    EXPECT_EQ(SmartChanges, 1);
}

TEST_F(CBUniversalTest, SearchTextsBecomeSafeConditionsOfTheFilter)
{
    struct Case {
        const char* name;
        // The searched part is put in brackets behind a base filter, or AND would bind to its
        // first condition only. With AMOUNT > 15 the 5 leaves nothing, since Crabtree 5 Ltd has
        // the amount 12.
        QString base;
        const char* field;
        const char* text;
        QString filter;
        QStringList names;   // the rows left, by check number
    };
    const QStringList all = {"Birch Supply", "O'Brien Tools", "Abbot Paper", "Crabtree 5 Ltd"};
    // Under "(All)" each field that can take the text gives a condition, joined with OR: 5 is a
    // number and a text, ab only a text. Text that doesn't convert to the field's type gives none,
    // so 1.5'); x leaves the base filter as it is. A quote is doubled, and a date is rewritten as
    // month/day/year with two-digit parts.
    const Case cases[] = {
        {"all fields, a number", {}, "(All)", "5", "CHECK_NUMBER = 5 OR NAME LIKE '*5*'", {"Crabtree 5 Ltd"}},
        {"all fields, a word", {}, "(All)", "ab", "NAME LIKE '*ab*'", {"Abbot Paper", "Crabtree 5 Ltd"}},
        {"a quote", {}, "NAME", "o'b", "NAME LIKE '*o''b*'", {"O'Brien Tools"}},
        {"a base filter", "AMOUNT > 15", "(All)", "5", "AMOUNT > 15 AND (CHECK_NUMBER = 5 OR NAME LIKE '*5*')", {}},
        {"a decimal", {}, "AMOUNT", "1.5", "AMOUNT = 1.5", {"Birch Supply"}},
        {"a date", {}, "PRINTED", "3/2/2026", "PRINTED = #03/02/2026#", {"Birch Supply", "Abbot Paper"}},
        {"no number: the base alone", "AMOUNT > 15", "AMOUNT", "1.5'); x", "AMOUNT > 15", {"O'Brien Tools", "Abbot Paper"}},
        {"no date", {}, "PRINTED", "#1#", {}, all},
    };
    for (const Case& c : cases) {
        // The extra fields make AMOUNT and PRINTED selectable. For "(All)" the dialog is replaced
        // below, so that the expected filters name only CHECK_NUMBER and NAME.
        auto lookup = Lookup(c.base, {QStringLiteral("AMOUNT"), QStringLiteral("PRINTED")});
        if (QLatin1String(c.field) == QLatin1String("(All)")) {
            // "(All)" over the two display fields only.
            lookup = std::make_unique<TfrmCBUniversalLookup>();
            TLookupKeysSettings settings;
            settings.BaseFilter = c.base;
            settings.KeyField = QStringLiteral("ID");
            settings.DisplayFields = {QStringLiteral("CHECK_NUMBER"), QStringLiteral("NAME")};
            lookup->Setup(settings, nullptr, Variant(), FChecks.get());
        }
        Child<QComboBox>(*lookup, "cbKeyField")->setCurrentText(QLatin1String(c.field));
        Child<QLineEdit>(*lookup, "edtKey")->setText(QLatin1String(c.text));
        Key(Child<QLineEdit>(*lookup, "edtKey"), Qt::Key_Return);
        EXPECT_EQ(FChecks->Filter(), c.filter) << c.name;
        QStringList names;
        // Filtering is on while the dialog is open, so the walk from First to Eof meets only the
        // rows that pass.
        for (FChecks->First(); !FChecks->Eof(); FChecks->Next())
            names << FChecks->FieldByName(QStringLiteral("NAME")).AsString();
        EXPECT_EQ(names, c.names) << c.name;
        // Closing leaves the text set with filtering off.
        lookup->reject();
        EXPECT_EQ(FChecks->Filter(), c.filter) << c.name;
        EXPECT_FALSE(FChecks->Filtered()) << c.name;
        EXPECT_EQ(FChecks->RecordCount(), 4) << c.name;
    }
}

TEST_F(CBUniversalTest, FieldsReorderedInTheLookupAreShownAndKeptForSaving)
{
    TCBUniversal& combo = Combo();
    combo.RefreshItems();
    combo.SetID(13);
    SmartChanges = 0;
    // NAME up, then OK: the combo shows NAME first and reports the change for saving.
    Dialogs().Queue([](QDialog& dialog) {
        MoveField(dialog, 1, "sbtnUp");
        // The moved field stays the current one, so another click would move the same field again.
        EXPECT_EQ(Child<QListWidget>(dialog, "lbTabOrder")->currentRow(), 0);
        Child<QPushButton>(dialog, "btnOK")->click();
    });
    // The dialog runs inside this call, and the queued script plays the user. It has to be queued
    // before the key, and the dialog is closed when Key returns.
    Key(&combo, Qt::Key_F3);
    ASSERT_EQ(Dialogs().Shown().size(), 1u);
    EXPECT_EQ(Dialogs().Shown()[0].Title, QStringLiteral("Lookup Keys"));
    EXPECT_EQ(combo.DisplayFields(), (QStringList{"NAME", "CHECK_NUMBER"}));
    EXPECT_TRUE(combo.DisplayFieldsChanged());
    EXPECT_EQ(combo.EditText(combo.currentIndex()), QStringLiteral("Abbot Paper, 125"));
    EXPECT_EQ(combo.ID(), Variant(13));
    EXPECT_FALSE(FChecks->Filtered());
    // A later lookup closed with the order as it is keeps the change for saving.
    Dialogs().Queue([](QDialog& dialog) { Child<QPushButton>(dialog, "btnOK")->click(); });
    Key(&combo, Qt::Key_F3);
    EXPECT_EQ(combo.DisplayFields(), (QStringList{"NAME", "CHECK_NUMBER"}));
    EXPECT_TRUE(combo.DisplayFieldsChanged());

    // Moved back before OK: nothing changed.
    TCBUniversal& other = Combo();
    other.RefreshItems();
    Dialogs().Queue([](QDialog& dialog) {
        MoveField(dialog, 1, "sbtnUp");
        // NAME is at row 0 after the first move, so Down from there restores the order. The final
        // order decides whether the fields changed, not the clicks.
        MoveField(dialog, 0, "sbtnDown");
        Child<QPushButton>(dialog, "btnOK")->click();
    });
    Key(&other, Qt::Key_F3);
    EXPECT_EQ(other.DisplayFields(), (QStringList{"CHECK_NUMBER", "NAME"}));
    EXPECT_FALSE(other.DisplayFieldsChanged());

    // A saved order is applied at the first refresh, unless it names another field.
    struct Case {
        QStringList saved;
        QStringList shown;
    };
    // A saved list counts only if it names the same fields once each, whatever the letter case,
    // and it is then shown in its own spelling. An unknown field, a missing one or a double such
    // as NAME and name leaves the order that was set.
    const Case cases[] = {{{"name", "CHECK_NUMBER"}, {"name", "CHECK_NUMBER"}},
                          {{"NAME", "PAYEE"}, {"CHECK_NUMBER", "NAME"}},
                          {{"NAME"}, {"CHECK_NUMBER", "NAME"}},
                          {{"NAME", "name"}, {"CHECK_NUMBER", "NAME"}}};
    for (const Case& c : cases) {
        TCBUniversal& restored = Combo();
        for (const QString& field : c.saved)
            restored.AddRegistryField(field);
        restored.RefreshItems();
        EXPECT_EQ(restored.DisplayFields(), c.shown) << c.saved.join(QLatin1Char(',')).toStdString();
    }

    // F3 without a data set opens nothing.
    TCBUniversal& empty = Combo();
    empty.SetDataSource(nullptr);
    Key(&empty, Qt::Key_F3);
    // Two dialogs came from the first combo and one from the other; the restored combos and the
    // empty one opened none.
    EXPECT_EQ(Dialogs().Shown().size(), 3u);
}

TEST_F(CBUniversalTest, SelectLookupKeysAnswersThroughTheKeyRecord)
{
    // Ties the registration to a scope: the destructor takes the dialog out again, also when an
    // ASSERT leaves the test early, so the case without a registration finds none.
    struct Registration {
        Registration() { RegisterControlsWindows(); }
        ~Registration() { lw::controls::WindowFactoryRegistry::Unregister(QString::fromLatin1(LookupKeysDialogClass)); }
    };
    struct Case {
        const char* name;
        std::function<void(QDialog&)> script;   // empty: no dialog is shown
        QString keyField;
        bool registered;
        Variant key;
        QString text;
        QStringList fields;   // empty: no new list
        QString error;
    };
    // Only OK fills the record. Cancel, an unknown key field and an unregistered dialog all end
    // with a Null key and an empty text; the latter two also show an error box and no dialog.
    const Case cases[] = {
        {"OK with the order changed",
         [](QDialog& d) {
             MoveField(d, 1, "sbtnUp");
             Child<QPushButton>(d, "btnOK")->click();
         },
         "ID", true, 13, "Abbot Paper, 125", {"NAME", "CHECK_NUMBER"}, {}},
        {"OK as it is", [](QDialog& d) { Child<QPushButton>(d, "btnOK")->click(); }, "ID", true, 13, "125, Abbot Paper", {}, {}},
        {"cancel", [](QDialog& d) { Child<QPushButton>(d, "btnCancel")->click(); }, "ID", true, Variant::Null(), {}, {}, {}},
        {"a key field the set lacks", {}, "NOPE", true, Variant::Null(), {}, {}, "Field 'NOPE' not found"},
        {"no dialog registered", {}, "ID", false, Variant::Null(), {}, {}, "The window \"TfrmCBUniversalLookup\" is not registered."},
    };
    for (const Case& c : cases) {
        std::optional<Registration> registration;
        if (c.registered)
            registration.emplace();
        if (c.script)
            Dialogs().Queue(c.script);
        // Boxes() goes on collecting from case to case, so the number shown is compared as a
        // difference.
        const size_t boxes = Boxes().Shown().size();
        // The record starts with values that no case expects, so a call that left it alone would
        // fail.
        TLookupKeyRecord record{7, QStringLiteral("before")};
        std::unique_ptr<QStringList> fields;
        TLookupKeysSettings settings;
        settings.KeyField = c.keyField;
        settings.DisplayFields = {QStringLiteral("CHECK_NUMBER"), QStringLiteral("NAME")};
        SelectLookupKeys(FHost.get(), FChecks.get(), 13, record, nullptr, settings, fields);
        EXPECT_EQ(record.Key, c.key) << c.name;
        EXPECT_TRUE(record.Key.IsNull() == c.key.IsNull()) << c.name;
        EXPECT_EQ(record.Text, c.text) << c.name;
        // The list is created only when the order changed; a null pointer stands for no new list.
        EXPECT_EQ(fields ? *fields : QStringList(), c.fields) << c.name;
        if (c.error.isEmpty()) {
            EXPECT_EQ(Boxes().Shown().size(), boxes) << c.name;
        } else {
            ASSERT_EQ(Boxes().Shown().size(), boxes + 1) << c.name;
            EXPECT_EQ(Boxes().Last().Title, QStringLiteral("Error")) << c.name;
            EXPECT_EQ(Boxes().Last().Text, c.error) << c.name;
            EXPECT_EQ(Boxes().Last().Icon, lw::mtError) << c.name;
            EXPECT_EQ(Boxes().Last().Buttons, lw::MsgDlgButtons(lw::mbOK)) << c.name;
        }
    }
}

TEST(CollectTabKeys, KeepsTheTextBeforeTheFirstTabOfLinesHavingOne)
{
    std::unique_ptr<QStringList> keys;
    // ID and CITY are cut at their first tab, NAME has none and is skipped, and the line that
    // starts with a tab gives an empty key, which is kept.
    CollectTabKeys(keys, {QStringLiteral("ID\t10\tCode"), QStringLiteral("NAME"), QStringLiteral("CITY\t\tCity\tF"),
                          QStringLiteral("\t5")});
    ASSERT_TRUE(keys);
    EXPECT_EQ(*keys, (QStringList{"ID", "CITY", ""}));
    CollectTabKeys(keys, {QStringLiteral("ZIP\t6")});
    EXPECT_EQ(*keys, (QStringList{"ID", "CITY", "", "ZIP"}));
}

// The advanced search over the demo books through the business gateway.
class LookupAdvancedSearchTest : public lw::test::DatabaseTest {
protected:
    void SetUp() override
    {
        OpenDatabase({.Demo = true});
        FGateway = std::make_unique<TAEDataProvider>(Connection());
        FCustomers = Db().Open(QStringLiteral("SELECT ID, NAME FROM AE_PERSONS WHERE PERSON_TYPE = 'C' ORDER BY NAME"));
    }

    std::unique_ptr<TfrmCBUniversalLookup> Lookup(const QString& personTypes)
    {
        auto lookup = std::make_unique<TfrmCBUniversalLookup>();
        TLookupKeysSettings settings;
        // Naming person types is what offers the advanced page; with an empty text the page stays
        // hidden.
        settings.PersonTypes = personTypes;
        settings.KeyField = QStringLiteral("ID");
        settings.DisplayFields = {QStringLiteral("NAME")};
        lookup->Setup(settings, FGateway.get(), Variant(), FCustomers.get());
        return lookup;
    }

    // The dialog gets plain pointers to the gateway and the customers, so both are kept here and
    // outlive the dialogs of a test.
    std::unique_ptr<TAEDataProvider> FGateway;
    lw::db::RecordSetPtr FCustomers;
};

TEST_F(LookupAdvancedSearchTest, ACustomerIsFoundByTheNumberOfHisInvoice)
{
    // Set before the dialog exists, because the branch goes along as a parameter of the procedure
    // calls checked below.
    FGateway->SetBranchID(QStringLiteral("1"));
    Connection().SetTraceEnabled(true);
    auto lookup = Lookup(QStringLiteral("CUSTOMER"));
    auto* pages = Child<QTabWidget>(*lookup, "pgComboSeach");
    EXPECT_TRUE(pages->isTabVisible(1));
    EXPECT_FALSE(Child<QComboBox>(*lookup, "cbPersonType")->isEnabled());
    pages->setCurrentIndex(1);

    QStringList called;
    for (const lw::db::TraceEntry& entry : Connection().Trace()) {
        if (!entry.ProcName.startsWith(QLatin1String("ae_br_person_source_item")))
            continue;
        called << entry.ProcName;
        QStringList sent;
        for (int i = 0; i < entry.Names.size(); ++i)
            sent << entry.Names[i].toLower() + QLatin1Char('=') + entry.Values[i].ToString();
        // The person type CUSTOMER reaches the procedures as C. Parameter names are put in lower
        // case first, so only the values have to match in spelling.
        EXPECT_TRUE(sent.contains(QStringLiteral("@persontype=C"))) << sent.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(sent.contains(QStringLiteral("@branch_id=1"))) << sent.join(QLatin1Char(' ')).toStdString();
    }
    // The types are asked for first, then the items, and each just once.
    EXPECT_EQ(called, (QStringList{"ae_br_person_source_item_types", "ae_br_person_source_items"}));

    EXPECT_EQ(Child<QComboBox>(*lookup, "cbSourceItemType")->currentText(), QStringLiteral("Invoice"));
    lw::db::RecordSet* items = lookup->SourceItems();
    ASSERT_NE(items, nullptr);
    ASSERT_GT(items->RecordCount(), 0);
    // SelectedKey is compared with the ID field of the set's current row, so the set is put on its
    // first row before both are read.
    items->First();
    EXPECT_EQ(lookup->SelectedKey(), items->FieldByName(QStringLiteral("ID")).Value());
    const QString number = items->FieldByName(QStringLiteral("SOURCE_NUMBER")).AsString();

    // A typed number filters the source numbers; OK answers the person of that invoice.
    auto* key = Child<QLineEdit>(*lookup, "edtKey");
    // The last four characters are enough, since the pattern has a star on both sides and matches
    // inside the number.
    key->setText(number.right(4));
    Key(key, Qt::Key_Return);
    items = lookup->SourceItems();
    EXPECT_EQ(items->Filter(), QStringLiteral("SOURCE_NUMBER LIKE '*%1*'").arg(number.right(4)));
    ASSERT_GE(items->RecordCount(), 1);
    key->setText(QStringLiteral("no such number"));
    Child<QToolButton>(*lookup, "btnSearch")->click();
    // A search that finds nothing also clears the key, so the person found before is no longer
    // answered.
    EXPECT_EQ(lookup->SourceItems()->RecordCount(), 0);
    EXPECT_TRUE(lookup->SelectedKey().IsNull());

    // Without person types the page is not offered.
    auto plain = Lookup(QString());
    EXPECT_FALSE(Child<QTabWidget>(*plain, "pgComboSeach")->isTabVisible(1));
}

}  // namespace
