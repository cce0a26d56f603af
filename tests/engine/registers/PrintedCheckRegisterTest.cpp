// Printed checks and their stub lines: reading in both modes, saving back through
// their procedures, and the guards that keep a save from duplicating a record.
#include "LedgerFixture.h"

#include "engine/registers/AEPrintedCheckRegistry.h"
#include "platform/core/Exception.h"
#include "platform/db/Command.h"
#include "platform/db/MemTable.h"
#include "platform/db/ProcContext.h"

namespace {

using lw::db::FieldType;

class PrintedCheckRegisterTest : public LedgerFixture {
protected:
    void SetUp() override
    {
        LedgerFixture::SetUp();
        const int bank = Account(QStringLiteral("1010"), QStringLiteral("B"));
        const int payable = Account(QStringLiteral("2000"), QStringLiteral("P"));
        const int expense = Account(QStringLiteral("6000"), QStringLiteral("X"));
        const int vendor = Person(QStringLiteral("V"), QStringLiteral("Birch Supply"), payable);
        const int bill1 = Entry(FToday - 30, QStringLiteral("BE"), {{expense, Money(120), {}}, {payable, {}, Money(120), vendor}}, vendor,
                                QStringLiteral("BE"), QStringLiteral("B-1"));
        const int bill2 = Entry(FToday - 20, QStringLiteral("BE"), {{expense, Money(80), {}}, {payable, {}, Money(80), vendor}}, vendor,
                                QStringLiteral("BE"), QStringLiteral("B-2"));
        FCheck = Check('P', QStringLiteral("301"), bank, payable, vendor, Money(150), 1, FToday);
        // The check settles both bills: each bill's entry is the source.
        Adjust(4, Money(120), bill1, CheckOperation(FCheck));
        Adjust(4, Money(30), bill2, CheckOperation(FCheck));
    }

    // The register's rows of the fixture's check.
    void OpenOnCheck(TAEPrintedCheckRegistry& reg)
    {
        reg.Filter()->check_id = FCheck;
        reg.Filter()->SetEnabled(true);
        reg.Open();
    }

