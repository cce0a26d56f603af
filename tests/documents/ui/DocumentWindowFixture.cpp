/*
 * Gives document window tests a database copy of their own, a logged-in manager and a main window,
 * plus helpers that open windows, fill documents and query the result. SetUp makes the copy and
 * the owner's connection; Start, called by the test itself, logs in, so that database changes can
 * come before it. The window helpers work through the window registry and the window's actions,
 * while the SQL helpers use the owner's connection, which does not depend on the log-in. TearDown
 * frees the windows first, then the main window, the manager, the connection and the copy.
 */
#include "DocumentWindowFixture.h"

#include "shell/manage/Manage.h"
#include "shell/start/StartUp.h"
#include "shell/main/frmMain.h"

#include "documents/model/Document.h"
#include "documents/elements/DocumentDecorator.h"
#include "documents/validators/DocumentValidator.h"
#include "controls/manager/WindowFactoryRegistry.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "platform/core/DateTime.h"
#include "platform/core/ProgramInfo.h"
#include "platform/db/Command.h"
#include "platform/db/StoredProc.h"
#include "platform/db/ProcContext.h"
#include "platform/registry/Registry.h"
#include "platform/ui/actions/ActionManager.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "schema/embedded/EmbeddedSchema.h"
#include "support/db/TestDatabase.h"
#include "support/core/TestDoubles.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLocale>

using lw::db::FieldType;
using lw::db::InParam;
using lw::db::ProcContext;

namespace {

// Shared by the whole suite: EnsureTemplate runs once, and SetUp takes a new name from it for the
// copy of each test, so what one test writes is not seen by the next.
lw::test::DemoCopies gDemo{QStringLiteral("docwindow"), QStringLiteral("DocWindowDemo"), QStringLiteral("doc-window-pw"),
                           QStringLiteral("DocWindow")};
// Ends in a separator because SetGenerator appends the class name. GeneratorValue walks the same
// path as parent and child rows, so the two must change together.
const QString GeneratorsKey = QStringLiteral("Companies\\Harbor Lane Consulting\\Generators\\");

// The schema's procedures, a failing increment on request and a refusing "PerformAction".
std::shared_ptr<lw::db::ProcCatalog> TestCatalog()
{
    // Built on the first call and then shared by the owner's connection and the manager's driver,
    // for all tests of the process. Behaviour that varies per test must therefore be read when a
    // procedure runs.
    static const auto catalog = [] {
        std::shared_ptr<lw::db::ProcCatalog> built = lw::test::SchemaProcedures();
        // A copy, not a reference: its name, parameters and body stay usable while the same name
        // is registered again below, and the new body still calls the old one.
        const lw::db::ProcDef increment = *built->Find(QStringLiteral("ae_rg_RegIncrementValue"));
        built->Register(increment.Name, increment.Params, [run = increment.Run](ProcContext& ctx) {
            // Read on each call, so a test can switch the failure on after its window is open and
            // off again for a second try.
            if (DocumentWindowTest::FailIncrement)
                ctx.Raise(QStringLiteral("The generator cannot be advanced."));
            run(ctx);
        });
        // Answers 0 and raises nothing, which makes a refusal without a reason. It comes into play
        // when a test points the PerformAction row of AE_BS_METHODS at it.
        built->Register(QStringLiteral("test_perform_action_refuses"),
                        {InParam(QStringLiteral("@document_id"), FieldType::Integer, Variant::Null()),
                         InParam(QStringLiteral("@action"), FieldType::String, Variant::Null())},
                        [](ProcContext& ctx) { ctx.SetReturnValue(0); });
        return built;
    }();
    return catalog;
}

}  // namespace

// Defined here and not in the header, because the unique_ptr members hold classes that are only
// declared there and need their full definition to be destroyed.
DocumentWindowTest::DocumentWindowTest() = default;
DocumentWindowTest::~DocumentWindowTest() = default;

void DocumentWindowTest::SetUpTestSuite()
{
    gDemo.EnsureTemplate();
}

void DocumentWindowTest::SetUp()
{
    // Text conversions that follow the default locale then give the same result on every machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The flag is static and outlives the fixture object, so a test that stopped early must not
    // pass it on.
    FailIncrement = false;
    FCopy = std::make_unique<lw::test::DemoCopy>(gDemo, gDemo.NextName(), TManage::InstallKey);
    FOwner = FCopy->ConnectOwner(TestCatalog());
    lw::SetProgramDir(QStringLiteral(LW_DATA_DIR));
    RegisterSubsystems();
}

