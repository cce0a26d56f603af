/*
 * Gives each test its own copy of a demo database with the real manager logged in on it and a main
 * window above. SetUp builds these in order of dependence and TearDown takes them down in reverse.
 * Two connections are in play: the program works through the manager's, while the SQL helpers use
 * the owner's, so tests see what was really stored. Open ties a test to an editor by queueing a
 * script and then calling the modal factory, and the static helpers find the dialog's controls by
 * name inside that script.
 */
#include "MasterDataFixture.h"

#include "shell/manage/Manage.h"
#include "shell/start/StartUp.h"
#include "shell/main/frmMain.h"
#include "shell/lists/frmObjectListsContent.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/manager/WindowFactoryRegistry.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/lists/ObjectListProvider.h"
#include "platform/ui/grids/OwnerDataView.h"
#include "platform/core/ProgramInfo.h"
#include "platform/registry/Registry.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "schema/embedded/EmbeddedSchema.h"
#include "support/db/RefusedWrites.h"
#include "support/db/TestDatabase.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>

namespace {

// Shared by the tests of the program: the template is made from it, and SetUp takes from it the
// name of the next copy and the login password.
lw::test::DemoCopies gDemo{QStringLiteral("masterdata"), QStringLiteral("MasterDataDemo"), QStringLiteral("master-data-pw"),
                           QStringLiteral("MasterData")};

}  // namespace

// Defined here because the header only declares the classes held by the unique_ptr members, and
// their deletion needs the full types.
MasterDataTest::MasterDataTest() = default;
MasterDataTest::~MasterDataTest() = default;

void MasterDataTest::SetUpTestSuite()
{
    gDemo.EnsureTemplate();
}

void MasterDataTest::SetUp()
{
    // Expected texts contain dates and money, which would otherwise follow the machine's locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    FCopy = std::make_unique<lw::test::DemoCopy>(gDemo, gDemo.NextName(), TManage::InstallKey);
    FOwner = FCopy->ConnectOwner();
    lw::SetProgramDir(QStringLiteral(LW_DATA_DIR));
    RegisterSubsystems();

    FManage = std::make_unique<TManage>();
    // The hook is read here, so a derived fixture has to set it before SetUp runs, for instance in
    // its constructor. The lambda holds the catalog by shared_ptr, which keeps it alive after this
    // block.
    if (FExtraProcedures) {
        std::shared_ptr<lw::db::ProcCatalog> catalog = lw::test::SchemaProcedures();
        FExtraProcedures(*catalog);
        FManage->SetDriverFactory([catalog] { return lw::test::ProgramDriver(catalog); });
    } else {
        FManage->SetDriverFactory([] { return lw::test::ProgramDriver(); });
    }
    FManage->SetArguments({FLoginName.isEmpty() ? QString::fromLatin1(lw::schema::DemoLogin) : FLoginName, gDemo.LoginPassword()});
    // A failed login ends SetUp here and the test body is skipped. TearDown still runs and copes,
    // since resetting an empty pointer does nothing.
    ASSERT_TRUE(FManage->LogIn());
    FMain = std::make_unique<TfrmMain>(FManage.get());
    lw::ui::MainWindowRegistry::SetMainWindow(FMain.get());
    lw::ui::Application::SetExceptionHandler([this](const std::exception& e) { FErrors << lw::ExceptionMessage(e); });
}

void MasterDataTest::TearDown()
{
    // The registry holds a plain pointer, so it is cleared before the window is destroyed. The
    // window goes before the manager it was given, and the owner's connection before the database
    // copy.
    lw::ui::MainWindowRegistry::SetMainWindow(nullptr);
    FMain.reset();
    FManage.reset();
    FOwner.reset();
    FCopy.reset();
}

Variant MasterDataTest::Open(const char* window, const char* className, const Variant& id, Script script)
{
    // Stays empty for a new object, and the factory then gets a null pointer. For a stored one it
    // carries the key and must live until the modal call has returned.
    std::unique_ptr<TEzAggregableObject> row;
    if (!id.IsEmptyOrNull()) {
        row = TEzAggregableObject::Create(Manage().DataProvider(), QString::fromLatin1(className));
        row->SetObjectID(id);
    }
    // Must be queued first: the factory call below runs the dialog and comes back when it is
    // closed.
    if (script)
        lw::test::Dialogs().Queue(std::move(script));
    const auto factory = lw::controls::WindowFactoryRegistry::Modal(QString::fromLatin1(window));
    EXPECT_TRUE(factory) << window;
    return factory ? factory(nullptr, row.get(), 0) : Variant::Null();
}

