#include "ValidatorFixture.h"

namespace {

class ValidatorMethodsTest : public ValidatorTest {
protected:
    Variant Call(TEzAggregableObject* object, const char* method, const QString& names, const QVector<Variant>& values)
    {
        return object->CallMethod(QString::fromLatin1(method), names, values)->GetValue();
    }
};

TEST_F(ValidatorMethodsTest, MethodsAnswerForObjectsWithoutKeyAndNeverRaiseForMissingData)
{
    auto document = TEzAggregableObject::Create(Provider(), QStringLiteral("CDEDocument"));
    EXPECT_EQ(Call(document.get(), "NumberIsUnique", QString(), {Variant::Null()}), Variant(1));
    auto customer = TEzAggregableObject::Create(Provider(), QStringLiteral("CDECustomer"));
    EXPECT_EQ(Call(customer.get(), "GetOpenBalance", QString(), {Variant::Null()}), Variant(lw::Currency()));
    auto stock = TEzAggregableObject::Create(Provider(), QStringLiteral("CDEBranchInventoryItem"));
    EXPECT_EQ(Call(stock.get(), "GetQtyOnHand", QStringLiteral("QtyOnHand"), {7}), Variant(0.0));
    auto invoice = TEzAggregableObject::Create(Provider(), QStringLiteral("CDEInvoice"));
    EXPECT_EQ(Call(invoice.get(), "ValidItemQty", QStringLiteral("SOID;ItemID;CurrQty"), {Variant::Null(), Variant::Null(), 1}),
              Variant(0));
    // No company has no open period, whatever the date.
    auto company = TEzAggregableObject::Create(Provider(), QStringLiteral("CDECompany"));
    EXPECT_EQ(Call(company.get(), "IsValidDateForFiscalYears", QStringLiteral("DateToCheck"), {Ids[QStringLiteral("Date")]}),
              Variant(0));
}

TEST_F(ValidatorMethodsTest, AnswersFollowTheStoredRows)
{
    // On hand: the record's own figure, whatever is passed in.
    auto stock = TEzAggregableObject::Create(Provider(), QStringLiteral("CDEBranchInventoryItem"));
    stock->SetObjectID(Ids[QStringLiteral("ItemAStock")]);
    for (const Variant& passed : {Variant(), Variant(0), Variant(500)})
        EXPECT_EQ(Call(stock.get(), "GetQtyOnHand", QStringLiteral("QtyOnHand"), {passed}), Variant(100.0));

    // Open balance: what the customer owes on receivable accounts in the ledger, not
    // what its documents add up to (an invoice and a credit memo of 50 here).
    auto customer = TEzAggregableObject::Create(Provider(), QStringLiteral("CDECustomer"));
    customer->SetObjectID(Ids[QStringLiteral("Customer")]);
    EXPECT_EQ(Call(customer.get(), "GetOpenBalance", QString(), {Variant::Null()}), Variant(lw::Currency()));
    Exec(QStringLiteral("UPDATE DE_DOCUMENTS SET TOTAL_AMOUNT = 0 WHERE ID = :ID"), {Ids[QStringLiteral("CreditMemoDocument")]});
    EXPECT_EQ(Call(customer.get(), "GetOpenBalance", QString(), {Variant::Null()}), Variant(lw::Currency()));
    const Variant entry = Insert(QStringLiteral("AE_GJ_HEADERS"), {QStringLiteral("BRANCH_ID"), QStringLiteral("ENTRY_DATE")},
                                 {Ids[QStringLiteral("Company")], Ids[QStringLiteral("Date")]});
    const QStringList line = {QStringLiteral("OPERATION_ID"), QStringLiteral("ACCOUNT_ID"), QStringLiteral("DEBIT"),
                              QStringLiteral("CREDIT"), QStringLiteral("SUBACCOUNT_ID")};
    Insert(QStringLiteral("AE_GJ_LINES"), line, {entry, Ids[QStringLiteral("Receivable")], Money(80), Variant::Null(), customer->GetObjectID()});
    Insert(QStringLiteral("AE_GJ_LINES"), line, {entry, Ids[QStringLiteral("Sales")], Variant::Null(), Money(80), customer->GetObjectID()});
    EXPECT_EQ(Call(customer.get(), "GetOpenBalance", QString(), {Variant::Null()}), Variant(Money(80)));

    // A number is unique without the document's own row.
    auto document = TEzAggregableObject::Create(Provider(), QStringLiteral("CDEDocument"));
    document->SetObjectID(Ids[QStringLiteral("SODocument")]);
    EXPECT_EQ(Call(document.get(), "NumberIsUnique", QString(), {Variant::Null()}), Variant(1));

    // The SO holds 5 of item A; the stored invoice's own 5 are not counted again,
    // but another invoice of the same SO sees them taken.
    auto invoice = Load(QStringLiteral("CDEInvoice"), QStringLiteral("Invoice"));
    const QString names = QStringLiteral("SOID;ItemID;CurrQty");
    const Variant so = Ids[QStringLiteral("SO")];
    const Variant item = Ids[QStringLiteral("ItemA")];
    EXPECT_EQ(Call(invoice.get(), "ValidItemQty", names, {so, item, 5}), Variant(1));
    EXPECT_EQ(Call(invoice.get(), "ValidItemQty", names, {so, item, 6}), Variant(0));
    auto other = TEzAggregableObject::Create(Provider(), QStringLiteral("CDEInvoice"));
    EXPECT_EQ(Call(other.get(), "ValidItemQty", names, {so, item, 1}), Variant(0));
    EXPECT_EQ(Call(other.get(), "ValidItemQty", names, {so, item, 0}), Variant(1));
}

// Each kind's "ValidItemQty" against the stored chain: what the source holds of
// item A, less what the other documents of the kind took from it.
TEST_F(ValidatorMethodsTest, ValidItemQtyOfEveryKindReadsItsSourceAndLeavesItsOwnLinesOut)
{
    struct Case {
        const char* Class;
        const char* Document;
        const char* Names;
        const char* Source;
        int OwnLimit;     // the stored document: the source's whole quantity
        int OtherLimit;   // a new document of the kind: what the stored one left
    };
    const Case cases[] = {
        {"CDEInvoice", "Invoice", "SOID;ItemID;CurrQty", "SO", 5, 0},
        {"CDEPOReceipt", "Receipt", "POID;ItemID;CurrQty", "PO", 10, 0},
        {"CDEReturnPO", "ReturnPO", "ReceiptID;ItemID;CurrQty;RetunPOID", "Receipt", 10, 8},
        {"CDEReturnPOReceipt", "ReturnPOReceipt", "ReturnPOID;ItemID;CurrQty", "ReturnPO", 2, 0},
        {"CDEReturnSO", "ReturnSO", "InvoiceID;ItemID;CurrQty;ReturnSOID", "Invoice", 5, 4},
        {"CDECreditMemo", "CreditMemo", "ReturnSOID;ItemID;CurrQty", "ReturnSO", 1, 0},
    };
    const Variant item = Ids[QStringLiteral("ItemA")];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Class);
        const QString names = QString::fromLatin1(c.Names);
        const Variant source = Ids[QString::fromLatin1(c.Source)];
        auto stored = Load(QString::fromLatin1(c.Class), QString::fromLatin1(c.Document));
        auto fresh = TEzAggregableObject::Create(Provider(), QString::fromLatin1(c.Class));
        for (const auto& [object, limit] : {std::pair{stored.get(), c.OwnLimit}, std::pair{fresh.get(), c.OtherLimit}}) {
            QVector<Variant> values = {source, item, limit};
            if (names.count(QLatin1Char(';')) == 3)
                values.append(object->GetObjectID());
            EXPECT_EQ(Call(object, "ValidItemQty", names, values), Variant(1)) << limit;
            values[2] = limit + 1;
            EXPECT_EQ(Call(object, "ValidItemQty", names, values), Variant(0)) << limit + 1;
        }
        // Another item of the same source has nothing to give.
        QVector<Variant> other = {source, Ids[QStringLiteral("ItemB")], 1, stored->GetObjectID()};
        other.resize(names.count(QLatin1Char(';')) + 1);
        EXPECT_EQ(Call(stored.get(), "ValidItemQty", names, other), Variant(0));
    }
}

}  // namespace
