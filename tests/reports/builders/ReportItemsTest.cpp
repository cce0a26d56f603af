/*
 * Checks two data holders without a database or a report runtime. A source collects sort terms
 * into one text and hands it to its recordset on ApplySort, and a new parameter set reads as zero
 * dates and unassigned ids.
 */
#include "controls/manager/ReportParameters.h"
#include "reports/builders/ReportSource.h"

#include <gtest/gtest.h>

TEST(ReportItems, SortTermsAreTrimmedJoinedAndAppliedOnlyWhenSet)
{
    TRDCReportSource source;
    // A term of blanks is empty after trimming and must not count, or the joined text would start
    // with a stray comma.
    source.AddSort(QStringLiteral("   "));
    EXPECT_EQ(source.SortCount, 0);
    EXPECT_TRUE(source.SortText.isEmpty());
    source.AddSort(QStringLiteral("  NAME DESC "));
    source.AddSort(QStringLiteral("ID ASC"));
    EXPECT_EQ(source.SortText, QStringLiteral("NAME DESC,ID ASC"));
    EXPECT_EQ(source.SortCount, 2);

    // Columns without rows are enough, as only the recordset's sort text is compared.
    source.Recordset = std::make_shared<lw::db::RecordSet>(QVector<lw::db::FieldDef>{{QStringLiteral("ID"), lw::db::FieldType::Integer},
                                                                                   {QStringLiteral("NAME"), lw::db::FieldType::String}});
    source.ApplySort();
    EXPECT_EQ(source.Recordset->Sort(), QStringLiteral("NAME DESC,ID ASC"));
    // Cleared, the sort leaves the rows' order as it is.
    source.ClearSort();
    source.ApplySort();
    EXPECT_EQ(source.Recordset->Sort(), QStringLiteral("NAME DESC,ID ASC"));
}

TEST(ReportItems, FreshParametersAreEmpty)
{
    const auto parameters = std::make_shared<TReportParameters>();
    EXPECT_EQ(parameters->GetDateFrom(), 0);
    EXPECT_EQ(parameters->GetDateTo(), 0);
    EXPECT_TRUE(parameters->GetPersonID().IsUnassigned());
    EXPECT_TRUE(parameters->GetObjectID().IsUnassigned());
    EXPECT_FALSE(parameters->GetShowPosted());
}
