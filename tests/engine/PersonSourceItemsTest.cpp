// The source documents of a company's persons, by type, through the gateway.
#include "DemoDatabaseFixture.h"

namespace {

// The helpers give two ways to the same data: the procedures through the gateway, which sends its
// own company along, and plain SQL on the database. A test compares the two answers.
class PersonSourceItemsTest : public DemoDatabaseTest {
protected:
    // Column `column` of every row the procedure answers.
    QStringList Column(const QString& proc, const QString& names, const QVector<Variant>& values, const QString& column)
    {
        lw::db::RecordSetPtr set;
        Variant result;
        Gateway().OpenProc(set, proc, names, values, result);
        QStringList texts;
        // The texts keep the order of the procedure's rows and any duplicates, so a caller that
        // doesn't care about order sorts them first.
        for (set->First(); !set->Eof(); set->Next())
            texts << set->FieldByName(column).AsString();
        return texts;
    }
    QStringList Types(const QString& personType)
    {
        return Column(QStringLiteral("ae_br_person_source_item_types"), QStringLiteral("PersonType"), {personType},
                      QStringLiteral("TYPE"));
    }
    QStringList Numbers(const QString& personType, const QString& sourceType)
    {
        return Column(QStringLiteral("ae_br_person_source_items"), QStringLiteral("PersonType; SourceType"),
                      {personType, sourceType}, QStringLiteral("SOURCE_NUMBER"));
    }
    // Reads only the first column of the query. Sorting here with QStringList, as the caller does
    // with the procedure's list, keeps the database's collation out of the comparison.
    QStringList Sorted(const QString& sql)
    {
        QStringList texts;
        lw::db::RecordSetPtr set = Db().Open(sql);
        for (set->First(); !set->Eof(); set->Next())
            texts << set->Fields(0).AsString();
        texts.sort();
        return texts;
    }
};

TEST_F(PersonSourceItemsTest, APersonKindListsTheTypesOfItsDocumentsAndEachTypeItsNumbers)
{
    // A vendor's bills are found by their numbers, with the vendor as the key.
    const QStringList vendorTypes = Types(QStringLiteral("V"));
    EXPECT_TRUE(vendorTypes.contains(QStringLiteral("BE")));
    EXPECT_FALSE(vendorTypes.contains(QStringLiteral("IN")));
    QStringList bills = Numbers(QStringLiteral("V"), QStringLiteral("BE"));
    bills.sort();
    // BRANCH_ID = 1 is the company a new gateway starts on, so both sides cover the same company.
    EXPECT_EQ(bills, Sorted(QStringLiteral("SELECT b.NUMBER FROM AE_BILLS b JOIN AE_PERSONS p ON p.ID = b.PERSON_ID"
                                           " WHERE p.PERSON_TYPE = 'V' AND b.BRANCH_ID = 1")));
    // Two empty lists would also be equal, so this shows that the comparison above had bills to
    // compare.
    EXPECT_FALSE(bills.isEmpty());

    // A customer's list holds the invoices, the last row of type "IN" names them.
    lw::db::RecordSetPtr types;
    Variant result;
    Gateway().OpenProc(types, QStringLiteral("ae_br_person_source_item_types"), QStringLiteral("PersonType"), {QStringLiteral("C")},
                       result);
    // Locate leaves the set on the row it found, and the field reads that follow depend on that
    // position, hence ASSERT rather than EXPECT.
    ASSERT_TRUE(types->Locate(QStringLiteral("TYPE"), QStringLiteral("IN")));
    EXPECT_EQ(types->FieldByName(QStringLiteral("DOCUMENT")).AsString(), QStringLiteral("Invoice"));
    lw::db::RecordSetPtr invoices;
    Gateway().OpenProc(invoices, QStringLiteral("ae_br_person_source_items"), QStringLiteral("PersonType; SourceType"),
                       {QStringLiteral("C"), QStringLiteral("IN")}, result);
    ASSERT_TRUE(invoices->Locate(QStringLiteral("SOURCE_NUMBER"), QStringLiteral("IN-1001")));
    // The ID column holds the person of the document, not the document itself: it must equal the
    // PERSON_ID stored with IN-1001.
    EXPECT_EQ(invoices->FieldByName(QStringLiteral("ID")).Value(),
              Scalar(QStringLiteral("SELECT PERSON_ID FROM DE_DOCUMENTS WHERE NUMBER = 'IN-1001'")));
    EXPECT_EQ(invoices->FieldByName(QStringLiteral("PERSON_TYPE")).AsString(), QStringLiteral("C"));
    EXPECT_FALSE(invoices->FieldByName(QStringLiteral("NAME")).AsString().isEmpty());

    // No kind: every kind; an unknown type: no rows.
    EXPECT_TRUE(Types(QString()).contains(QStringLiteral("BE")));
    EXPECT_TRUE(Types(QString()).contains(QStringLiteral("IN")));
    EXPECT_TRUE(Numbers(QStringLiteral("C"), QStringLiteral("ZZ")).isEmpty());
    // "BE" is a known type, but it belongs to vendors, so asking for it with kind "C" finds
    // nothing, just as the unknown "ZZ" does.
    EXPECT_TRUE(Numbers(QStringLiteral("C"), QStringLiteral("BE")).isEmpty());
}

TEST_F(PersonSourceItemsTest, AnotherCompanysDocumentsNeverAppear)
{
    // A company of its own, past the demo's companies.
    Exec(QStringLiteral("INSERT INTO COMPANY (NAME) VALUES ('Other Books')"));
    // The database assigns the ID, so it is read back by name. It serves both as the copied
    // invoice's company and as the gateway's branch below.
    const QString other = Scalar(QStringLiteral("SELECT ID FROM COMPANY WHERE NAME = 'Other Books'")).ToString();
    // Copying IN-1001 keeps its customer and date, so the new invoice differs in number and
    // company alone. If it stayed hidden for another reason, the second half of the test would
    // show it.
    Exec(QStringLiteral("INSERT INTO DE_DOCUMENTS (CLASS_NAME, NUMBER, DOC_DATE, PERSON_ID, COMPANY_ID, TOTAL_AMOUNT)"
                        " SELECT 'CDEInvoice', 'OTHER-1', DOC_DATE, PERSON_ID, :Company, TOTAL_AMOUNT FROM DE_DOCUMENTS WHERE NUMBER = 'IN-1001'"),
         {other});
    EXPECT_FALSE(Numbers(QStringLiteral("C"), QStringLiteral("IN")).contains(QStringLiteral("OTHER-1")));
    // From here on the same calls answer for the new company. It owns a single document, so the
    // lists can be compared whole, which also proves that no row of the first company slips in.
    Gateway().SetBranchID(other);
    EXPECT_EQ(Types(QStringLiteral("C")), QStringList{QStringLiteral("IN")});
    EXPECT_EQ(Numbers(QStringLiteral("C"), QStringLiteral("IN")), QStringList{QStringLiteral("OTHER-1")});
}

}  // namespace