void DocumentWindowTest::Start()
{
    FManage = std::make_unique<TManage>();
    // The driver factory and the log-in arguments have to be in place before LogIn, which connects
    // with them.
    FManage->SetDriverFactory([] { return lw::test::ProgramDriver(TestCatalog()); });
    FManage->SetArguments({QString::fromLatin1(lw::schema::DemoLogin), gDemo.LoginPassword()});
    ASSERT_TRUE(FManage->LogIn());
    FMain = std::make_unique<TfrmMain>(FManage.get());
    lw::ui::MainWindowRegistry::SetMainWindow(FMain.get());
    // Replaces the action's own handler with a counter. Refreshes() thus tells how often the main
    // window was asked to refresh, without any list being reloaded.
    FMain->ActionManager()->FindAction(QStringLiteral("aRefresh"))->SetOnExecute(lw::ui::NotifyEvent(nullptr, [this](QObject*) {
        ++FRefreshes;
    }));
    // In place of the error reporter the log-in installed.
    lw::ui::Application::SetExceptionHandler([this](const std::exception& e) { FErrors << lw::ExceptionMessage(e); });
}

void DocumentWindowTest::StartWithoutValidators()
{
    // A test that wants a validator of its own registers it after this call, since an earlier one
    // would be removed here.
    Start();
    UnregisterDocumentValidators();
}

QPointer<TfrmDocumentForm> DocumentWindowTest::NewCedarInvoice()
{
    // The generator is written before the window opens, because a new document takes its number on
    // opening: mask INV-*** with value 7 gives INV-007.
    SetGenerator(QStringLiteral("CDEInvoice"), QStringLiteral("INV-***"), 7);
    QPointer<TfrmDocumentForm> window = OpenNew(QStringLiteral("CDEInvoice"));
    FillInvoice(window, "C-CEDAR", {{1, 5}});
    return window;
}

void DocumentWindowTest::ExpectApprovalRefused(QPointer<TfrmDocumentForm> window, const QString& text)
{
    // The refusal is read from the last box shown, so earlier boxes do not matter. Callers wrap
    // this method in ASSERT_NO_FATAL_FAILURE, as a failed ASSERT leaves only this method and not
    // the test.
    Trigger(window, "aFinalize");
    EXPECT_EQ(lw::test::Boxes().Last().Text, text);
    EXPECT_EQ(lw::test::Boxes().Last().Title, QStringLiteral("Action Execution Error"));
    ASSERT_FALSE(window.isNull());
    EXPECT_EQ(window->StatusText(), QStringLiteral("Current"));
}

void DocumentWindowTest::TearDown()
{
    // Popup menus are top-level too and go with their window: collect the windows first.
    QList<QPointer<TfrmDocumentForm>> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<TfrmDocumentForm*>(window))
            windows << form;
    // Deleting one window may take another one with it. The QPointer is then null, and deleting
    // null does nothing.
    for (const QPointer<TfrmDocumentForm>& window : windows)
        delete window.data();
    // Windows that closed themselves may still wait for their deferred delete. They have to go
    // while the manager and the main window exist.
    RunDeletes();
    // The registry holds a plain pointer, which must not outlast the main window freed next.
    lw::ui::MainWindowRegistry::SetMainWindow(nullptr);
    // The reverse of the order of creation: the main window was given the manager's pointer, and
    // the connection must close before its database copy goes.
    FMain.reset();
    FManage.reset();
    FOwner.reset();
    FCopy.reset();
    // Registered validators belong to the process and not to the fixture, so one added by a test
    // would otherwise act in the next.
    UnregisterDocumentValidators();
    FailIncrement = false;
}

TfrmDocumentForm* DocumentWindowTest::OpenNew(const QString& className)
{
    const auto factory = lw::controls::WindowFactoryRegistry::Document(QStringLiteral("TfrmDocumentForm"));
    // No object means a new document. The result is null if the factory makes another type of
    // window; a window left open is freed by TearDown.
    return qobject_cast<TfrmDocumentForm*>(factory(className, nullptr));
}

