/*
 * Checks the row object, which reads and writes the tables behind one class, and the object set
 * that walks such rows. A typical test creates a row by class name, assigns fields, calls Insert,
 * Update or Delete, and compares both the traced SQL and what a direct query then finds. The key
 * ties these steps together: Insert obtains it, and Update and Delete select their row by it.
 * Further tests cover a subclass spread over two tables, class methods, empty and unreadable sets,
 * and definitions shared between rows.
 */
#include "ObjectModelFixture.h"

#include "objmodel/core/EZObject.h"
#include "schema/tables/ClassMetadata.h"
#include "objmodel/collections/EZObjectSet.h"
#include "platform/core/Exception.h"
#include "support/core/Assertions.h"
#include "platform/db/StoredProc.h"

namespace {


}  // namespace

using RowObjectTest = ObjectModelTest;

TEST_F(RowObjectTest, GeneratedTextsAreExactAndWriteTheRow)
{
    auto row = TEZObject::Create(Provider(), QStringLiteral("CDECompany"));
    row->SetFieldValue(QStringLiteral("Name"), QStringLiteral("Brindle Ltd"));
    row->SetFieldValue(QStringLiteral("Description"), QStringLiteral("1 Main St"));
    row->SetFieldValue(QStringLiteral("Phone"), QStringLiteral("555-0100"));
    StartTrace();
    row->Insert();
    ASSERT_FALSE(row->ObjectID().IsEmptyOrNull());
    const Variant id = row->ObjectID();
    // Joining the columns with '|' lets one comparison check three values and show at once if two
    // of them were swapped.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME || '|' || DESCRIPTION || '|' || PHONE FROM COMPANY WHERE ID = :ID"), {id})
                  .ToString(),
              QStringLiteral("Brindle Ltd|1 Main St|555-0100"));

    // Every field holds what the insert read back: only the one changed since is written.
    row->SetFieldValue(QStringLiteral("Phone"), QStringLiteral("555-0199"));
    row->Update();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT PHONE FROM COMPANY WHERE ID = :ID"), {id}).ToString(),
              QStringLiteral("555-0199"));
    row->Delete();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM COMPANY WHERE ID = :ID"), {id}).ToInt(), 0);

    const QStringList texts = TracedTexts();
    // The Scalar checks above ran after StartTrace as well, yet three texts are expected: the
    // test's own queries do not count. The size is asserted first because the lines below index
    // into the list.
    ASSERT_EQ(texts.size(), 3);
    // The text is compared to the letter, double blanks included. The SELECT at its end fetches
    // the identity the server has just given, from which the row learns its key.
    EXPECT_EQ(texts[0], QStringLiteral("INSERT COMPANY  (  NAME,  DESCRIPTION,  PHONE)  VALUES (  :Name,  :Description,  "
                                       ":Phone)  SELECT cast(@@identity as int) AS 'IDENTITY'"));
    EXPECT_EQ(texts[1], QStringLiteral("UPDATE COMPANY SET PHONE=:Phone WHERE ID=:ObjectID"));
    EXPECT_EQ(texts[2], QStringLiteral("DELETE COMPANY WHERE ID=:ObjectID"));
    // The insert read its row back once through the object procedure.
    EXPECT_EQ(TracedProcs(), QStringList{QStringLiteral("ae_bs_GetObjectData")});
}

TEST_F(RowObjectTest, UpdateLeavesNeverReadColumnsAlone)
{
    Exec(QStringLiteral("INSERT INTO COMPANY (NAME, DESCRIPTION, PHONE) VALUES ('Old', 'Addr', '555')"));
    const Variant id = Scalar(QStringLiteral("SELECT MAX(ID) FROM COMPANY"));
    auto row = TEZObject::Create(Provider(), QStringLiteral("CDECompany"));
    // Only the key is set and nothing is read, so the row does not know what DESCRIPTION and PHONE
    // hold.
    row->SetObjectIDNoLoad(id);
    StartTrace();
    row->Update();   // nothing assigned: nothing sent
    EXPECT_TRUE(TracedTexts().isEmpty());
    row->SetFieldValue(QStringLiteral("Name"), QStringLiteral("New"));
    row->Update();
    EXPECT_EQ(TracedTexts(), QStringList{QStringLiteral("UPDATE COMPANY SET NAME=:Name WHERE ID=:ObjectID")});
    // "Addr" and "555" are still there because the UPDATE named only the assigned column. Had it
    // named all three, it would have had no values for the other two.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME || '|' || DESCRIPTION || '|' || PHONE FROM COMPANY WHERE ID = :ID"),
                     {id})
                  .ToString(),
              QStringLiteral("New|Addr|555"));
}

