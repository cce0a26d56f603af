/*
 * Writes accounts, persons, journal entries, checks, adjustments and clearings straight into the
 * tables, so a test can build the ledger it needs. Accounts come first, since persons and entries
 * refer to them; Check writes its journal entry through Entry and stores that entry's ID in its
 * own row. A new row's ID is read back as the highest in its table, which holds only as long as
 * nothing else inserts in between.
 */
#include "LedgerFixture.h"

#include "platform/db/Command.h"

namespace {

// Zero means "none" for the optional IDs and is stored as null, so that no column points at a row
// 0.
Variant OrNull(int id)
{
    return id ? Variant(id) : Variant::Null();
}

Variant OrNull(const QString& text)
{
    return text.isEmpty() ? Variant::Null() : Variant(text);
}

}  // namespace

void LedgerFixture::SetUp()
{
    RegisterFixture::SetUp();
    // The companies are inserted with fixed IDs, so existing ones are skipped to avoid a clash.
    // Person relies on company 1 being there.
    for (int id : {1, 2})
        if (Scalar(QStringLiteral("SELECT ID FROM COMPANY WHERE ID = %1").arg(id)).IsEmptyOrNull())
            Exec(QStringLiteral("INSERT INTO COMPANY (ID, NAME) VALUES (%1, 'Company %1')").arg(id));
}

int LedgerFixture::Account(const QString& number, const QString& type)
{
    // The type must exist in ACCOUNT_TYPE: the SELECT would otherwise yield no row, nothing would
    // be inserted, and the ID returned would belong to an earlier account.
    lw::db::Command command(Connection());
    // The account takes its type's plus side.
    command.SetCommandText(QStringLiteral("INSERT INTO CHART_OF_ACCOUNTS (ACCOUNT, DESCRIPTION, TYPE, PLUS_SIDE)"
                                          " SELECT :Account, :Description, TYPE, PLUS_SIDE FROM ACCOUNT_TYPE WHERE TYPE = :Type"));
    command.Params(0).Value = number;
    command.Params(1).Value = QStringLiteral("Account ") + number;
    command.Params(2).Value = type;
    command.Execute();
    return Scalar(QStringLiteral("SELECT MAX(ACCOUNT_ID) FROM CHART_OF_ACCOUNTS")).ToInt();
}

int LedgerFixture::Person(const QString& type, const QString& name, int account)
{
    lw::db::Command command(Connection());
    command.SetCommandText(QStringLiteral("INSERT INTO AE_PERSONS (PERSON_TYPE, CODE, NAME, ACCOUNT_ID, COMPANY_ID)"
                                          " VALUES (:Type, :Code, :Name, :Account, 1)"));
    command.Params(0).Value = type;
    // "Acme" becomes ACM followed by a number from 0 to 999 taken from the whole name, which helps
    // to tell apart names that start alike.
    command.Params(1).Value = name.left(3).toUpper() + QString::number(qHash(name) % 1000);
    command.Params(2).Value = name;
    command.Params(3).Value = OrNull(account);
    command.Execute();
    return Scalar(QStringLiteral("SELECT MAX(ID) FROM AE_PERSONS")).ToInt();
}

int LedgerFixture::Entry(lw::TDateTime date, const QString& operationType, const QVector<Line>& lines, int person,
                         const QString& sourceType, const QString& sourceNumber, int branch)
{
    // The type is read from the person's own row so the two cannot disagree; without a person both
    // end up null in the header.
    const QString personType =
        person ? Scalar(QStringLiteral("SELECT PERSON_TYPE FROM AE_PERSONS WHERE ID = %1").arg(person)).ToString() : QString();
    lw::db::Command header(Connection());
    // POSTED_DATE is not written, and the lines are not checked for balance, so a caller that
    // needs a balanced entry has to pass matching amounts.
    header.SetCommandText(QStringLiteral("INSERT INTO AE_GJ_HEADERS (BRANCH_ID, ENTRY_DATE, DESCRIPTION, SOURCE_TYPE, SOURCE_NUMBER,"
                                         " OPERATION_TYPE, SUBACCOUNT_ID, SUBACCOUNT_TYPE, STATUS)"
                                         " VALUES (:Branch, :Date, :Description, :SourceType, :SourceNumber, :Type, :Person, :PersonType, 1)"));
    header.Params(0).Value = branch;
    header.Params(1).Value = Variant::FromDate(date);
    header.Params(2).Value = operationType + QStringLiteral(" entry");
    header.Params(3).Value = OrNull(sourceType);
    header.Params(4).Value = OrNull(sourceNumber);
    header.Params(5).Value = operationType;
    header.Params(6).Value = OrNull(person);
    header.Params(7).Value = OrNull(personType);
    header.Execute();
    // The header's ID is fetched before the lines are written because each line stores it in
    // OPERATION_ID.
    const int id = Scalar(QStringLiteral("SELECT MAX(ID) FROM AE_GJ_HEADERS")).ToInt();
    lw::db::Command line(Connection());
    line.SetCommandText(QStringLiteral("INSERT INTO AE_GJ_LINES (OPERATION_ID, ACCOUNT_ID, DEBIT, CREDIT, SUBACCOUNT_ID)"
                                       " VALUES (:Operation, :Account, :Debit, :Credit, :Person)"));
    for (const Line& l : lines) {
        line.Params(0).Value = id;
        line.Params(1).Value = l.Account;
        // A line fills one side and leaves the other null, decided by the credit. A debit of 50
        // with no credit stores 50 and null; if both amounts were given, only the credit would be
        // kept.
        line.Params(2).Value = l.Credit == Currency() ? Variant(l.Debit) : Variant::Null();
        line.Params(3).Value = l.Credit == Currency() ? Variant::Null() : Variant(l.Credit);
        // The person is taken from the line and not from the header, so one entry can spread over
        // several persons.
        line.Params(4).Value = OrNull(l.Person);
        line.Execute();
    }
    return id;
}