TfrmDocumentForm* DocumentWindowTest::OpenStored(const QString& className, const Variant& id)
{
    // Carries just the class and the id. Ownership passes to the factory with the move, so the
    // object must not be used afterwards.
    std::unique_ptr<TEzAggregableObject> object = TEzAggregableObject::Create(Manage().DataProvider(), className);
    object->SetObjectID(id);
    const auto factory = lw::controls::WindowFactoryRegistry::Document(QStringLiteral("TfrmDocumentForm"));
    return qobject_cast<TfrmDocumentForm*>(factory(className, std::move(object)));
}

void DocumentWindowTest::Trigger(QPointer<TfrmDocumentForm> window, const char* action)
{
    ASSERT_TRUE(window);
    // An action may close the window, which is then freed by RunDeletes. The caller's own QPointer
    // turns null with it, and that is how tests see that the window closed.
    window->Action(QString::fromLatin1(action))->trigger();
    RunDeletes();
}

bool DocumentWindowTest::Enabled(TfrmDocumentForm* window, const char* action)
{
    return window->Action(QString::fromLatin1(action))->isEnabled();
}

void DocumentWindowTest::RunDeletes()
{
    // Delivers the pending deleteLater calls of all objects at once. The tests run no event loop
    // that would do it for them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int64_t DocumentWindowTest::Exec(const QString& sql, const QVector<Variant>& values)
{
    return lw::test::Exec(*FOwner, sql, values);
}

Variant DocumentWindowTest::Scalar(const QString& sql, const QVector<Variant>& values)
{
    return lw::test::Scalar(*FOwner, sql, values);
}

Variant DocumentWindowTest::HeaderOf(const char* table, const char* number)
{
    // The table name is put into the text because an identifier cannot be a parameter. The answer
    // is the id in the class's own table, not the DE_DOCUMENTS id.
    return Scalar(QStringLiteral("SELECT h.ID FROM %1 h JOIN DE_DOCUMENTS d ON d.ID = h.DOCUMENT_ID WHERE d.NUMBER = :Number")
                      .arg(QLatin1String(table)),
                  {QString::fromLatin1(number)});
}

Variant DocumentWindowTest::StoredInvoice(const char* customerCode, const Variant& id)
{
    const Variant customer = Scalar(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CODE = :Code"), {QString::fromLatin1(customerCode)});
    // The number comes from the customer code, for example T-C-CEDAR. The total of 25 has to match
    // the lines below: 2 x 10 + 1 x 5.
    Exec(QStringLiteral("INSERT INTO DE_DOCUMENTS (CLASS_NAME, NUMBER, DOC_DATE, PERSON_ID, COMPANY_ID, TOTAL_AMOUNT)"
                        " VALUES ('CDEInvoice', 'T-' || :Code, :Date, :Person, 1, :Total)"),
         {QString::fromLatin1(customerCode), Variant::FromDate(lw::Today()), customer, Currency::FromInt(25)});
    // Takes the row just inserted, relying on growing ids and on no other writer in this copy.
    const Variant common = Scalar(QStringLiteral("SELECT MAX(ID) FROM DE_DOCUMENTS"));
    // Without an id the server numbers the row (a written Null is no number on every server).
    const QString columns = QStringLiteral("DOCUMENT_ID, CUSTOMER_ADDRESS, SHIP_TO_ADDRESS, SHIP_VIA_ID, TERMS_ID, TAX_JURISDICTION_ID,"
                                           " SUBTOTAL, TAX_AMOUNT");
    const QString values = QStringLiteral(":Common, '1 Main St', '1 Main St', 1, 3, 1, :Sub, 0");
    if (id.IsNull())
        Exec(QStringLiteral("INSERT INTO DE_INVOICES (%1) VALUES (%2)").arg(columns, values), {common, Currency::FromInt(25)});
    else
        Exec(QStringLiteral("INSERT INTO DE_INVOICES (ID, %1) VALUES (:Id, %2)").arg(columns, values), {id, common, Currency::FromInt(25)});
    // Read back through the common record, so both ways of inserting end with the same lookup.
    const Variant invoice = Scalar(QStringLiteral("SELECT ID FROM DE_INVOICES WHERE DOCUMENT_ID = :Common"), {common});
    for (const auto& [quantity, price] : {std::pair{2, 10}, std::pair{1, 5}})
        Exec(QStringLiteral("INSERT INTO DE_INVOICE_LINES (INVOICE_ID, QUANTITY, PRICE, TAX_CODE_ID, AMOUNT, TAX_AMOUNT)"
                            " VALUES (:Invoice, :Quantity, :Price, 2, :Amount, 0)"),
             {invoice, Currency::FromInt(quantity), Currency::FromInt(price), Currency::FromInt(quantity * price)});
    return invoice;
}

void DocumentWindowTest::SetGenerator(const QString& className, const QString& mask, int value)
{
    lw::schema::WriteServerSettings(*FOwner, GeneratorsKey + className,
                                    {{QStringLiteral("ClassName"), className}, {QStringLiteral("Mask"), mask},
                                     {QStringLiteral("Value"), value}});
}

// Climbs from the value to its class key, then to "Generators" and the company key. It reads the
// stored rows and not the manager's settings tree.
Variant DocumentWindowTest::GeneratorValue(const QString& className)
{
    // Harbor Lane Consulting's own: another company of the demo has a generator for the class too.
    return Scalar(QStringLiteral("SELECT v.DATA_VALUE FROM AE_RG_VALUES v JOIN AE_RG_KEYS k ON k.ID = v.KEY_ID"
                                 " JOIN AE_RG_KEYS g ON g.ID = k.PARENT_ID JOIN AE_RG_KEYS c ON c.ID = g.PARENT_ID"
                                 " WHERE v.NAME = 'Value' AND k.KEY_NAME = :Class AND g.KEY_NAME = 'Generators'"
                                 " AND c.KEY_NAME = 'Harbor Lane Consulting'"),
                  {className});
}

int DocumentWindowTest::UnbalancedEntries()
{
    // COALESCE counts a side with nothing but nulls as 0, so an entry with debits alone is found.
    // An entry without lines drops out at the join.
    return Scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT h.ID FROM AE_GJ_HEADERS h JOIN AE_GJ_LINES l ON l.OPERATION_ID = h.ID"
                                 " WHERE h.STATUS = 1 GROUP BY h.ID"
                                 " HAVING COALESCE(SUM(l.DEBIT), 0) <> COALESCE(SUM(l.CREDIT), 0)) u"))
        .ToInt();
}

