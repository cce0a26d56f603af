/*
 * Runs scripted modal editors on customers of an in-memory demo database and checks what the
 * edit-history button logs. TestEditor attaches the object and records the edit while it is
 * constructed, so an entry is already pending when a script starts. The script accepts or rejects
 * the dialog, and Edit saves the object after an accept, which is when pending entries reach
 * AE_EVENT_LOG. Tests compare the pending entries with the stored rows and with the log view. The
 * host lookup and the cached history objects outlive a single editor, so the fixture puts both
 * back after each test.
 */
#include "controls/combos/EditHistoryButton.h"
#include "controls/combos/EditHistoryObjects.h"
#include "controls/manager/HostIdentity.h"
#include "controls/manager/frmLogView.h"

#include "GridHarness.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "platform/core/DateTime.h"
#include "platform/db/Connection.h"
#include "platform/ui/app/ModalRunner.h"
#include "schema/embedded/EmbeddedSchema.h"
#include "support/core/Assertions.h"
#include "support/db/TestDatabase.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

using lw::test::Dialogs;

namespace {

// Stands in for an entity editor: attaches the edited object to its button and
// records the opening, as the editors do when they load.
class TestEditor : public QDialog {
public:
    // Attaching comes before recording because the edit is recorded for the attached object. Qt
    // deletes the button with the dialog, so the button lives exactly as long as the editor.
    explicit TestEditor(TEzAggregableObject* object, QWidget* owner = nullptr) : QDialog(owner)
    {
        Button = new TEditHistoryButton(this);
        Button->AttachObject(object);
        Button->RecordEdit(QStringLiteral("admin"));
    }
    TEditHistoryButton* Button;
};

// The demo database in memory, connected as its administrator; the host is
// "ledgerwick-accounts-3" at 10.0.0.7.
class EditHistoryTest : public lw::test::DatabaseTest {
protected:
    // The provider needs the open connection, and the metadata is loaded before a test creates
    // objects by class name. The fixed host lookup makes the logged machine name and address
    // predictable on any machine.
    void SetUp() override
    {
        OpenDatabase({.Demo = true, .Login = QStringLiteral("admin")});
        FProvider = std::make_unique<TEZDataProvider>(Connection());
        FProvider->LoadMetadata();
        FPreviousLookup = SetHostLookup({[] { return QStringLiteral("ledgerwick-accounts-3"); },
                                         [](const QString&) { return std::array<uint8_t, 4>{10, 0, 0, 7}; }});
    }
    // Objects a test holds in local variables are already gone here. The cached history objects
    // are freed while the provider still exists, and the restored lookup keeps the fake host out
    // of later tests.
    void TearDown() override
    {
        SetHostLookup(FPreviousLookup);
        TEditHistoryObjects::Free();
        FProvider.reset();
    }

    // Finds the ID by the customer's code and puts it on a fresh object, so two calls with one
    // code give two independent objects for the same row. The caller owns the result.
    std::unique_ptr<TEzAggregableObject> Customer(const QString& code)
    {
        auto customer = TEzAggregableObject::Create(FProvider.get(), QStringLiteral("CDECustomer"));
        customer->SetObjectID(Scalar(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE PERSON_TYPE = 'C' AND CODE = :Code"),
                                     {code}));
        return customer;
    }
    // Opens the editor modally; the script acts in it. A confirmed editor stores
    // its fields into the object and saves it, as the entity editors do.
    int Edit(TEzAggregableObject& object, const std::function<void(TestEditor&)>& script)
    {
        // The script is queued first because Exec does not return until the dialog is closed. The
        // cast holds as long as the next dialog to open is the TestEditor below; a script that
        // opens another dialog queues that one's script itself.
        Dialogs().Queue([script](QDialog& dialog) { script(static_cast<TestEditor&>(dialog)); });
        // The editor lives until Edit returns, so its button still exists while an accepted edit
        // is saved.
        TestEditor editor(&object);
        const int result = lw::ui::ModalRunner::Exec(editor);
        if (result == QDialog::Accepted)
            StoreAndSave(object);
        return result;
    }
    // Writes the name back unchanged, so the set-and-save path runs without altering the
    // customer's data.
    static void StoreAndSave(TEzAggregableObject& object)
    {
        TEzPropertyValue* name = object.GetPropertyByName(QStringLiteral("Name"));
        name->SetValue(name->GetValue());
        object.Save(0);
    }
    // Counts stored rows, not the entries still pending on a button. The class filter keeps out
    // rows that another class may have logged under the same ID.
    int Entries(const Variant& id)
    {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_EVENT_LOG WHERE OBJECT_ID = :ID AND CLASS_NAME = 'CDECustomer'"),
                      {id})
            .ToInt();
    }
    // Reads of the cached classes' rows since the trace was cleared.
    int CacheClassReads() const
    {
        // Matches the values bound to each traced statement and counts values, not statements: a
        // statement bound to both class names would add 2.
        int reads = 0;
        for (const lw::db::TraceEntry& entry : Connection().Trace())
            for (const Variant& value : entry.Values)
                if (value.ToString() == QLatin1String("CDEEvent") || value.ToString() == QLatin1String("CSEEmployee"))
                    ++reads;
        return reads;
    }

