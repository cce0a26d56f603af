/*
 * Checks how declared column types carry values in and out: which field type and value type a
 * reader reports, how money and decimals are stored, how text compares, and that repeated texts
 * are read row by row. Each test starts with an empty ENTRIES table from SetUp, writes through
 * parameters and reads back through a record set or a single scalar. What is stored is checked
 * apart from what is read, by asking the server for typeof.
 */
#include "EmbeddedFixture.h"

namespace lw::db::testing {
namespace {

class TypesTest : public EmbeddedFixture {
protected:
    void SetUp() override
    {
        EmbeddedFixture::SetUp();
        // One column for each declared type under test. DOUBLED and LABEL are computed from QTY
        // and NAME, so inserts leave them out.
        lw::test::Exec(*FConnection, QStringLiteral("CREATE TABLE ENTRIES (ID INTEGER PRIMARY KEY AUTOINCREMENT, AMOUNT MONEY, RATE DECIMAL(19,4),"
                            " POSTED BIT, ENTRY_DATE DATETIME, QTY INT, NAME VARCHAR(40), NOTE TEXT,"
                            " DOUBLED INT GENERATED ALWAYS AS (QTY * 2) VIRTUAL, LABEL VARCHAR(10) GENERATED ALWAYS AS ('x' || NAME) VIRTUAL)"));
    }
};

TEST_F(TypesTest, TenMoneyValuesOfTenCentsSumToExactlyOne)
{
    // The same amount given as Currency, as a double and as text: all stored exactly.
    const Variant amounts[] = {Variant(Currency::FromString("0.10")), Variant(0.1), Variant("0.10")};
    // The three forms take turns: Currency for i = 0, 3, 6 and 9, the double and the text three
    // times each. Ten times 0.10 must give 1 exactly, which a sum of binary doubles would miss.
    for (int i = 0; i < 10; ++i)
        lw::test::Exec(*FConnection, QStringLiteral("INSERT ENTRIES (AMOUNT, POSTED) VALUES (:AMOUNT, :POSTED)"), {amounts[i % 3], true});

    const Variant total = lw::test::Scalar(*FConnection, QStringLiteral("SELECT SUM(AMOUNT) AS TOTAL FROM ENTRIES"));
    // The sum is an expression without a declared type, yet it must still come back as Currency.
    EXPECT_EQ(total.Type(), VarType::Currency);
    EXPECT_EQ(total.ToCurrency(), Currency::FromInt(1));
    EXPECT_EQ(total.ToCurrency().ToFixed(4), QStringLiteral("1.0000"));

    // The double 0.1 must be brought to the same stored amount as the rows, or the equality would
    // miss some of the ten.
    RecordSetPtr set = lw::test::Open(*FConnection, QStringLiteral("SELECT AMOUNT, POSTED FROM ENTRIES WHERE AMOUNT = :A"), {Variant(0.1)});
    EXPECT_EQ(set->RecordCount(), 10);
    set->First();
    EXPECT_EQ(set->FieldByName("AMOUNT").Type(), FieldType::Currency);
    EXPECT_EQ(set->FieldByName("POSTED").Type(), FieldType::Boolean);
    EXPECT_EQ(set->FieldByName("POSTED").Value().Type(), VarType::Boolean);
    EXPECT_EQ(set->FieldByName("POSTED").Value().ToString(), QStringLiteral("True"));
}

TEST_F(TypesTest, DeclaredTypesGiveFieldTypesAndValues)
{
    const TDateTime day = DateToSerial(QDate(2024, 2, 29));
    // RATE is given as the integer 5 and is stored as 5 * 10000 = 50000; AMOUNT -12.3456 becomes
    // -123456.
    lw::test::Exec(*FConnection, QStringLiteral("INSERT ENTRIES (AMOUNT, RATE, POSTED, ENTRY_DATE, QTY, NAME, NOTE)"
                        " VALUES (:A, :R, :P, :D, :Q, :N, :T)"), {Currency::FromString("-12.3456"), 5, false, Variant::FromDate(day), 3, "Ann", "memo"});
    RecordSetPtr set = lw::test::Open(*FConnection, QStringLiteral("SELECT * FROM ENTRIES"));
    set->First();
    struct Case { const char* field; FieldType type; VarType value; const char* text; };
    // The generated columns follow from the row above: QTY 3 gives DOUBLED 6, and NAME Ann gives
    // LABEL xAnn. A null text skips the text comparison; the date is compared as a serial value
    // after the loop.
    const Case cases[] = {
        {"AMOUNT", FieldType::Currency, VarType::Currency, "-12.3456"},
        {"RATE", FieldType::Decimal, VarType::Double, "5"},   // a quantity, not money
        {"POSTED", FieldType::Boolean, VarType::Boolean, "False"},
        {"ENTRY_DATE", FieldType::DateTime, VarType::Date, nullptr},
        {"QTY", FieldType::Integer, VarType::Int32, "3"},
        {"NAME", FieldType::String, VarType::String, "Ann"},
        {"NOTE", FieldType::Memo, VarType::String, "memo"},
        // Generated columns keep the type they declare.
        {"DOUBLED", FieldType::Integer, VarType::Int32, "6"},
        {"LABEL", FieldType::String, VarType::String, "xAnn"},
    };
    for (const Case& c : cases) {
        const Field& f = set->FieldByName(QString::fromLatin1(c.field));
        EXPECT_EQ(f.Type(), c.type) << c.field;
        EXPECT_EQ(f.Value().Type(), c.value) << c.field;
        if (c.text) {
            EXPECT_EQ(f.Value().ToString(), QString::fromLatin1(c.text)) << c.field;
        }
    }
    EXPECT_EQ(set->FieldByName("ENTRY_DATE").AsDateTime(), day);
    // The size comes from the declared VARCHAR(40), not from the three characters stored.
    EXPECT_EQ(set->FieldByName("NAME").Size(), 40);
    // Money is stored as ten-thousandths, never as a floating value.
    EXPECT_EQ(lw::test::Scalar(*FConnection, QStringLiteral("SELECT typeof(AMOUNT) || ' ' || AMOUNT FROM ENTRIES")).ToString(),
              QStringLiteral("integer -123456"));
    // A decimal column is stored the same way, so it reads back exactly.
    EXPECT_EQ(lw::test::Scalar(*FConnection, QStringLiteral("SELECT typeof(RATE) || ' ' || RATE FROM ENTRIES")).ToString(),
              QStringLiteral("integer 50000"));
}

TEST_F(TypesTest, TextComparesWithoutRegardToCase)
{
    for (const char* name : {"Alder", "birch", "CEDAR"})
        lw::test::Exec(*FConnection, QStringLiteral("INSERT ENTRIES (NAME) VALUES (:N)"), {name});
    struct Case { const char* where; QVector<Variant> values; int count; };
    // The last case tells the two orders apart: without regard to case both birch and CEDAR come
    // after 'b', giving 2, while a comparison by bytes would put CEDAR before 'b' and give 1.
    const Case cases[] = {
        {"NAME = :N", {"alder"}, 1},
        {"NAME = 'BIRCH'", {}, 1},
        {"NAME LIKE :P", {"c%"}, 1},
        {"NAME IN (:A, :B)", {"ALDER", "Cedar"}, 2},
        {"NAME > 'b'", {}, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lw::test::Scalar(*FConnection, QStringLiteral("SELECT COUNT(*) FROM ENTRIES WHERE ") + QString::fromLatin1(c.where), c.values).ToInt(),
                  c.count)
            << c.where;
    // Sorting must follow the same rule as comparing: by bytes, CEDAR would come second, before
    // birch.
    RecordSetPtr set = lw::test::Open(*FConnection, QStringLiteral("SELECT NAME FROM ENTRIES ORDER BY NAME"));
    set->First();
    EXPECT_EQ(set->Fields(0).AsString(), QStringLiteral("Alder"));
    set->Next();
    EXPECT_EQ(set->Fields(0).AsString(), QStringLiteral("birch"));
}

TEST_F(TypesTest, TextsRepeatedRowAfterRowReadAsEachRowStoresThem)
{
    // Runs of one text, an empty text beside NULL, and texts of one length that differ.
    const Variant names[] = {"Acme", "Acme", "", "", Variant::Null(), "", "acme", "Acmf", "Ünïcode", "Ünïcode", "Acme"};
    for (const Variant& name : names)
        lw::test::Exec(*FConnection, QStringLiteral("INSERT ENTRIES (NAME) VALUES (:N)"), {name});
    // A declared column, and an expression the reader types from what is stored.
    for (const char* column : {"NAME", "NAME || ''"}) {
        // Ordering by ID gives the rows back as they were inserted, so row n belongs to names[n].
        RecordSetPtr set = lw::test::Open(*FConnection, QStringLiteral("SELECT %1 AS SHOWN FROM ENTRIES ORDER BY ID").arg(QLatin1String(column)));
        int row = 0;
        for (set->First(); !set->Eof(); set->Next(), ++row) {
            const Variant shown = set->FieldByName("SHOWN").Value();
            // NULL is checked apart from the text, so an empty string read as NULL fails even if
            // both print alike.
            EXPECT_EQ(shown.IsNull(), names[row].IsNull()) << column << " row " << row;
            EXPECT_EQ(shown.ToString(), names[row].ToString()) << column << " row " << row;
        }
        // Without this count, a reader that stopped early would pass, since the loop checks only
        // the rows it gets.
        EXPECT_EQ(row, int(std::size(names))) << column;
    }
}

}  // namespace
}  // namespace lw::db::testing
