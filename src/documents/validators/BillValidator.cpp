/*
 * Checks a bill's header and then its detail lines, reporting each problem as a message and
 * returning the outcome as flags. Validate runs the base validation first and hands the rules to a
 * TValidatorChecks helper tied to this validator and the bill. SetLines has to come before the
 * line loop, which takes its lines from that helper.
 */
#include "documents/validators/BillValidator.h"

#include "documents/validators/ValidatorChecks.h"
#include "objmodel/collections/EzAggregableObject.h"

#define S QStringLiteral

namespace {

// The text with every character up to the blank removed from both ends.
QString Trimmed(const QString& text)
{
    // The kept text is the range from first up to, not including, last: for " A " that is 1 to 2,
    // giving "A". A text of blanks alone ends with both equal and gives an empty one. A no-break
    // space (160) is kept.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= 32)
        ++first;
    while (last > first && text[last - 1].unicode() <= 32)
        --last;
    return text.mid(first, last - first);
}

}  // namespace

TBillValidator::TBillValidator()
{
    SetDocumentClassName(S("CDEBill"));
    SetDocumentName(S("Bill"));
}

int TBillValidator::Validate(TEzAggregableObject* object)
{
    TDocumentValidator::Validate(object);
    TValidatorChecks c(*this, object);
    c.SetLines(S("Details"));
    c.RequiredObject(S("Document.Person"), S("Required field"), S("Vendor field cannot be blank."));
    c.DateCheck(S("Invalid Date"), S("You should specify correct date for Bill."));
    c.FiscalDate(S("Document.Person.OwnerCompany"));
    c.Clear(object, S("Memo"));
    if (Trimmed(object->GetPropertyByName(S("Memo"))->GetAsString()).isEmpty())
        c.Report(TValidationMessage::mkError, nullptr, S("Memo"), S("Invalid Memo"), S("Memo can not be blank."), object);
    c.RequiredText(S("Document.Number"), S("Invalid Bill Number"), S("You should specify correct Bill Number."));
    c.RequiredObject(S("Terms"), S("Invalid Terms"), S("Terms must be specified for Bill"));
    c.NoLines(S("Details"), S("Incorrect Bill line items"), S("You should specify at least one line item for Bill."));
    int flags = c.Flags();
    // ValidateLine works with its own helper, so its outcome enters the flags through its return
    // value.
    for (int i = 0; i < c.Lines()->GetCount(); ++i)
        if (ValidateLine(c.Lines()->GetItem(i)))
            flags |= vfErrors;
    return flags | c.Flags();
}

bool TBillValidator::ValidateLine(TEzAggregableObject* line)
{
    TValidatorChecks c(*this, nullptr);
    bool added = c.LineRequiredLink(line, S("Account"), S("Invalid Item"), S("You should specify correct Account."));
    // The |= runs the second check whatever the first found, so one line can get both messages.
    added |= c.LineTest(line, S("Amount"), TValidatorChecks::UnderOneCent, S("Incorrect Accounts Amount"),
                        S("The amount of the account cannot be empty or zero or less then zero."));
    return added;
}