    std::unique_ptr<TEZDataProvider> FProvider;
    THostLookup FPreviousLookup;
};

}  // namespace

// Follows one customer through two edits. The first starts from an object without an ID and must
// log a creation; the second starts from a new object given the stored ID and must log a
// modification.
TEST_F(EditHistoryTest, ANewObjectLogsItsCreationAndAReopenedOneItsModification)
{
    auto customer = TEzAggregableObject::Create(FProvider.get(), QStringLiteral("CDECustomer"));
    customer->GetPropertyByName(QStringLiteral("Name"))->SetValue(QStringLiteral("Juniper Yoga"));
    customer->GetPropertyByName(QStringLiteral("PersonType"))->SetValue(QStringLiteral("C"));
    EXPECT_EQ(Edit(*customer, [](TestEditor& editor) { editor.accept(); }), QDialog::Accepted);
    const Variant id = customer->GetObjectID();
    ASSERT_EQ(Entries(id), 1);

    // Shared tail of the queries below: it picks the newest entry of the object, whatever column
    // is put in front.
    const QString row = QStringLiteral(" FROM AE_EVENT_LOG WHERE OBJECT_ID = :ID ORDER BY ID DESC LIMIT 1");
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CLASS_NAME") + row, {id}).ToString(), QStringLiteral("CDECustomer"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT e.EVENT_NAME FROM AE_EVENTS e JOIN AE_EVENT_LOG l ON l.EVENT_TYPE_ID = e.ID"
                                    " WHERE l.OBJECT_ID = :ID"),
                     {id})
                  .ToString(),
              QStringLiteral("Object created"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT EMPLOYEE_ID") + row, {id}).ToInt(), 1);
    // The 21 characters of the host name are cut to 15, which ends the text after "acco".
    EXPECT_EQ(Scalar(QStringLiteral("SELECT MACHINE_NAME") + row, {id}).ToString(), QStringLiteral("ledgerwick-acco"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT IP_ADDRESS") + row, {id}).ToString(), QStringLiteral("10.0.0.7"));
    const double now = lw::Now();
    // Dates count in days, so 1.0 / 24 / 60 allows a difference of one minute between logging and
    // checking.
    EXPECT_NEAR(Scalar(QStringLiteral("SELECT EVENT_DATE") + row, {id}).ToDate(), now, 1.0 / 24 / 60);
    // Dropping the object and the cached history objects makes the second edit start from the
    // database alone.
    customer.reset();
    TEditHistoryObjects::Free();

    auto again = TEzAggregableObject::Create(FProvider.get(), QStringLiteral("CDECustomer"));
    again->SetObjectID(id);
    Edit(*again, [](TestEditor& editor) { editor.accept(); });
    ASSERT_EQ(Entries(id), 2);
    // Two entries match now; the descending order puts the modification first, ahead of the
    // creation.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT e.EVENT_NAME FROM AE_EVENTS e JOIN AE_EVENT_LOG l ON l.EVENT_TYPE_ID = e.ID"
                                    " WHERE l.OBJECT_ID = :ID ORDER BY l.ID DESC"),
                     {id})
                  .ToString(),
              QStringLiteral("Object modified"));
}