TEST_F(RowObjectTest, NullIsWrittenAndUnassignedLeftOut)
{
    auto row = TEZObject::Create(Provider(), QStringLiteral("CDECompany"));
    row->SetFieldValue(QStringLiteral("Name"), QStringLiteral("N"));
    // Null is a value that was assigned, unlike a field never touched. So PHONE appears in the
    // INSERT below and DESCRIPTION does not.
    row->SetFieldValue(QStringLiteral("Phone"), Variant::Null());
    StartTrace();
    row->Insert();
    EXPECT_EQ(TracedTexts().value(0), QStringLiteral("INSERT COMPANY  (  NAME,  PHONE)  VALUES (  :Name,  :Phone)  "
                                                     "SELECT cast(@@identity as int) AS 'IDENTITY'"));
    // The values stand in the order of the parameters in the text: index 0 is :Name, index 1 is
    // :Phone.
    ASSERT_EQ(Connection().Trace().value(0).Values.size(), 2);
    EXPECT_TRUE(Connection().Trace().value(0).Values[1].IsNull());
    EXPECT_TRUE(Scalar(QStringLiteral("SELECT PHONE FROM COMPANY WHERE ID = :ID"), {row->ObjectID()}).IsNull());
    // Loaded back: the Null column reads as Null, the key field holds the key.
    EXPECT_TRUE(row->GetFieldValue(QStringLiteral("Phone")).IsNull());
    EXPECT_EQ(row->GetFieldValue(QStringLiteral("ObjectID")).ToInt(), row->ObjectID().ToInt());
}

TEST_F(RowObjectTest, ExplicitObjectIdIsWrittenAndBecomesTheKey)
{
    auto row = TEZObject::Create(Provider(), QStringLiteral("CDECompany"));
    row->SetFieldValue(QStringLiteral("Name"), QStringLiteral("Fixed"));
    row->SetExplicitObjectID(500);
    StartTrace();
    row->Insert();
    EXPECT_EQ(TracedTexts().value(0), QStringLiteral("INSERT COMPANY  (  NAME,  ID)  VALUES (  :Name,  :ObjectID)  "
                                                     "SELECT cast(@@identity as int) AS 'IDENTITY'"));
    EXPECT_EQ(row->ObjectID().ToInt(), 500);
    // The explicit key serves one write and is then cleared, so a later Update does not write the
    // ID column again unless a new key is set.
    EXPECT_TRUE(row->ExplicitObjectID().IsUnassigned());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME FROM COMPANY WHERE ID = 500")).ToString(), QStringLiteral("Fixed"));

    // An explicit key on UPDATE moves the row to that key (the fields as read stay out).
    row->SetExplicitObjectID(501);
    row->Update();
    // One parameter name stands for two values here: the new key 501 in SET and the old key 500 in
    // WHERE. With 501 in both places the WHERE would match no row and the count below would be 0.
    EXPECT_EQ(TracedTexts().last(), QStringLiteral("UPDATE COMPANY SET ID=:ObjectID WHERE ID=:ObjectID"));
    EXPECT_EQ(row->ObjectID().ToInt(), 501);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM COMPANY WHERE ID = 501")).ToInt(), 1);
}

TEST_F(RowObjectTest, OnlyTextTypeFieldsSendNoInsert)
{
    auto row = TEZObject::Create(Provider(), QStringLiteral("CDECompany"));
    // Summary is assigned but is not a field that gets written, so Insert has no column to send.
    // It then sends nothing and raises nothing, and the key that stays unassigned is the sign that
    // no row was stored.
    row->SetFieldValue(QStringLiteral("Summary"), QStringLiteral("computed"));
    StartTrace();
    row->Insert();
    EXPECT_TRUE(TracedTexts().isEmpty());
    EXPECT_TRUE(row->ObjectID().IsUnassigned());
}