    int FCheck = 0;
};

TEST_F(PrintedCheckRegisterTest, TheComingPrintShowsTheComputedStubAndIsStoredOnceWithItsLines)
{
    TAEPrintedCheckRegistry reg(FGateway.get());
    OpenOnCheck(reg);
    ASSERT_EQ(reg.GetRecordCount(), 1);
    reg.GoTo(0);
    TAEPrintedCheckRegistryRecord* print = reg.GetCurrentRecord();
    EXPECT_EQ(print->ID, 0);
    EXPECT_EQ(print->PRINTED_STATUS, 1);
    EXPECT_FALSE(print->NotStatusOne);
    EXPECT_EQ(reg.CurrentPrintingID(), 0);   // a new print has no id yet
    // Status 1: the lines computed for the check, by its CHECK_ID.
    TAEPrintedCheckItemsRegistry& items = *print->Items();
    EXPECT_EQ(items.ProcedureName(), QStringLiteral("ae_print_check_items"));
    EXPECT_EQ(items.Filter()->printed_check_id, FCheck);
    ASSERT_EQ(items.GetRecordCount(), 2);
    items.GoTo(1);
    EXPECT_EQ(items.GetCurrentRecord()->INVOICE_NUMBER, QStringLiteral("B-2"));
    EXPECT_EQ(items.GetCurrentRecord()->INVOICE_AMOUNT, Money(80));
    EXPECT_EQ(items.GetCurrentRecord()->AMOUNT_PAID, Money(30));
    EXPECT_EQ(items.GetCurrentRecord()->ITEM_ID, 0);

    // The window's save: the printed check, then its lines (ITEM_ID 0 are added under its new ID).
    print->PRINTED_NUMBER = QStringLiteral("301");
    print->PRINTED_DATE = FToday;
    const int id = print->Add();
    EXPECT_GT(id, 0);
    items.SaveAll();
    EXPECT_EQ(Count("AE_PRINTED_CHECKS"), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_PRINTED_CHECK_ITEMS WHERE PRINTED_CHECK_ID = %1").arg(id)).ToInt(), 2);

    // Stored (status 0): its stored lines, by its own ID; a printed check's reprint follows it.
    Exec(QStringLiteral("UPDATE AE_CHECK_REGISTER SET TO_PRINT = 2 WHERE ID = %1").arg(FCheck));
    reg.Refresh();
    ASSERT_EQ(reg.GetRecordCount(), 2);
    reg.GoTo(0);
    print = reg.GetCurrentRecord();
    EXPECT_EQ(print->ID, id);
    EXPECT_TRUE(print->NotStatusOne);
    EXPECT_EQ(print->Items()->ProcedureName(), QStringLiteral("ae_printed_check_items"));
    EXPECT_EQ(print->Items()->Filter()->printed_check_id, id);
    ASSERT_EQ(print->Items()->GetRecordCount(), 2);
    print->Items()->GoTo(0);
    EXPECT_GT(print->Items()->GetCurrentRecord()->ITEM_ID, 0);
    EXPECT_EQ(print->Items()->GetCurrentRecord()->AMOUNT_PAID, Money(120));

    // Update, then save the lines again: still one printed check, its lines updated in place.
    print->PRINTED_NUMBER = QStringLiteral("301-A");
    print->Update();
    EXPECT_EQ(print->ID, id);
    print->Items()->SaveAll();
    EXPECT_EQ(Count("AE_PRINTED_CHECKS"), 1);
    EXPECT_EQ(Count("AE_PRINTED_CHECK_ITEMS"), 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PRINTED_NUMBER FROM AE_PRINTED_CHECKS")).ToString(), QStringLiteral("301-A"));

    // Delete goes with its lines; deleting it twice is refused with the text of the failure.
    print->Delete();
    EXPECT_EQ(Count("AE_PRINTED_CHECKS"), 0);
    EXPECT_EQ(Count("AE_PRINTED_CHECK_ITEMS"), 0);
    lw::test::ExpectRaised([&] { print->Delete(); },
                           QStringLiteral("Delete Printed Check:  stored procedure 'ae_printed_check_delete' error."));
}

TEST_F(PrintedCheckRegisterTest, SavingTwiceWithoutARefreshStoresTheCheckAndItsLinesOnce)
{
    TAEPrintedCheckRegistry reg(FGateway.get());
    OpenOnCheck(reg);
    // The window's save: the printed check of the row, added or updated, then its lines.
    const auto save = [&](const QString& number) {
        reg.GoTo(0);
        TAEPrintedCheckRegistryRecord* print = reg.GetCurrentRecord();
        print->PRINTED_NUMBER = number;
        print->PRINTED_DATE = FToday;
        if (print->ID == 0)
            print->Add();
        else
            print->Update();
        print->Items()->SaveAll();
        return print->ID;
    };
    const int id = save(QStringLiteral("301"));
    EXPECT_EQ(save(QStringLiteral("301-A")), id);
    EXPECT_EQ(save(QStringLiteral("301-B")), id);
    EXPECT_EQ(Count("AE_PRINTED_CHECKS"), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PRINTED_NUMBER FROM AE_PRINTED_CHECKS")).ToString(), QStringLiteral("301-B"));
    EXPECT_EQ(Count("AE_PRINTED_CHECK_ITEMS"), 2);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_PRINTED_CHECK_ITEMS WHERE PRINTED_CHECK_ID = %1").arg(id)).ToInt(), 2);

    // Read again, the rows carry their stored ids; the ids kept for the old rows are gone.
    Exec(QStringLiteral("UPDATE AE_CHECK_REGISTER SET TO_PRINT = 0 WHERE ID = %1").arg(FCheck));
    reg.Refresh();
    ASSERT_EQ(reg.GetRecordCount(), 1);
    EXPECT_EQ(save(QStringLiteral("301-C")), id);
    EXPECT_EQ(Count("AE_PRINTED_CHECKS"), 1);
    EXPECT_EQ(Count("AE_PRINTED_CHECK_ITEMS"), 2);

    // Deleted, the check is added anew by the next save.
    reg.GetCurrentRecord()->Delete();
    Exec(QStringLiteral("UPDATE AE_CHECK_REGISTER SET TO_PRINT = 1 WHERE ID = %1").arg(FCheck));
    reg.Refresh();
    EXPECT_NE(save(QStringLiteral("301-D")), id);
    EXPECT_EQ(Count("AE_PRINTED_CHECKS"), 1);
    EXPECT_EQ(Count("AE_PRINTED_CHECK_ITEMS"), 2);
}

TEST_F(PrintedCheckRegisterTest, AReprintIsStoredBesideThePrintedCheckAndLeavesItsLines)
{
    // Printed once: one stored printed check with its two lines.
    Variant added;
    FGateway->ExecProc(QStringLiteral("ae_printed_check_add"), QStringLiteral("check_id; printed_number"), {FCheck, QStringLiteral("301")},
                       added);
    const int first = added.ToInt();
    lw::db::Command add(Connection());
    add.SetCommandText(QStringLiteral("INSERT INTO AE_PRINTED_CHECK_ITEMS (PRINTED_CHECK_ID, INVOICE_NUMBER, AMOUNT_PAID) VALUES (:P, :N, :A)"));
    for (const char* number : {"B-1", "B-2"}) {
        add.Params(0).Value = first;
        add.Params(1).Value = QString::fromLatin1(number);
        add.Params(2).Value = Money(1);
        add.Execute();
    }
    // "number=amount paid" of a printed check's stored lines.
    auto lines = [&](int printed) {
        lw::db::Command read(Connection());
        read.SetCommandText(QStringLiteral("SELECT INVOICE_NUMBER, AMOUNT_PAID FROM AE_PRINTED_CHECK_ITEMS WHERE PRINTED_CHECK_ID = :P ORDER BY ID"));
        read.Params(0).Value = printed;
        lw::db::RecordSetPtr set = read.Open();
        QStringList texts;
        for (set->First(); !set->Eof(); set->Next())
            texts << set->Fields(0).Value().ToString() + QLatin1Char('=') + set->Fields(1).Value().ToCurrency().ToString();
        return texts.join(QLatin1Char(','));
    };
    Exec(QStringLiteral("UPDATE AE_CHECK_REGISTER SET TO_PRINT = 2 WHERE ID = %1").arg(FCheck));

    TAEPrintedCheckRegistry reg(FGateway.get());
    OpenOnCheck(reg);
    ASSERT_EQ(reg.GetRecordCount(), 2);
    reg.GoTo(0);
    EXPECT_EQ(reg.GetCurrentRecord()->ID, first);
    // The coming print comes last, with the stub computed from what the check pays.
    reg.GoTo(1);
    TAEPrintedCheckRegistryRecord* reprint = reg.GetCurrentRecord();
    EXPECT_EQ(reprint->ID, 0);
    EXPECT_EQ(reprint->PRINTED_STATUS, 1);
    reprint->PRINTED_NUMBER = QStringLiteral("302");
    reprint->PRINTED_DATE = FToday;
    const int second = reprint->Add();
    reprint->Items()->SaveAll();
    EXPECT_NE(second, first);
    EXPECT_EQ(Count("AE_PRINTED_CHECKS"), 2);
    EXPECT_EQ(lines(second), QStringLiteral("B-1=120,B-2=30"));
    EXPECT_EQ(lines(first), QStringLiteral("B-1=1,B-2=1"));

    // A check not to be printed has no coming print.
    Exec(QStringLiteral("UPDATE AE_CHECK_REGISTER SET TO_PRINT = 0 WHERE ID = %1").arg(FCheck));
    reg.Refresh();
    EXPECT_EQ(reg.GetRecordCount(), 2);
    for (int i = 0; i < reg.GetRecordCount(); ++i) {
        reg.GoTo(i);
        EXPECT_EQ(reg.GetCurrentRecord()->PRINTED_STATUS, 0);
    }
}

// A server whose printed-check update answers 0 on success (-1 when nothing was updated).
class PrintedCheckZeroUpdateTest : public PrintedCheckRegisterTest {
protected:
    void RegisterTestProcedures(lw::db::ProcCatalog& catalog) override
    {
        using lw::db::InParam;
        catalog.Register(QStringLiteral("ae_printed_check_update"),
                         {InParam("@printed_check_id", FieldType::Integer, Variant::Null()),
                          InParam("@check_id", FieldType::Integer, Variant::Null()),
                          InParam("@printed_number", FieldType::String, Variant::Null()),
                          InParam("@printed_date", FieldType::DateTime, Variant::Null()),
                          InParam("@login_id", FieldType::Integer, Variant::Null())},
                         [](lw::db::ProcContext& ctx) {
                             const int64_t changed = ctx.Execute(QStringLiteral("UPDATE AE_PRINTED_CHECKS SET PRINTED_NUMBER = ? WHERE ID = ?"),
                                                                 {ctx.Param("printed_number"), ctx.Param("printed_check_id")});
                             ctx.SetReturnValue(changed > 0 ? 0 : -1);
                         });
    }
};

TEST_F(PrintedCheckZeroUpdateTest, AnUpdateAnsweredWithZeroKeepsTheIdSoTheNextSaveAddsNothing)
{
    TAEPrintedCheckRegistry reg(FGateway.get());
    OpenOnCheck(reg);
    reg.GoTo(0);
    TAEPrintedCheckRegistryRecord* print = reg.GetCurrentRecord();
    const int id = print->Add();
    print->PRINTED_NUMBER = QStringLiteral("X");
    print->Update();   // answered 0
    EXPECT_EQ(print->ID, id);
    print->Items()->SaveAll();
    print->Update();
    EXPECT_EQ(Count("AE_PRINTED_CHECKS"), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PRINTED_NUMBER FROM AE_PRINTED_CHECKS")).ToString(), QStringLiteral("X"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_PRINTED_CHECK_ITEMS WHERE PRINTED_CHECK_ID = %1").arg(id)).ToInt(), 2);
    // An unknown printed check cannot be updated: -1 raises the failure's text.
    print->ID = 9999;
    lw::test::ExpectRaised([&] { print->Update(); },
                           QStringLiteral("Update Printed Check: stored procedure 'ae_printed_check_update' error."));
    EXPECT_EQ(print->ID, 9999);
}

TEST_F(PrintedCheckRegisterTest, DeleteMissingAndTheModifiedGuard)
{
    TAEPrintedCheckRegistry reg(FGateway.get());
    OpenOnCheck(reg);
    reg.GoTo(0);
    TAEPrintedCheckRegistryRecord* print = reg.GetCurrentRecord();
    const int id = print->Add();
    print->Items()->SaveAll();
    Exec(QStringLiteral("UPDATE AE_CHECK_REGISTER SET TO_PRINT = 2 WHERE ID = %1").arg(FCheck));
    reg.Refresh();
    reg.GoTo(0);
    print = reg.GetCurrentRecord();
    ASSERT_EQ(print->Items()->GetRecordCount(), 2);
    print->Items()->GoTo(0);
    const int kept = print->Items()->GetCurrentRecord()->ITEM_ID;

    // The window's table keeps the first line only.
    lw::db::MemTable table;
    table.AddField({QStringLiteral("ITEM_ID"), FieldType::Integer});
    table.Append();
    table.FieldByName(QStringLiteral("ITEM_ID")).SetValue(kept);
    table.Post();
    print->Items()->DeleteMissing(table);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_PRINTED_CHECK_ITEMS WHERE PRINTED_CHECK_ID = %1").arg(id)).ToInt(), 1);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ID FROM AE_PRINTED_CHECK_ITEMS")).ToInt(), kept);

    // While the user edits the row, loading it again changes nothing.
    print->Modified = true;
    print->PRINTED_NUMBER = QStringLiteral("edited");
    reg.GoTo(0);
    EXPECT_EQ(reg.GetCurrentRecord()->PRINTED_NUMBER, QStringLiteral("edited"));
    print->Modified = false;
    reg.GoTo(0);
    EXPECT_EQ(reg.GetCurrentRecord()->PRINTED_NUMBER, QStringLiteral("301"));   // as stored from the check's number
}

}  // namespace
