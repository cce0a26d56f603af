/*
 * Exercises the validation framework with two small validators: registration and lookup through
 * the factory, the flags and messages of a Validate run, and the invalid mark on a property. A
 * validator starts from the base class's result, then each check adds its own bit, message and
 * mark. The registry is shared by the tests, so the fixture empties it before and after each one,
 * while messages stay with the validator until its next run.
 */
#include "DocumentsFixture.h"

#include "documents/validators/DocumentValidator.h"
#include "documents/validators/DocumentValidatorFactory.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectReference.h"

namespace {

// Checks a company: a name is required (error), a phone is expected (warning).
class TCompanyValidator : public TDocumentValidator {
public:
    TCompanyValidator()
    {
        SetDocumentClassName(QStringLiteral("CDECompany"));
        SetDocumentName(QStringLiteral("Company"));
    }

    int Validate(TEzAggregableObject* object) override
    {
        // The base call has to come first: it supplies the 1 that is part of each result and drops
        // the messages of the previous run, so calling it after the checks would lose what they
        // found.
        int flags = TDocumentValidator::Validate(object);
        flags |= Check(object, QStringLiteral("Name"), TValidationMessage::mkError, QStringLiteral("Invalid Name"));
        flags |= Check(object, QStringLiteral("Phone"), TValidationMessage::mkWarning, QStringLiteral("No Phone"));
        return flags;
    }

private:
    int Check(TEzAggregableObject* object, const QString& path, int kind, const QString& title)
    {
        // The property is marked valid before it is looked at, so a value filled in since the last
        // run loses its old mark; a blank one is marked invalid again below.
        MarkProperty(object, path, true);
        if (!object->GetPropertyByName(path)->GetAsString().isEmpty())
            return 0;
        TValidationMessage* m = AddMessage();
        // The message holds a reference rather than the object's pointer, which lets it report
        // null once the object is gone.
        m->SetObjectReference(object->GetReference());
        m->SetKind(kind);
        m->SetPropertyPath(path);
        m->SetTitle(title);
        m->SetText(path + QStringLiteral(" cannot be blank."));
        MarkProperty(object, path, false);
        // The kind chooses the bit that the caller ORs in: a blank name adds 2 and a blank phone
        // adds 4, so both together give 1 | 2 | 4 = 7.
        return kind == TValidationMessage::mkError ? vfErrors : vfWarnings;
    }
};

// Supplies just a class name and inherits the base's behaviour, which is enough to act as a second
// registry entry.
class TPersonValidator : public TDocumentValidator {
public:
    TPersonValidator() { SetDocumentClassName(QStringLiteral("CAEPerson")); }
};

class ValidatorFrameworkTest : public DocumentsTest {
protected:
    void SetUp() override
    {
        DocumentsTest::SetUp();
        UnregisterDocumentValidators();
    }
    void TearDown() override
    {
        UnregisterDocumentValidators();
        DocumentsTest::TearDown();
    }
};

TEST_F(ValidatorFrameworkTest, FactoryHoldsOneValidatorPerRegisteredClassFoundByExactClassName)
{
    // With nothing registered the factory is still usable: it counts zero and a lookup gives null
    // instead of raising.
    TDocumentValidatorFactory empty(Provider());
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_EQ(empty.FindValidator(QStringLiteral("CDECompany")), nullptr);

    RegisterDocumentValidator<TPersonValidator>(QStringLiteral("TPersonValidator"));
    RegisterDocumentValidator<TCompanyValidator>(QStringLiteral("TCompanyValidator"));
    RegisterDocumentValidator<TPersonValidator>(QStringLiteral("TPersonValidator"));   // start-up run twice
    // Three calls leave two entries, because a class name already known is not added again and
    // keeps its first position.
    ASSERT_EQ(DocumentValidatorClasses().size(), 2);
    EXPECT_EQ(DocumentValidatorClasses()[0].ClassName, QStringLiteral("TPersonValidator"));

    TDocumentValidatorFactory factory(Provider());
    ASSERT_EQ(factory.Count(), 2);
    EXPECT_EQ(factory.Validator(0)->DocumentClassName(), QStringLiteral("CAEPerson"));
    TDocumentValidator* company = factory.FindValidator(QStringLiteral("CDECompany"));
    ASSERT_NE(company, nullptr);
    EXPECT_EQ(company->DocumentName(), QStringLiteral("Company"));
    // A name that no registered validator carries gives null, so callers have to test the result
    // before using it.
    EXPECT_EQ(factory.FindValidator(QStringLiteral("caecompany")), nullptr);
    EXPECT_EQ(factory.FindValidator(QStringLiteral("CDEPO")), nullptr);

    // Each factory has instances of its own.
    TDocumentValidatorFactory other(Provider());
    EXPECT_NE(other.FindValidator(QStringLiteral("CDECompany")), company);
}

TEST_F(ValidatorFrameworkTest, ValidateReportsMessagesFlagsAndMarks)
{
    struct Case {
        const char* Name;
        const char* Phone;
        int Flags;
        QStringList Titles;
    };
    const Case cases[] = {
        {"Acme", "555-0100", 1, {}},
        {"Acme", "", 1 | 4, {"No Phone"}},
        {"", "555-0100", 1 | 2, {"Invalid Name"}},
        {"", "", 1 | 2 | 4, {"Invalid Name", "No Phone"}},
    };
    TCompanyValidator validator;
    // One object and one validator serve all four cases, so leftovers would show. In the third
    // case the phone is filled again, and the mark set on it by the second case has to disappear.
    auto company = TEzAggregableObject::Create(Provider(), QStringLiteral("CDECompany"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Name) + "/" + c.Phone);
        company->GetPropertyByName(QStringLiteral("Name"))->SetValue(QString::fromLatin1(c.Name));
        company->GetPropertyByName(QStringLiteral("Phone"))->SetValue(QString::fromLatin1(c.Phone));
        EXPECT_EQ(validator.Validate(company.get()), c.Flags);
        QStringList titles;
        for (int i = 0; i < validator.MessageCount(); ++i) {
            const TValidationMessage* m = validator.GetMessage(i);
            titles << m->Title();
            EXPECT_EQ(m->ObjectReference(), company->GetReference());
            // Kinds and flag bits are numbered differently: an error has kind 1 but flag 2, a
            // warning has kind 2 but flag 4.
            EXPECT_EQ(m->Kind(), m->Title() == QStringLiteral("No Phone") ? 2 : 1);
            EXPECT_EQ(m->Text(), m->PropertyPath() + QStringLiteral(" cannot be blank."));
        }
        EXPECT_EQ(titles, c.Titles);   // a second run starts from an empty list
        const std::pair<const char*, const char*> marks[] = {{"Name", "Invalid Name"}, {"Phone", "No Phone"}};
        for (const auto& [path, title] : marks) {
            // The 0x1000 bit has to be set for a reported property and clear for the others, so
            // both directions are compared.
            const bool reported = titles.contains(QString::fromLatin1(title));
            EXPECT_EQ((company->GetPropertyByName(QString::fromLatin1(path))->Flags() & 0x1000) != 0, reported) << path;
        }
    }
    // A message outliving its object no longer points at it.
    company.reset();
    // The last case left two messages, so index 0 exists here even though the object has been
    // destroyed.
    EXPECT_EQ(validator.GetMessage(0)->ObjectReference(), nullptr);
}

