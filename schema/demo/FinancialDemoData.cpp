// The demo entries the financial statements need beside the landed journal: earnings of
// the prior fiscal year, and this year's transfer between the bank accounts, equipment
// bought from the bank and an owner's contribution, so every cash-flow section has a line.
#include "codes/LedgerCodes.h"
#include "schema/demo/DemoLedgerWriter.h"

#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"

#include <QDate>

#include <algorithm>
#include <utility>
#include <vector>

namespace lw::schema {

namespace {

class Journal : public DemoLedgerWriter {
public:
    explicit Journal(db::Connection& connection) : DemoLedgerWriter(connection, QStringLiteral("The demo journal was refused by %1.")) {}

    // An entry of one debit and one credit line of the demo company, posted when asked.
    void Entry(TDateTime date, const char* type, const char* description, const char* debit, const char* credit, Currency amount,
               bool post)
    {
        const Variant op = JournalEntry(date, type, description, debit, credit, amount);
        if (post)
            Post(op);
    }
};

}  // namespace

void AddFinancialDemoData(db::Connection& connection)
{
    Journal journal(connection);
    const TDateTime today = Today();
    const Variant year = journal.Scalar(QStringLiteral("SELECT START_DATE FROM AE_FISCAL_YEARS WHERE COMPANY_ID = 1"
                                                       " AND START_DATE <= :Day AND END_DATE + 1 > :Day2"),
                                        {Variant::FromDate(today), Variant::FromDate(today)});
    const TDateTime start = year.IsEmptyOrNull() ? DateToSerial(QDate(QDate::currentDate().year(), 1, 1)) : year.ToDate();
    // This year's entries fall between its start and today whatever the day.
    const auto inYear = [&](int daysAgo) { return std::max(start, today - daysAgo); };

    journal.Entry(start - 40, codes::JournalEntry, "Advisory retainer, prior year", "1020", "4100", Currency::FromInt(2400), true);
    journal.Entry(start - 30, codes::JournalEntry, "Bank service fees, prior year", "5900", "1020", Currency::FromInt(35), true);

    journal.Entry(inYear(45), codes::Transfer, "Transfer to savings", "1020", "1010", Currency::FromInt(5000), true);
    journal.Entry(inYear(33), codes::JournalEntry, "Laptop and monitor", "1500", "1020", Currency::FromInt(1650), true);
    // Left unposted: the statements' posted-only figures leave it out.
    journal.Entry(inYear(8), codes::JournalEntry, "Owner's additional capital", "1010", "3100", Currency::FromInt(3000), false);
}

}  // namespace lw::schema