// Both editors share one object and so one list of entries. The count goes from 1 to 2 when the
// inner editor opens and back to 1 when it is rejected, and the outer accept stores that one
// entry.
TEST_F(EditHistoryTest, ACancelledInnerEditorLeavesOnlyTheOuterEntryToSave)
{
    auto customer = Customer(QStringLiteral("C-BIRCH"));
    Edit(*customer, [&](TestEditor& outer) {
        EXPECT_EQ(outer.Button->Entries()->GetCount(), 1);
        // The inner editor (a ship-to's, say) works on an object the outer one keeps.
        Edit(*customer, [](TestEditor& inner) {
            EXPECT_EQ(inner.Button->Entries()->GetCount(), 2);
            // The outer button created the cached objects, so the inner one uses them without
            // owning them.
            EXPECT_FALSE(inner.Button->CacheOwner());
            inner.reject();
        });
        EXPECT_EQ(outer.Button->Entries()->GetCount(), 1);
        outer.accept();
    });
    EXPECT_EQ(Entries(customer->GetObjectID()), 1);

    // A confirmed inner editor keeps its entry: both are saved with the object.
    Edit(*customer, [&](TestEditor& outer) {
        Edit(*customer, [](TestEditor& inner) { inner.accept(); });
        outer.accept();
    });
    // One entry was stored before and this round adds two. The inner accept saves the object and
    // the outer accept saves it again, so 3 also shows that no entry is written twice.
    EXPECT_EQ(Entries(customer->GetObjectID()), 3);
}

TEST_F(EditHistoryTest, TheLogViewListsTheEntriesTheObjectHadWhenAttached)
{
    auto customer = Customer(QStringLiteral("C-ALDER"));
    Edit(*customer, [](TestEditor& editor) {
        // Three entries are stored and the fourth is the one this editor has just recorded. The
        // log view below lists the three stored ones.
        EXPECT_EQ(editor.Button->Entries()->GetCount(), 4);
        // Clicking the button opens the log view modally, so its script has to be queued before
        // the click.
        Dialogs().Queue([](QDialog& dialog) {
            auto& view = static_cast<TfrmLogView&>(dialog);
            EXPECT_EQ(view.windowTitle(), QStringLiteral("Event log viewer"));
            EXPECT_EQ(view.lblCount->text(), QStringLiteral("Total entries: 3"));
            // Stops this script before the item accesses below, which would dereference null for a
            // missing row.
            ASSERT_EQ(view.lvLog->topLevelItemCount(), 3);
            const QStringList events{view.lvLog->topLevelItem(0)->text(1), view.lvLog->topLevelItem(1)->text(1),
                                     view.lvLog->topLevelItem(2)->text(1)};
            // The view shows a short event name, such as "Created", where the event table holds
            // "Object created".
            EXPECT_EQ(events, (QStringList{"Created", "Modified", "Modified"}));
            const QStringList employees{view.lvLog->topLevelItem(0)->text(2), view.lvLog->topLevelItem(1)->text(2),
                                        view.lvLog->topLevelItem(2)->text(2)};
            EXPECT_EQ(employees, (QStringList{"admin", "lena", "admin"}));
            EXPECT_EQ(view.lvLog->topLevelItem(1)->text(3), QStringLiteral("BOOKS-PC"));
            EXPECT_EQ(view.lvLog->topLevelItem(1)->text(4), QStringLiteral("192.168.1.34"));
            EXPECT_FALSE(view.lvLog->topLevelItem(0)->text(0).isEmpty());
            view.btnClose->click();
        });
        editor.Button->click();
        editor.reject();
    });
    // Dialogs are listed in the order they closed, so the log view stands before the editor that
    // opened it.
    ASSERT_EQ(Dialogs().Shown().size(), 2u);
    EXPECT_EQ(Dialogs().Shown()[0].ClassName, QStringLiteral("TfrmLogView"));   // closed first
    EXPECT_EQ(Entries(customer->GetObjectID()), 3);
}