TEST_F(RowObjectTest, SubclassWithParentTableUsesNamespaceAndWritesBothTables)
{
    auto row = TEZObject::Create(Provider(), QStringLiteral("CDECustomer"));
    // A customer is stored in AE_CUSTOMERS and AE_PERSONS. The row object carries its parent's
    // share in ParentPart, and loading has to ask for both.
    EXPECT_TRUE(row->UseNameSpace());
    ASSERT_NE(row->ParentPart(), nullptr);
    QStringList names;
    for (int i = 0; i < row->Fields().Count(); ++i)
        names.append(row->Fields().Field(i)->Name());
    // The order of the fields counts: CreditLimit and SIC from the customer's own table stand
    // before Name from the parent's. Only the first 20 are compared, so what follows Fax is left
    // open.
    EXPECT_EQ(names.mid(0, 20),
              (QStringList{"ObjectID", "CreditLimit", "SalesPersonID", "UseCreditLock", "UseCreditLimit", "Status", "ShipViaID", "SIC",
                           "EIN", "PORequired", "UseAreaCode", "TaxCodeID", "TaxJurisdictionID", "CustomerClassID",
                           "ShipToDefaultID", "Name", "FirstName", "LastName", "Phone", "Fax"}));
    EXPECT_NE(row->FindMasterLink(QStringLiteral("Company")), nullptr);   // the parent's link, shared

    // Fields of both tables are set through the one row; the caller need not know which table
    // holds which.
    row->SetFieldValue(QStringLiteral("Name"), QStringLiteral("Ada"));
    row->SetFieldValue(QStringLiteral("CreditLimit"), Currency::FromString("1500.25"));
    row->SetFieldValue(QStringLiteral("SIC"), QStringLiteral("5812"));
    StartTrace();
    row->Insert();
    const Variant id = row->ObjectID();
    ASSERT_FALSE(id.IsEmptyOrNull());
    // Both tables are asked with the same key: the two halves of a customer share one ID.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME FROM AE_PERSONS WHERE ID = :ID"), {id}).ToString(), QStringLiteral("Ada"));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SIC FROM AE_CUSTOMERS WHERE ID = :ID"), {id}).ToString(), QStringLiteral("5812"));
    // The read-back went through the namespace form of the object procedure.
    ASSERT_NE(LastProcCall(), nullptr);
    const lw::db::TraceEntry& load = *LastProcCall();
    EXPECT_EQ(load.ProcName, QStringLiteral("ae_bs_GetObjectData"));
    EXPECT_TRUE(load.Names.contains(QStringLiteral("@UseNameSpace"), Qt::CaseInsensitive));
    // The flag is checked through the last value, so this relies on @UseNameSpace being the last
    // parameter of the call.
    EXPECT_EQ(load.Values.last().ToInt(), 1);
    EXPECT_EQ(row->GetFieldValue(QStringLiteral("Name")).ToString(), QStringLiteral("Ada"));
    // The test never assigned PersonType; the 'C' was filled in while the customer was stored, and
    // it is read from the parent part.
    EXPECT_EQ(row->ParentPart()->GetFieldValue(QStringLiteral("PersonType")).ToString(), QStringLiteral("C"));
    EXPECT_EQ(row->GetFieldValue(QStringLiteral("CreditLimit")).ToCurrency(), Currency::FromString("1500.25"));

    // A fresh object of the class loads the same row.
    auto again = TEZObject::Create(Provider(), QStringLiteral("CDECustomer"));
    again->SetObjectID(id);
    EXPECT_EQ(again->GetFieldValue(QStringLiteral("Name")).ToString(), QStringLiteral("Ada"));
    EXPECT_EQ(again->GetFieldValue(QStringLiteral("SIC")).ToString(), QStringLiteral("5812"));

    // One changed field for each table, so a single Update has to write to both.
    again->SetFieldValue(QStringLiteral("Name"), QStringLiteral("Ada L."));
    again->SetFieldValue(QStringLiteral("SIC"), QStringLiteral("5813"));
    again->Update();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NAME FROM AE_PERSONS WHERE ID = :ID"), {id}).ToString(),
              QStringLiteral("Ada L."));
    EXPECT_EQ(Scalar(QStringLiteral("SELECT SIC FROM AE_CUSTOMERS WHERE ID = :ID"), {id}).ToString(), QStringLiteral("5813"));
    // CreditLimit was loaded but not changed, and must keep its value although its table was
    // updated.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT CREDIT_LIMIT FROM AE_CUSTOMERS WHERE ID = :ID"), {id}).ToCurrency(),
              Currency::FromString("1500.25"));

    // Both halves must go: a row left in either table would still hold the key.
    again->Delete();
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_PERSONS WHERE ID = :ID"), {id}).ToInt(), 0);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM AE_CUSTOMERS WHERE ID = :ID"), {id}).ToInt(), 0);
}