int LedgerFixture::Check(char kind, const QString& number, int bank, int effecting, int person, Currency amount, int toPrint,
                         lw::TDateTime date, int branch)
{
    // A written check credits the bank and debits the other account; a received one the other way round.
    const bool paid = kind == 'P';
    // With bank 10, other account 20 and amount 50, kind 'P' debits 20 and credits 10. Any other
    // kind is treated as received and debits 10 and credits 20.
    const int debited = paid ? effecting : bank;
    const int credited = paid ? bank : effecting;
    // The journal entry is written first because the register row needs its ID. Both of its lines
    // carry the person, and the check number becomes its source number.
    const int operation = Entry(date, paid ? QStringLiteral("PY") : QStringLiteral("PR"),
                                {{debited, amount, {}, person}, {credited, {}, amount, person}}, person, QStringLiteral("CR"), number,
                                branch);
    lw::db::Command command(Connection());
    command.SetCommandText(QStringLiteral("INSERT INTO AE_CHECK_REGISTER (BRANCH_ID, KIND, CHECK_NUMBER, TYPE, SUBACCOUNT_ID, BANK_ACCOUNT,"
                                          " EFFECTING_ACCOUNT, ENTRY_DATE, AMOUNT, DESCRIPTION, TO_PRINT, OPERATION_ID)"
                                          " VALUES (:Branch, :Kind, :Number, :Type, :Person, :Bank, :Effecting, :Date, :Amount, :Memo,"
                                          " :ToPrint, :Operation)"));
    command.Params(0).Value = branch;
    command.Params(1).Value = QString(QLatin1Char(kind));
    command.Params(2).Value = number;
    // The person's type is looked up as in Entry, so the register row and the journal header
    // agree; without a person, type and ID are both null.
    command.Params(3).Value = person ? Scalar(QStringLiteral("SELECT PERSON_TYPE FROM AE_PERSONS WHERE ID = %1").arg(person)) : Variant::Null();
    command.Params(4).Value = OrNull(person);
    // BANK_ACCOUNT is where the money leaves or arrives; EFFECTING_ACCOUNT the other side.
    command.Params(5).Value = bank;
    command.Params(6).Value = effecting;
    command.Params(7).Value = Variant::FromDate(date);
    command.Params(8).Value = amount;
    command.Params(9).Value = QStringLiteral("check ") + number;
    command.Params(10).Value = toPrint;
    command.Params(11).Value = operation;
    command.Execute();
    return Scalar(QStringLiteral("SELECT MAX(ID) FROM AE_CHECK_REGISTER")).ToInt();
}

int LedgerFixture::CheckOperation(int check)
{
    // Gives the journal entry written for the check, which is the value to pass to Clear as the
    // operation.
    return Scalar(QStringLiteral("SELECT OPERATION_ID FROM AE_CHECK_REGISTER WHERE ID = %1").arg(check)).ToInt();
}

int LedgerFixture::Adjust(int type, Currency amount, int source, int destination)
{
    lw::db::Command command(Connection());
    // Branch, entry date and status are fixed. Source and destination are stored as given, without
    // turning 0 into null, so both should be IDs of existing entries.
    command.SetCommandText(QStringLiteral("INSERT INTO AE_ADJUSTMENTS (BRANCH_ID, ADJUSTMENT_TYPE, AMOUNT, SOURCE_ENTRY_ID, DEST_ENTRY_ID,"
                                          " ENTRY_DATE, STATUS) VALUES (1, :Type, :Amount, :Source, :Dest, 0, 1)"));
    command.Params(0).Value = type;
    command.Params(1).Value = amount;
    command.Params(2).Value = source;
    command.Params(3).Value = destination;
    command.Execute();
    return Scalar(QStringLiteral("SELECT MAX(ID) FROM AE_ADJUSTMENTS")).ToInt();
}

void LedgerFixture::Clear(int operation, int reconciliation)
{
    // Each clearing gets the same date, so rows made here differ only by their entry and
    // reconciliation.
    Exec(QStringLiteral("INSERT INTO AE_CLEARINGS (OPERATION_ID, RECONCILIATION_ID, CLEARED_DATE) VALUES (%1, %2, 46000)")
             .arg(operation)
             .arg(reconciliation));
}