TEST_F(ValidatorFrameworkTest, MarkPropertyTouchesOnlyTheInvalidBitAndRejectsUnknownPaths)
{
    TDocumentValidator validator;
    auto company = TEzAggregableObject::Create(Provider(), QStringLiteral("CDECompany"));
    TEzPropertyValue* name = company->GetPropertyByName(QStringLiteral("Name"));
    // Two unrelated bits are set beforehand to show that marking keeps them: 0x0003 becomes 0x1003
    // when invalid and returns to 0x0003 when valid.
    name->SetFlags(0x0003);
    validator.MarkProperty(company.get(), QStringLiteral("Name"), false);
    EXPECT_EQ(name->Flags(), 0x1003);
    validator.MarkProperty(company.get(), QStringLiteral("Name"), true);
    EXPECT_EQ(name->Flags(), 0x0003);
    try {
        // An unknown path raises an error, so a check with a misspelled property name cannot pass
        // silently.
        validator.MarkProperty(company.get(), QStringLiteral("NoSuchField"), false);
        FAIL() << "no error";
    } catch (const lw::Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Invalid Object Property"))) << e.Message().toStdString();
    }
    EXPECT_EQ(validator.Validate(company.get()), 1);   // the base finds nothing
    EXPECT_EQ(validator.MessageCount(), 0);
}

}  // namespace