TEST_F(RowObjectTest, ClassMethodTakesObjectFieldOverCallerValue)
{
    Exec(QStringLiteral("INSERT INTO COMPANY (ID, NAME) VALUES (7, 'Seven')"));
    auto row = TEZObject::Create(Provider(), QStringLiteral("CDECompany"));
    row->SetObjectID(7);
    Variant result;
    // The list of names is split at the semicolon, and blanks and letter case do not matter. The
    // object knows company_id itself, so its own key 7 is passed and the caller's 999 is dropped.
    // In the result 7004 the 7 is that key, and the 4 matches the four letters of "abcd".
    row->CallMethod(QStringLiteral("Describe"), QStringLiteral(" company_id ; LABEL "), {999, QStringLiteral("abcd")},
                    result);
    EXPECT_EQ(result.ToInt(), 7004);
    // A parameter the caller does not name goes as Null.
    row->CallMethod(QStringLiteral("Describe"), QString(), {}, result);
    // No names were given at all, yet the 7 is still there: the object supplies its own fields
    // unasked. Without a label the rest is 0.
    EXPECT_EQ(result.ToInt(), 7000);
    EXPECT_EQ(lw::test::RaisedText([&] { row->CallMethod(QStringLiteral("Vanish"), QString(), {}, result); }),
              QStringLiteral("Method 'CDECompany.Vanish' not found"));
}

TEST_F(RowObjectTest, ErrorTexts)
{
    EXPECT_EQ(lw::test::RaisedText([&] { TEZObject::Create(Provider(), QStringLiteral("CNoSuch")); }),
              QStringLiteral("'CNoSuch' is not valid class name"));
    auto row = TEZObject::Create(Provider(), QStringLiteral("CDECompany"));
    // The blank after the last quote belongs to the message. Reading and writing an unknown field
    // raise the same text.
    EXPECT_EQ(lw::test::RaisedText([&] { row->GetFieldValue(QStringLiteral("Colour")); }),
              QStringLiteral("Object property 'Colour' not found in Class 'CDECompany' "));
    EXPECT_EQ(lw::test::RaisedText([&] { row->SetFieldValue(QStringLiteral("Colour"), 1); }),
              QStringLiteral("Object property 'Colour' not found in Class 'CDECompany' "));
}

TEST_F(RowObjectTest, DetailSetOfUnknownLinkIsEmpty)
{
    Exec(QStringLiteral("INSERT INTO COMPANY (ID, NAME) VALUES (1, 'One')"));
    auto row = TEZObject::Create(Provider(), QStringLiteral("CDECompany"));
    row->SetObjectID(1);
    // Unlike an unknown field, an unknown link raises nothing; the caller gets a set without rows.
    auto set = row->CreateDetailSet(QStringLiteral("NoSuchLink"));
    EXPECT_TRUE(set->Eof());
    // Here there is no row object at all, so Eof has to be tested before Row is used.
    EXPECT_EQ(set->Row(), nullptr);
    // Moving about in the empty set must do no harm and leave it at its end.
    set->First();
    set->Next();
    EXPECT_TRUE(set->Eof());
}

