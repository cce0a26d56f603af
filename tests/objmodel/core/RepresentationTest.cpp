/*
 * Checks the representator, which loads from XML how objects of a class are shown as text: a
 * format string and the property paths that supply its values. Load appends entries in document
 * order and FindEntry answers the first one for a class name. FormatValues is tested on its own,
 * with values given directly instead of being read through the paths.
 */
#include "objmodel/core/ObjectRepresentator.h"
#include "platform/core/Exception.h"
#include "support/core/Assertions.h"

#include <gtest/gtest.h>

namespace {

// Three entries whose order matters: a customer with a format and two paths, terms with neither,
// and a second customer entry that FindEntry must pass over.
const char* const Definitions = R"xml(<ENTITY Type="Object">
  <ENTITYSET Type="ObjectSet" Name="ObjectRepresentation" ClassName="CObjectRepresentation">
    <ENTITY Type="Object" ClassName="CObjectRepresentation">
      <ENTITY Type="Simple" Name="ClassName" Value="CDECustomer"/>
      <ENTITY Type="Simple" Name="FmtStr" Value="%s (%s)"/>
      <ENTITYSET Type="ObjectSet" Name="PropertiesInfo" ClassName="CPropertiesInfo">
        <ENTITY Type="Object" ClassName="CPropertiesInfo"><ENTITY Type="Simple" Name="PrmStr" Value="Name"/></ENTITY>
        <ENTITY Type="Object" ClassName="CPropertiesInfo"><ENTITY Type="Simple" Name="PrmStr" Value="Terms.Code"/></ENTITY>
      </ENTITYSET>
    </ENTITY>
    <ENTITY Type="Object" ClassName="CObjectRepresentation">
      <ENTITY Type="Simple" Name="ClassName" Value="CDETerms"/>
    </ENTITY>
    <ENTITY Type="Object" ClassName="CObjectRepresentation">
      <ENTITY Type="Simple" Name="ClassName" Value="CDECustomer"/>
      <ENTITY Type="Simple" Name="FmtStr" Value="never used"/>
    </ENTITY>
  </ENTITYSET>
</ENTITY>)xml";

}  // namespace

TEST(Representation, LoadsEntriesInOrderAndFindsTheFirst)
{
    TObjectRepresentator representator;
    representator.Load(QString::fromUtf8(Definitions));
    ASSERT_EQ(representator.EntryCount(), 3);
    TObjRepresEntry* customer = representator.FindEntry(QStringLiteral("CDECustomer"));
    ASSERT_EQ(customer, representator.Entry(0));
    EXPECT_EQ(customer->FmtStr(), QStringLiteral("%s (%s)"));
    EXPECT_EQ(customer->PropertyPaths(), QStringList({"Name", "Terms.Code"}));
    EXPECT_EQ(customer->Representator(), &representator);
    TObjRepresEntry* terms = representator.FindEntry(QStringLiteral("CDETerms"));
    ASSERT_TRUE(terms);
    // A missing format or path list is no error; the entry exists and both read as empty.
    EXPECT_TRUE(terms->FmtStr().isEmpty());
    EXPECT_TRUE(terms->PropertyPaths().isEmpty());
    EXPECT_FALSE(representator.FindEntry(QStringLiteral("cdecustomer")));   // exact match only

    // A second load appends; the earlier entry for a class still wins.
    representator.Load(QString::fromUtf8(Definitions));
    EXPECT_EQ(representator.EntryCount(), 6);
    // The same pointer as before the second load: entries already handed out stay where they are
    // when more are appended.
    EXPECT_EQ(representator.FindEntry(QStringLiteral("CDECustomer")), customer);
}

TEST(Representation, DefinitionsWithoutTheSetAreRefused)
{
    // A document without the set, a text that is no XML, and a set of the right name but another
    // class all end in the same message, so a caller cannot tell from it which of them happened.
    for (const char* xml : {"<ENTITY Type=\"Object\"/>", "not xml at all",
                            "<ENTITY Type=\"Object\"><ENTITYSET Type=\"ObjectSet\" Name=\"ObjectRepresentation\" "
                            "ClassName=\"Other\"/></ENTITY>"}) {
        TObjectRepresentator representator;
        SCOPED_TRACE(xml);
        lw::test::ExpectRaised([&] { representator.Load(QString::fromUtf8(xml)); },
                               QStringLiteral("Root Object Definition Element not found."));
    }
}

TEST(Representation, FormatTakesEachValueByItsType)
{
    // Null and unassigned values give an empty text, but a width still counts: "%5d" leaves five
    // blanks. An index picks the value by position, so "%1:s %0:d" with 5 and "x" gives "x 5".
    // 9000000000 does not fit in 32 bits and must come out whole.
    const struct {
        const char* Format;
        QVector<Variant> Values;
        const char* Expected;
    } cases[] = {
        {"%s - %s", {"Smith", "N30"}, "Smith - N30"},
        {"%s|%s|", {Variant::Null(), Variant()}, "||"},
        {"[%d][%5d][%.2f][%m]", {Variant::Null(), Variant::Null(), Variant(), Variant::Null()}, "[][     ][][]"},
        {"%d", {42}, "42"},
        {"%.2f / %m", {2.5, Variant(Currency::FromString(QStringLiteral("1234.5")))}, "2.50 / $1,234.50"},
        {"%s", {true}, "True"},
        {"%s", {Variant::FromDate(lw::DateToSerial(QDate(2024, 1, 15)))}, "01/15/2024"},
        {"%d / %s", {int64_t(9000000000), int64_t(9000000000)}, "9000000000 / 9000000000"},
        {"%s-%d", {Variant::FromByte(7), Variant::FromByte(7)}, "7-7"},
        {"%1:s %0:d", {5, "x"}, "x 5"},
        {"100%% %s", {"done"}, "100% done"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TObjectRepresentator::FormatValues(QString::fromUtf8(c.Format), c.Values), QString::fromUtf8(c.Expected))
            << c.Format;

    // A format that does not fit its values is the platform's format error.
    for (const auto& bad : std::vector<std::pair<const char*, QVector<Variant>>>{
             {"%d", {"text"}}, {"%s", {5}}, {"%s %s", {"one"}}, {"%f", {"1.5"}}}) {
        // The cases are a text for %d, a plain integer for %s, one value for two places, and a
        // text for %f. The integer case is narrow: in the table above %s does accept a 64-bit
        // integer and a byte.
        EXPECT_THROW(TObjectRepresentator::FormatValues(QString::fromUtf8(bad.first), bad.second), EConvertError)
            << bad.first;
    }
}