int64_t MasterDataTest::Exec(const QString& sql, const QVector<Variant>& values)
{
    return lw::test::Exec(*FOwner, sql, values);
}

QString MasterDataTest::Digest()
{
    return lw::test::Digest(*FOwner);
}

bool MasterDataTest::BooksAgree()
{
    return lw::test::BooksAgree(*FOwner);
}

QString MasterDataTest::StockOffTheBooks()
{
    return lw::test::StockOffTheBooks(*FOwner);
}

Variant MasterDataTest::Scalar(const QString& sql, const QVector<Variant>& values)
{
    return lw::test::Scalar(*FOwner, sql, values);
}

QString MasterDataTest::Joined(const QString& sql, const QVector<Variant>& values, const QString& separator)
{
    return lw::test::Joined(*FOwner, sql, values, separator);
}

lw::db::Connection& MasterDataTest::Owner()
{
    return *FOwner;
}

void MasterDataTest::FailWrites(const char* table)
{
    // Two refusals are set up, one for each event, and AllowWrites lifts one at a time.
    for (const char* event : {"INSERT", "UPDATE"})
        lw::test::RefuseWrites(*FOwner, QLatin1String(table), QLatin1String(event));
}

void MasterDataTest::AllowWrites(const char* table, const char* event)
{
    lw::test::AllowWrites(*FOwner, QLatin1String(table), QLatin1String(event));
}

void MasterDataTest::Type(QDialog& dialog, const char* edit, const QString& text)
{
    // Searched directly and not through Control, which would record a failure for a memo before
    // the second search is tried. A line edit gets the focus first, as if the user had moved
    // there.
    if (auto* line = dialog.findChild<QLineEdit*>(QString::fromLatin1(edit))) {
        line->setFocus();
        line->setText(text);
        return;
    }
    if (auto* memo = dialog.findChild<QPlainTextEdit*>(QString::fromLatin1(edit))) {
        memo->setPlainText(text);
        return;
    }
    ADD_FAILURE() << "no edit " << edit;
}

QString MasterDataTest::Text(QDialog& dialog, const char* edit)
{
    auto* line = Control<QLineEdit>(dialog, edit);
    return line ? line->text() : QString();
}

void MasterDataTest::Check(QDialog& dialog, const char* box, bool checked)
{
    if (auto* check = Control<QCheckBox>(dialog, box))
        check->setChecked(checked);
}

void MasterDataTest::Click(QDialog& dialog, const char* button)
{
    // click() does nothing on a disabled button, so a test that expects a result from it will
    // notice.
    if (auto* b = Control<QAbstractButton>(dialog, button))
        b->click();
}

QString MasterDataTest::Focused(QDialog& dialog)
{
    // The dialog's own focus widget is asked, which is known even when the window is not the
    // active one.
    QWidget* focus = dialog.focusWidget();
    return focus ? focus->objectName() : QString();
}

void MasterDataTest::ChooseJurisdiction(QDialog& customer)
{
    auto* jurisdiction = Control<TEZComboBoxEx>(customer, "cbUrisdiction");
    // A jurisdiction already chosen or a locked combo is left alone; otherwise the value 1 is set.
    if (jurisdiction && jurisdiction->isEnabled() && GetComboValue(jurisdiction).IsEmptyOrNull())
        SetComboValue(jurisdiction, 1);
}

TfrmObjectListsContent* MasterDataTest::OpenList(const QString& url, const QString& row)
{
    Manage().OpenPage(url, false);
    TfrmObjectListsContent* list = nullptr;
    // The first page found is kept as a fallback and a visible one replaces it. With a hidden page
    // followed by a visible one, the visible one is taken.
    for (TfrmObjectListsContent* page : Main()->findChildren<TfrmObjectListsContent*>())
        if (page->isVisibleTo(Main()) || !list)
            list = page;
    EXPECT_NE(list, nullptr) << url.toStdString();
    if (!list)
        return nullptr;
    list->Provider()->Bind();   // the rows as they are now
    for (int r = 0; r < list->Provider()->ItemCount(); ++r)
        if (list->Provider()->index(r, 0).data().toString() == row) {
            list->lvList->SelectRow(r);
            return list;
        }
    // The missing row is recorded as a failure, but the page is still returned, with no row
    // selected by this call.
    ADD_FAILURE() << "no row " << row.toStdString();
    return list;
}