TEST_F(RowObjectTest, ObjectSetWalksAndLocates)
{
    for (const char* name : {"Alpha", "Beta", "Gamma"})
        Exec(QStringLiteral("INSERT INTO COMPANY (NAME) VALUES (:N)"), {QString::fromLatin1(name)});
    auto set = TEZObjectSet::Create(Provider(), QStringLiteral("CDECompany"));
    QStringList names;
    for (set->First(); !set->Eof(); set->Next())
        names.append(set->Row()->GetFieldValue(QStringLiteral("Name")).ToString());
    EXPECT_EQ(names, (QStringList{"Alpha", "Beta", "Gamma"}));

    // The loop has left the set at its end and "Beta" is still found, so Locate does not just
    // search onward from the current row.
    EXPECT_TRUE(set->Locate(QStringLiteral("Name"), QStringLiteral("Beta")));
    EXPECT_EQ(set->Row()->GetFieldValue(QStringLiteral("Name")).ToString(), QStringLiteral("Beta"));
    EXPECT_FALSE(set->Locate(QStringLiteral("Name"), QStringLiteral("Delta")));
    // After a failed Locate the set no longer stands on "Beta" but on a row without a key. The
    // result has to be tested before the fields are used.
    EXPECT_TRUE(set->Row()->ObjectID().IsUnassigned());
}

TEST_F(RowObjectTest, DetailSetOfSubclassRowsReadsNamespacedColumns)
{
    Exec(QStringLiteral("INSERT INTO COMPANY (ID, NAME) VALUES (3, 'Three')"));
    for (const char* name : {"Ann", "Bob"}) {
        // The customers are stored through row objects, which fill both tables; an INSERT into one
        // table alone would give half a customer.
        auto row = TEZObject::Create(Provider(), QStringLiteral("CDECustomer"));
        row->SetFieldValue(QStringLiteral("Name"), QString::fromLatin1(name));
        row->SetFieldValue(QStringLiteral("CompanyID"), 3);
        row->Insert();
    }
    auto set = TEZObjectSet::Create(Provider(), QStringLiteral("CDECustomer"));
    QStringList names;
    for (set->First(); !set->Eof(); set->Next())
        names.append(set->Row()->GetFieldValue(QStringLiteral("Name")).ToString() + QLatin1Char('/')
                     + set->Row()->GetFieldValue(QStringLiteral("Active")).ToString());
    // Active was not assigned above, so True is what a new customer gets without it, shown as
    // text.
    EXPECT_EQ(names, (QStringList{"Ann/True", "Bob/True"}));
    EXPECT_TRUE(set->Locate(QStringLiteral("Name"), QStringLiteral("Bob")));
    EXPECT_EQ(set->Row()->GetFieldValue(QStringLiteral("Name")).ToString(), QStringLiteral("Bob"));

    auto company = TEZObject::Create(Provider(), QStringLiteral("CDECompany"));
    company->SetObjectID(3);
    auto persons = company->CreateDetailSet(QStringLiteral("Persons"));
    int count = 0;
    // There is no call to First: a new detail set already stands on its first row. Calling Next
    // before looking at that row would lose it and count 1.
    for (; !persons->Eof(); persons->Next())
        ++count;
    EXPECT_EQ(count, 2);
}

namespace {

// A Qt message handler is a plain function without an object of its own, so the collected texts
// have to live outside the test.
QStringList GWarnings;

// Keeps warnings and drops every other message; nothing is passed on to the handler that was
// installed before.
void CollectWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        GWarnings.append(message);
}

}  // namespace