TEST_F(EditHistoryTest, TheButtonIsDisabledUntilAnEditIsRecordedAndFitsItsCaption)
{
    // The font is doubled before the button is created, so a width measured with the default font
    // would fail the check. The expected width is the caption's advance in the large font plus 10
    // pixels.
    QDialog form;
    QFont large = form.font();
    large.setPointSize(large.pointSize() * 2);
    form.setFont(large);
    auto* button = new TEditHistoryButton(&form);
    EXPECT_EQ(button->text(), QStringLiteral("View Edit History..."));
    EXPECT_EQ(button->width(), QFontMetrics(large).horizontalAdvance(QStringLiteral("View Edit History...")) + 10);
    EXPECT_FALSE(button->isEnabled());
    auto customer = Customer(QStringLiteral("C-ALDER"));
    button->AttachObject(customer.get());
    // Attaching an object is not enough to enable the button; there has to be a recorded edit as
    // well.
    EXPECT_FALSE(button->isEnabled());
    button->RecordEdit(QStringLiteral("admin"));
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(EditHistoryTest, NestedButtonsTakeTheCachedObjectsUntilTheCacheOwnerIsGone)
{
    auto customer = Customer(QStringLiteral("C-CEDAR"));
    // Tracing starts after the customer is looked up, so the first count covers the editor's own
    // reads.
    Connection().SetTraceEnabled(true);
    int outerReads = 0;
    int innerReads = 0;
    Edit(*customer, [&](TestEditor& outer) {
        EXPECT_TRUE(outer.Button->CacheOwner());
        // The editor's constructor has already attached and recorded, so the trace holds all the
        // reads of its opening.
        outerReads = CacheClassReads();
        ASSERT_NE(TEditHistoryObjects::Instance(), nullptr);
        // Without clearing, the inner count would include the outer editor's reads.
        Connection().ClearTrace();
        Edit(*customer, [&](TestEditor& inner) {
            innerReads = CacheClassReads();
            inner.reject();
        });
        outer.reject();
    });
    // The inner editor skipped the look-ups of the events and of the employee.
    EXPECT_EQ(innerReads, outerReads - 2);
    // The cache owner was the outer button, which was destroyed with its editor when Edit
    // returned.
    EXPECT_EQ(TEditHistoryObjects::Instance(), nullptr);

    // With the cache gone, a lone editor must look everything up again and make as many reads as
    // the first one did.
    Connection().ClearTrace();
    Edit(*customer, [](TestEditor& editor) { editor.reject(); });
    EXPECT_EQ(CacheClassReads(), outerReads);
}

TEST_F(EditHistoryTest, ALoginWithoutAnEmployeeRecordsNoEmployee)
{
    Connection().SetTraceEnabled(false);
    auto customer = Customer(QStringLiteral("C-DOGWD"));
    {
        // The button is declared after its parent form, so it is destroyed first and removes
        // itself from the form, which then does not delete it again. The save stays inside this
        // scope, while the button still exists.
        QDialog form;
        TEditHistoryButton button(&form);
        button.AttachObject(customer.get());
        button.RecordEdit(QStringLiteral("nobody"));
        form.accept();
        StoreAndSave(*customer);
    }
    EXPECT_EQ(Entries(customer->GetObjectID()), 1);
    // An unknown login still logs its entry, with the employee left empty instead of a made-up
    // number.
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT EMPLOYEE_ID FROM AE_EVENT_LOG WHERE OBJECT_ID = :ID"), {customer->GetObjectID()})
                    .IsEmptyOrNull());
}

// Needs no database. The name is cut after 15 characters, giving "a-very-long-wor", and an address
// lookup without a result falls back to 127.0.0.1. The previous lookup is restored as soon as the
// identity has been read.
TEST(HostIdentity, TheMachineNameIsCutAndAFailedLookupGivesTheLoopbackAddress)
{
    const THostLookup previous = SetHostLookup(
        {[] { return QStringLiteral("a-very-long-workstation-name"); }, [](const QString&) { return std::nullopt; }});
    const THostIdentity identity = CurrentHostIdentity();
    SetHostLookup(previous);
    EXPECT_EQ(identity.MachineName, QStringLiteral("a-very-long-wor"));
    EXPECT_EQ(identity.IPAddress, QStringLiteral("127.0.0.1"));
}