TEzAggregableObject* DocumentWindowTest::Edited(TfrmDocumentForm* window)
{
    return window->Document()->WorkingCopy();
}

TEzAggregableObject* DocumentWindowTest::Common(TfrmDocumentForm* window)
{
    return Edited(window)->GetPropertyByName(QStringLiteral("Document"))->GetAsObject();
}

void DocumentWindowTest::FillInvoice(TfrmDocumentForm* window, const char* customerCode,
                                     const QVector<std::pair<int, int>>& lines)
{
    TEzAggregableObject* invoice = Edited(window);
    const Variant customer = Scalar(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CODE = :Code"), {QString::fromLatin1(customerCode)});
    // The linked object and the separate ID property are both set, here and for the links and tax
    // codes below, so that the two agree.
    Common(window)->GetPropertyByName(QStringLiteral("Person"))->GetAsObject()->SetObjectID(customer);
    Common(window)->GetPropertyByName(QStringLiteral("PersonID"))->SetValue(customer);
    for (const char* field : {"CustomerAddress", "ShipToAddress"})
        invoice->GetPropertyByName(QString::fromLatin1(field))->SetValue(QStringLiteral("1 Main St"));
    const std::pair<const char*, int> links[] = {{"Terms", 3}, {"ShipVia", 1}, {"TaxJurisdiction", 1}};
    for (const auto& [link, id] : links) {
        invoice->GetPropertyByName(QString::fromLatin1(link))->GetAsObject()->SetObjectID(id);
        invoice->GetPropertyByName(QString::fromLatin1(link) + QStringLiteral("ID"))->SetValue(id);
    }
    TEzAggregableObjectCollection* details = invoice->GetPropertyByName(QStringLiteral("Details"))->GetAsCollection();
    for (const auto& [quantity, price] : lines) {
        TEzAggregableObject* line = details->AddNew();
        line->GetPropertyByName(QStringLiteral("Quantity"))->SetValue(Currency::FromInt(quantity));
        line->GetPropertyByName(QStringLiteral("Price"))->SetValue(Currency::FromInt(price));
        line->GetPropertyByName(QStringLiteral("TaxCode"))->GetAsObject()->SetObjectID(2);
        line->GetPropertyByName(QStringLiteral("TaxCodeID"))->SetValue(2);
    }
    // The values were set on the objects and not typed into the controls, so the document is
    // decorated again and displayed before an action runs.
    window->Decorator()->Decorate(window->Document());
    window->Decorator()->DisplayAll();
}