TEST_F(RowObjectTest, FirstRowThatCannotBeReadIsLoggedAndTheSetStaysUsable)
{
    // A class whose key field names a column its table lacks.
    lw::schema::ClassSpec broken;
    broken.Name = QStringLiteral("CBroken");
    broken.DbName = QStringLiteral("COMPANY");
    broken.Fields = {{QStringLiteral("ObjectID"), QStringLiteral("NO_SUCH_ID"), QString(), true},
                     {QStringLiteral("Name"), QStringLiteral("NAME")}};
    lw::schema::InsertClasses(Connection(), {broken});
    Exec(QStringLiteral("INSERT INTO COMPANY (NAME) VALUES ('One')"));
    // The class was added to the tables just now, so the provider has to read its definitions
    // again before it can create a set of CBroken.
    Provider()->LoadMetadata();

    GWarnings.clear();
    QtMessageHandler previous = qInstallMessageHandler(CollectWarnings);
    std::unique_ptr<TEZObjectSet> set;
    // Create already reads the first row, so the warning arises inside this call and the handler
    // is needed only around it. The set is declared outside the macro because the checks below
    // still use it.
    EXPECT_NO_THROW(set = TEZObjectSet::Create(Provider(), QStringLiteral("CBroken")));
    // Put back before the first ASSERT, which leaves the test when it fails and would keep the
    // collecting handler in place for the tests after it.
    qInstallMessageHandler(previous);
    ASSERT_EQ(GWarnings.size(), 1);
    EXPECT_TRUE(GWarnings[0].contains(QLatin1String("CBroken")));
    EXPECT_TRUE(GWarnings[0].contains(QLatin1String("NO_SUCH_ID")));
    // The set still answers a row, but one without a key and not marked as loaded. That is how a
    // caller can tell a failed read from a real row.
    EXPECT_TRUE(set->Row()->ObjectID().IsUnassigned());
    EXPECT_FALSE(set->Row()->Loaded());
}

TEST_F(RowObjectTest, RowsShareTheirClassDefinitionsUntilOneIsChanged)
{
    auto first = TEZObject::Create(Provider(), QStringLiteral("CDECustomer"));
    auto second = TEZObject::Create(Provider(), QStringLiteral("CDECustomer"));
    auto copy = TEZObject::CreateCopy(*first);
    TEZField* name = first->Fields().FindField(QStringLiteral("Name"));   // a field of the parent class
    ASSERT_NE(name, nullptr);
    // Compares addresses, not texts: the same string object means that both rows use one
    // definition. It holds for a field of the parent class and, in the next line, for a copied row
    // too.
    EXPECT_EQ(&name->DbName(), &second->Fields().FindField(QStringLiteral("Name"))->DbName());
    EXPECT_EQ(&name->DbName(), &copy->Fields().FindField(QStringLiteral("Name"))->DbName());
    EXPECT_EQ(copy->FindMasterLink(QStringLiteral("SalesPerson"))->DetailClassName(), QStringLiteral("CDEEmployee"));

    // A change stays with its row.
    TEZField* status = first->Fields().FindField(QStringLiteral("Status"));
    // From here on the first row needs a definition of its own for Status. Writing into the shared
    // one would change the field for the other rows of the class.
    status->SetDescription(QStringLiteral("Changed"));
    status->SetValue(0);
    EXPECT_EQ(status->Description(), QStringLiteral("Changed"));
    EXPECT_NE(second->Fields().FindField(QStringLiteral("Status"))->Description(), QStringLiteral("Changed"));
    EXPECT_TRUE(second->Fields().FindField(QStringLiteral("Status"))->Value().IsUnassigned());
    // Links follow the same rule as fields: the new class name is seen by the first row only.
    first->FindMasterLink(QStringLiteral("SalesPerson"))->SetDetailClassName(QStringLiteral("CDEPerson"));
    EXPECT_EQ(second->FindMasterLink(QStringLiteral("SalesPerson"))->DetailClassName(), QStringLiteral("CDEEmployee"));

    // A field added later wins the name, as it did before names were indexed.
    TEZField* added = second->Fields().AddNew();
    // The field gets its name when it is already in the list, so the look-up must take in a name
    // set after adding.
    added->SetName(QStringLiteral("Name"));
    EXPECT_EQ(second->Fields().FindField(QStringLiteral("Name")), added);
    // The first row still finds its own field: a name added to one row must not reach the look-up
    // of another.
    EXPECT_EQ(first->Fields().FindField(QStringLiteral("Name")), name);
    EXPECT_EQ(second->Fields().FindField(QStringLiteral("NoSuchField")), nullptr);
}
