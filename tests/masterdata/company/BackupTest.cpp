// The backup window on a copy of the demo database, logged on as the server
// administrator: backups, restores and scheduled tasks through the window's buttons.
#include "masterdata/company/BackupRules.h"
#include "masterdata/company/frmBackupTaskEdit.h"

#include "shell/main/frmMain.h"
#include "shell/manage/Manage.h"
#include "shell/start/StartUp.h"

#include "controls/manager/WindowFactoryRegistry.h"
#include "platform/core/ProgramInfo.h"
#include "platform/db/BackupCommands.h"
#include "platform/db/StoredProc.h"
#include "platform/db/embedded/ConnectionRegistry.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "platform/ui/actions/Action.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/widgets/DateEdit.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "schema/admin/Backup.h"
#include "schema/embedded/EmbeddedSchema.h"
#include "support/core/Assertions.h"
#include "support/core/TestDoubles.h"
#include "support/db/SeenAsPostgreSql.h"
#include "support/db/TestDatabase.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <chrono>
#include <gtest/gtest.h>
#include <sqlite3.h>

using lw::db::embedded::EmbeddedServer;

namespace {

// The checked copies of backup files are numbered along with the test databases.
lw::test::DemoCopies gDemo{QStringLiteral("backups"), QStringLiteral("BackupDemo"), QStringLiteral("backup-demo-pw"),
                           QStringLiteral("Backup")};

// Each test drives the real backup window over its own copy of the demo database. Scripts for
// dialogs and answers for message boxes are queued before the click that opens them, and run while
// the window is open. Afterwards a test compares what the program left behind: the last box's
// text, digests of the database and of backup files, the copies kept aside, and the exception
// messages gathered in FErrors.
class BackupWindowTest : public ::testing::Test {
protected:
    using Script = std::function<void(QDialog&)>;

    // GoogleTest calls this once, before the first SetUp of the suite, so the template is in place
    // before a DemoCopy is made from gDemo.
    static void SetUpTestSuite()
    {
        gDemo.EnsureTemplate();
    }

    void SetUp() override
    {
        // The default locale is process-wide. Fixing it keeps the machine's regional settings out
        // of the dates and numbers that the tests compare as text.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // No owner's connection is kept: a restore wants the database to itself.
        FCopy = std::make_unique<lw::test::DemoCopy>(gDemo, gDemo.NextName(), TManage::InstallKey);
        FDatabase = FCopy->Database();
        lw::SetProgramDir(QStringLiteral(LW_DATA_DIR));
        RegisterSubsystems();
        FManage = std::make_unique<TManage>();
        // The driver factory and the login arguments have to be in place before LogIn, which uses
        // them to connect.
        FManage->SetDriverFactory([] { return lw::schema::MakeDriver(); });
        FManage->SetArguments({QString::fromLatin1(lw::schema::DemoServerAdminLogin), gDemo.Password});
        // A failed assertion here skips the test body but still runs TearDown, where resetting the
        // empty FMain does no harm.
        ASSERT_TRUE(FManage->LogIn());
        // The main window is given a bare pointer to FManage, so FManage must be created before it
        // and destroyed after it.
        FMain = std::make_unique<TfrmMain>(FManage.get());
        lw::ui::MainWindowRegistry::SetMainWindow(FMain.get());
        // Exceptions that reach the application's handler are collected rather than ending the
        // test. Tests that expect none check that FErrors is empty at the end.
        lw::ui::Application::SetExceptionHandler([this](const std::exception& e) { FErrors << lw::ExceptionMessage(e); });
    }

    // Some tests have already closed the program themselves, so FMain and FManage may be null
    // here; reset() on an empty pointer does nothing.
    void TearDown() override
    {
        // A hook left by a test may hold references to that test's locals or to the fixture, so it
        // is dropped before they are gone.
        lw::schema::SetRestoreStepHook({});
        // The registry's pointer is cleared before the window it points to is destroyed.
        lw::ui::MainWindowRegistry::SetMainWindow(nullptr);
        FMain.reset();
        FManage.reset();
    }

    QString Folder() const { return EmbeddedServer::FolderOf(gDemo.Server); }
    QString DatabaseFile() const { return EmbeddedServer::DatabaseFile(Folder(), FDatabase); }

    // A connection of the database's owner, for reading and changing rows around the window.
    std::unique_ptr<lw::db::Connection> Owner(const QString& database = QString()) const
    {
        auto driver = lw::schema::MakeDriver();
        // Marks the driver as the owner's before the connection takes it: Open gets a user name
        // below, but no password.
        driver->SetTrustedOwner(true);
        auto owner = std::make_unique<lw::db::Connection>(driver);
        lw::db::ConnectionParams params;
        params.Server = Folder();
        // An empty name means the test's own database. DigestOfFile passes a name such as Check8
        // to read a copied backup instead.
        params.Database = database.isEmpty() ? FDatabase : database;
        params.UserName = QStringLiteral("owner");
        owner->Open(params);
        return owner;
    }
    // The owner's connection is a temporary that closes at the end of the statement, so a digest
    // leaves no connection open to stand in the way of a later restore. Scalar and Exec work the
    // same way.
    QString Digest(const QString& database = QString()) const { return lw::test::Digest(*Owner(database)); }
    Variant Scalar(const QString& sql) const { return lw::test::Scalar(*Owner(), sql); }
    void Exec(const QString& sql) const { lw::test::Exec(*Owner(), sql); }

    // The digest of a backup file, opened as a database of the server.
    QString DigestOfFile(const QString& file)
    {
        // With Made at 7 the copy is named Check8. A fresh number matters because QFile::copy does
        // not overwrite and fails when the target exists.
        const QString name = QStringLiteral("Check%1").arg(++gDemo.Made);
        // The copy goes into the server's folder because Digest opens databases by name, not by
        // path. EXPECT is used since ASSERT needs a function that returns void.
        EXPECT_TRUE(QFile::copy(file, EmbeddedServer::DatabaseFile(Folder(), name)));
        return Digest(name);
    }

    // Opens the backup window through the main window's command and runs the script in it.
    void InWindow(Script script)
    {
        // Queued before Execute, because the script has to be waiting when the window opens. The
        // final reject closes a window the script left open; a script may also have ended with the
        // window already closed.
        lw::test::Dialogs().Queue([script](QDialog& window) {
            script(window);
            if (window.isVisible())
                window.reject();
        });
        FMain->FindAction(QStringLiteral("aBackupRestore"))->Execute();
    }
    // The next file dialog chooses this file.
    static void ChooseFile(const QString& file)
    {
        // Call this just before the click that opens the file dialog: the script goes to the next
        // dialog whatever it is, and the cast to QFileDialog is not checked.
        lw::test::Dialogs().Queue([file](QDialog& dialog) {
            auto& files = static_cast<QFileDialog&>(dialog);
            // Typed as a user would: selectFile() does not replace the name the dialog proposes.
            files.setDirectory(QFileInfo(file).absolutePath());
            // This is the object name of the line edit inside Qt's own file dialog. When no such
            // child is found, selectFile() is the way left.
            if (auto* name = files.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name->setText(QFileInfo(file).fileName());
            else
                files.selectFile(file);
            // QFileDialog::accept() is protected, so it is called by name through the meta-object,
            // which still reaches the override that checks the typed file name.
            QMetaObject::invokeMethod(&files, "accept");
        });
    }
    // The assertion returns from Click only: with a missing button the failure is recorded and the
    // calling script goes on. click() has no effect on a disabled button.
    static void Click(QDialog& dialog, const char* button)
    {
        auto* b = dialog.findChild<QAbstractButton*>(QString::fromLatin1(button));
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }
    // Expects an item in each cell of the row, since item() returns null for a cell that was never
    // filled.
    static QStringList Texts(QTableWidget* grid, int row)
    {
        QStringList texts;
        for (int c = 0; c < grid->columnCount(); ++c)
            texts << grid->item(row, c)->text();
        return texts;
    }
    // The answers are used in the order the boxes appear: {mrYes} for a new file, {mrYes, mrNo} or
    // {mrYes, mrYes} when the file exists and a second question follows.
    void BackUp(const QString& file, std::initializer_list<int> answers)
    {
        for (int answer : answers)
            lw::test::Boxes().QueueAnswer(answer);
        // The file dialog opens inside the window: its script goes after the window's.
        InWindow([file](QDialog& w) {
            ChooseFile(file);
            Click(w, "btnBackup");
        });
    }
    // books.bak backed up, then C-ALDER renamed: the digests of both states.
    struct TBackedUpThenChanged {
        QString File, BackedUp, Changed;
    };
    // The rename makes the two digests differ, so a restore that did nothing can be told from one
    // that brought the backup's rows back.
    TBackedUpThenChanged BackUpThenChange()
    {
        TBackedUpThenChanged state;
        state.File = FFiles.filePath(QStringLiteral("books.bak"));
        BackUp(state.File, {mrYes});
        state.BackedUp = Digest();
        Exec(QStringLiteral("UPDATE AE_PERSONS SET NAME = 'Changed' WHERE CODE = 'C-ALDER'"));
        state.Changed = Digest();
        return state;
    }
    // After a restore: the books are the backup's and agree (read before the program
    // closes: closing stores its window placements), and the one copy kept aside holds
    // the books as they were before it.
    void ExpectRestoredWithTheChangeAside(const QString& backedUp, const QString& changed)
    {
        EXPECT_EQ(Digest(), backedUp);
        EXPECT_TRUE(lw::test::BooksAgree(*Owner()));
        // From here on the program is closed, so a test can call this only as its last step.
        FMain.reset();
        FManage.reset();
        const QStringList aside = AsideCopies();
        // Checked before first() is used, which needs a list that is not empty.
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(DigestOfFile(QDir(Folder()).filePath(aside.first())), changed);
    }
    // Boxes and dialogs have separate queues, so the yes can be queued before the window opens
    // while the file choice is queued inside its script.
    void Restore(const QString& file)
    {
        lw::test::Boxes().QueueAnswer(mrYes);
        InWindow([file](QDialog& w) {
            ChooseFile(file);
            Click(w, "btnRestore");
        });
    }
    // Lists a connection of another machine in the server's list of connections, as a
    // program that opened the database without the list's rules would.
    void ListStranger() const
    {
        // The list is written through plain SQLite, past the server's own connection code, so a
        // hold placed by a running restore does not stop the row from going in.
        sqlite3* list = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(QDir(Folder()).filePath(QStringLiteral("connections.lwsys"))).constData(), &list), SQLITE_OK);
        // The row names the database by its absolute path. HOST and PROGRAM come back in the
        // refusal, which is why a test looks for "elsewhere (Stranger".
        const QByteArray sql = QStringLiteral("INSERT INTO CONNECTIONS (DATABASE_FILE, HOST, PROGRAM, PROCESS_ID) VALUES ('%1', 'elsewhere', 'Stranger', 1)")
                                   .arg(QFileInfo(DatabaseFile()).absoluteFilePath())
                                   .toUtf8();
        EXPECT_EQ(sqlite3_exec(list, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(list);
    }
    // Called after each case of the refusal test, including those that listed nobody; a DELETE
    // that matches no row is no error.
    void ForgetStranger() const
    {
        sqlite3* list = nullptr;
        if (sqlite3_open(QFile::encodeName(QDir(Folder()).filePath(QStringLiteral("connections.lwsys"))).constData(), &list) == SQLITE_OK)
            sqlite3_exec(list, "DELETE FROM CONNECTIONS WHERE PROGRAM = 'Stranger'", nullptr, nullptr, nullptr);
        // SQLite wants the handle closed even when opening failed, and closing a null handle does
        // nothing.
        sqlite3_close(list);
    }
    QStringList AsideCopies() const
    {
        // Finds files such as <database>.lwdb.before-restore-20270304_233005, with or without a
        // number after the stamp.
        return QDir(Folder()).entryList({FDatabase + QStringLiteral(".lwdb.before-restore-*")}, QDir::Files);
    }

    // Members are destroyed in reverse order, so the main window and the manager go first and the
    // database copy goes last.
    std::unique_ptr<lw::test::DemoCopy> FCopy;
    QString FDatabase;
    // Backup files go here, outside the server's folder; the directory is removed with the
    // fixture.
    QTemporaryDir FFiles;
    std::unique_ptr<TManage> FManage;
    std::unique_ptr<TfrmMain> FMain;
    QStringList FErrors;
};

TEST_F(BackupWindowTest, ABackupHoldsTheCommittedRowsWhileAnotherConnectionWrites)
{
    const QString before = Digest();
    const QString file = FFiles.filePath(QStringLiteral("books.bak"));
    {
        // Once the window is open, a writer holds its transaction open all through the backup:
        // the backup copies the committed rows without waiting for it.
        auto writer = Owner();
        lw::test::Boxes().QueueAnswer(mrYes);
        const auto started = std::chrono::steady_clock::now();
        InWindow([&](QDialog& w) {
            // The transaction stays open until CommitTrans below, after the window has closed. The
            // backup therefore runs with an uncommitted rename pending, and its digest must equal
            // the one taken before it.
            writer->BeginTrans();
            lw::test::Exec(*writer, QStringLiteral("UPDATE AE_PERSONS SET NAME = 'Changed' WHERE CODE = 'C-ALDER'"));
            ChooseFile(file);
            Click(w, "btnBackup");
        });
        // A backup that waited for the writer could not finish by itself, as the commit comes only
        // after InWindow returns. The limit turns such a wait into a failure.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
        writer->CommitTrans();
    }
    EXPECT_EQ(lw::test::Boxes().Last().Text, QStringLiteral("The backup operation has been completed successfully."));
    EXPECT_EQ(lw::test::Boxes().Last().Title, QStringLiteral("Bakup operation"));
    EXPECT_EQ(DigestOfFile(file), before);

    // An existing file is asked about first; No leaves it as it is.
    const QByteArray kept = [&] { QFile f(file); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    BackUp(file, {mrYes, mrNo});
    EXPECT_EQ(lw::test::Boxes().Last().Text, QStringLiteral("The file is already exists. Do you want to proceed?"));
    QFile again(file);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // The writer has committed its rename by now, so a file written again would hold other rows
    // and its bytes would differ.
    EXPECT_EQ(again.readAll(), kept);
    EXPECT_TRUE(FErrors.isEmpty()) << FErrors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(BackupWindowTest, ARefusedBackupLeavesNoFile)
{
    const QString before = Digest();
    // Into the database's own file: refused, the database untouched.
    BackUp(DatabaseFile(), {mrYes, mrYes});
    EXPECT_EQ(lw::test::Boxes().Last().Text, QStringLiteral("Bakup operation failed."));
    EXPECT_EQ(lw::test::Boxes().Last().Icon, mtError);
    EXPECT_EQ(Digest(), before);
    // No partly written file may stay behind next to the database.
    EXPECT_TRUE(QDir(Folder()).entryList({QStringLiteral("*.part*")}, QDir::Files).isEmpty());

    // Another login: the procedure itself refuses.
    EmbeddedServer::SetLogin(Folder(), QStringLiteral("admin"), gDemo.Password);
    // This connection bypasses the window and logs on with the password set just above, without
    // SetTrustedOwner, so the refusal comes from the procedure and not from a button.
    lw::db::Connection admin(lw::schema::MakeDriver());
    lw::db::ConnectionParams params;
    params.Server = Folder();
    params.Database = FDatabase;
    params.UserName = QStringLiteral("admin");
    params.Password = gDemo.Password;
    admin.Open(params);
    const QString file = FFiles.filePath(QStringLiteral("admin.bak"));
    EXPECT_EQ(lw::test::RaisedText([&] {
                  lw::db::StoredProc proc(admin);
                  proc.SetProcedureName(QStringLiteral("bk_do_backup"));
                  proc.Refresh();
                  proc.ParamByName(QStringLiteral("@targetName")).Value = file;
                  proc.ParamByName(QStringLiteral("@db_name")).Value = FDatabase;
                  proc.ExecProc();
              }),
              QStringLiteral("Only the server administrator (sa) may run bk_do_backup."));
    // The first attempt aimed at the server's folder, so a file found here could only come from
    // the refused procedure call.
    EXPECT_TRUE(QDir(FFiles.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(BackupWindowTest, OnAPostgreSqlDatabaseTheButtonsBackUpAndRestoreAtOnceNeverThroughAnAgent)
{
    // Logged on again through sessions that say they are PostgreSQL's; the procedures
    // they run are the embedded server's, standing in for the PostgreSQL ones.
    lw::ui::MainWindowRegistry::SetMainWindow(nullptr);
    // The old window goes first because it holds a pointer to the old manager, which the next
    // assignment destroys.
    FMain.reset();
    FManage = std::make_unique<TManage>();
    FManage->SetDriverFactory([] { return lw::test::SeenAsPostgreSql(lw::schema::MakeDriver()); });
    FManage->SetArguments({QString::fromLatin1(lw::schema::DemoServerAdminLogin), gDemo.Password});
    ASSERT_TRUE(FManage->LogIn());
    FMain = std::make_unique<TfrmMain>(FManage.get());
    lw::ui::MainWindowRegistry::SetMainWindow(FMain.get());
    lw::db::Connection& connection = *FManage->Connection();
    // Tracing is switched on before the window is used, so the procedure calls behind both buttons
    // can be checked at the end.
    connection.SetTraceEnabled(true);

    // A scheduled task runs on the server's machine: the dialog says whose folder it names.
    InWindow([&](QDialog& w) {
        // Queued from within the window's script, just before btnAdd opens the task dialog. Cancel
        // closes the dialog without storing a task.
        lw::test::Dialogs().Queue([&](QDialog& d) {
            auto* where = d.findChild<QLabel*>(QStringLiteral("lblServerMachine"));
            ASSERT_NE(where, nullptr);
            EXPECT_TRUE(where->isVisible());
            EXPECT_EQ(where->text(), QStringLiteral("The update service on the server's machine makes these backups: the "
                                                    "directory is a folder of that machine."));
            Click(d, "btnCancel");
        });
        Click(w, "btnAdd");
    });

    const QString file = FFiles.filePath(QStringLiteral("shared.bak"));
    BackUp(file, {mrYes});
    EXPECT_EQ(lw::test::Boxes().Last().Text, QStringLiteral("The backup operation has been completed successfully."));
    EXPECT_TRUE(QFileInfo::exists(file));
    Restore(file);
    EXPECT_EQ(lw::test::Boxes().Last().Text, QStringLiteral("The database has been restored. The program will close now."));
    QStringList called;
    // The trace is read while FManage still lives, since the connection is a reference into it.
    // Names are compared without regard to case.
    for (const auto& call : connection.Trace())
        called << call.ProcName;
    EXPECT_TRUE(called.contains(QStringLiteral("bk_do_backup"), Qt::CaseInsensitive)) << called.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(called.contains(QStringLiteral("bk_restore"), Qt::CaseInsensitive)) << called.join(QLatin1Char(' ')).toStdString();
    EXPECT_FALSE(called.contains(QStringLiteral("bk_add_job"), Qt::CaseInsensitive));
    EXPECT_TRUE(FErrors.isEmpty()) << FErrors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(BackupWindowTest, ARestoreBringsTheRowsBackAndKeepsTheDatabaseAside)
{
    // The names bind in the order of the struct's fields: File, BackedUp, Changed.
    const auto [file, backedUp, changed] = BackUpThenChange();

    Restore(file);
    EXPECT_EQ(lw::test::Boxes().Last().Text, QStringLiteral("The database has been restored. The program will close now."));
    EXPECT_EQ(lw::test::Boxes().Last().Title, QStringLiteral("Restore operation"));
    EXPECT_TRUE(FErrors.isEmpty()) << FErrors.join(QLatin1Char('\n')).toStdString();
    ExpectRestoredWithTheChangeAside(backedUp, changed);
}

TEST_F(BackupWindowTest, RestoresWithinOneSecondEachKeepTheirOwnAsideCopy)
{
    const QString file = FFiles.filePath(QStringLiteral("books.bak"));
    BackUp(file, {mrYes});
    const QString backedUp = Digest();
    // Names taken for the seconds the restores run in: an earlier restore's copy, never overwritten.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList decoys;
    // Takes the plain stamped names for 20 seconds, from now to now plus 19. A restore within that
    // span finds its name in use, for example .before-restore-20270304_233005, and has to pick
    // another.
    for (int s = 0; s < 20; ++s) {
        decoys << DatabaseFile() + QStringLiteral(".before-restore-") + now.addSecs(s).toString(QStringLiteral("yyyyMMdd_HHmmss"));
        QFile decoy(decoys.last());
        ASSERT_TRUE(decoy.open(QIODevice::WriteOnly));
        decoy.write("earlier copy");
    }
    for (const char* name : {"Changed", "Changed again"}) {
        // Each round starts from the backup's books, because the restore before it brought them
        // back. The two copies set aside therefore hold "Changed" and "Changed again".
        Exec(QStringLiteral("UPDATE AE_PERSONS SET NAME = '%1' WHERE CODE = 'C-ALDER'").arg(QLatin1String(name)));
        Restore(file);
        EXPECT_EQ(lw::test::Boxes().Last().Text, QStringLiteral("The database has been restored. The program will close now.")) << name;
        EXPECT_EQ(Digest(), backedUp) << name;
    }
    EXPECT_TRUE(FErrors.isEmpty()) << FErrors.join(QLatin1Char('\n')).toStdString();
    // The program is closed before the copies are opened and read.
    FMain.reset();
    FManage.reset();
    QStringList kept;
    for (const QString& aside : AsideCopies()) {
        const QString path = QDir(Folder()).filePath(aside);
        // AsideCopies lists the decoys as well. They must still hold their text, which shows that
        // no restore wrote over them.
        if (decoys.contains(path)) {
            QFile decoy(path);
            ASSERT_TRUE(decoy.open(QIODevice::ReadOnly));
            EXPECT_EQ(decoy.readAll(), QByteArray("earlier copy"));
            continue;
        }
        // Still the stamp's pattern, numbered after it.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("\\.before-restore-\\d{8}_\\d{6}-\\d+$")).match(aside).hasMatch()) << aside.toStdString();
        const QString name = QStringLiteral("Check%1").arg(++gDemo.Made);
        ASSERT_TRUE(QFile::copy(path, EmbeddedServer::DatabaseFile(Folder(), name)));
        kept << lw::test::Scalar(*Owner(name), QStringLiteral("SELECT NAME FROM AE_PERSONS WHERE CODE = 'C-ALDER'")).ToString();
    }
    // Sorted so that the comparison does not depend on which copy got which file name.
    kept.sort();
    EXPECT_EQ(kept, (QStringList{"Changed", "Changed again"}));
}

TEST_F(BackupWindowTest, ARefusedOrFailedRestoreLeavesTheDatabaseAsItWasAndSaysWhy)
{
    const QString good = FFiles.filePath(QStringLiteral("good.bak"));
    BackUp(good, {mrYes});
    Exec(QStringLiteral("UPDATE AE_PERSONS SET NAME = 'Changed' WHERE CODE = 'C-ALDER'"));

    const QString corrupt = FFiles.filePath(QStringLiteral("corrupt.bak"));
    QFile::copy(good, corrupt);
    {
        QFile f(corrupt);
        f.open(QIODevice::ReadWrite);
        // Overwrites 8192 bytes in the middle. In a file of 1,048,576 bytes these are offsets
        // 524,288 to 532,479, so the SQLite header at the start stays whole and the damage has to
        // be found by the database check.
        f.seek(f.size() / 2);
        f.write(QByteArray(8192, '\x5a'));
    }
    const QString foreign = FFiles.filePath(QStringLiteral("foreign.bak"));
    {
        // A sound SQLite file with a table of its own: it can be opened, so it has to be refused
        // for what it contains.
        sqlite3* db = nullptr;
        sqlite3_open(QFile::encodeName(foreign).constData(), &db);
        sqlite3_exec(db, "CREATE TABLE T (A INT); INSERT INTO T VALUES (1);", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    // Where set, before prepares the failure and may return a connection to be held open during
    // the restore. why is only a part of the expected message.
    struct Case {
        const char* name;
        QString file;
        std::function<std::unique_ptr<lw::db::Connection>()> before;
        const char* why;
        // The total in the folder after the case, not the number the case added: copies are not
        // removed between cases. The case that leaves one therefore stands last.
        int asideCopies;
    } const cases[] = {
        {"corrupt", corrupt, nullptr, "the database check failed", 0},
        {"foreign", foreign, nullptr, "it is not a Ledgerwick database", 0},
        {"another connection", good, [&] { return Owner(); }, "Other programs use the database: ", 0},
        // Listed by a program that does not honour the restore's hold: found again at the swap.
        {"a connection listed at the swap", good,
         [&] {
             // At step 2 the copy aside has been made and the database is not yet replaced. The
             // refusal must still leave the database as it was and no copy behind.
             lw::schema::SetRestoreStepHook([this](int step) {
                 if (step == 2)
                     ListStranger();
             });
             return std::unique_ptr<lw::db::Connection>();
         },
         "Other programs use the database: elsewhere (Stranger", 0},
        {"copy failure after the copy aside", good,
         [&] {
             // An exception thrown from the hook acts as a failed copy. Its text has to appear in
             // the message, and here the copy aside is expected to stay.
             lw::schema::SetRestoreStepHook([](int step) {
                 if (step == 2)
                     throw lw::Exception(QStringLiteral("disk full"));
             });
             return std::unique_ptr<lw::db::Connection>();
         },
         "The database could not be restored: disk full. It is as it was", 1},
    };
    for (const Case& c : cases) {
        // Taken anew for each case, and before the case's own connection or hook is set up.
        const QString before = Digest();
        auto other = c.before ? c.before() : nullptr;
        Restore(c.file);
        // The connection and the hook are both dropped before the checks, so neither reaches the
        // next case.
        other.reset();
        lw::schema::SetRestoreStepHook({});
        EXPECT_EQ(lw::test::Boxes().Last().Title, QStringLiteral("Restore operation")) << c.name;
        EXPECT_TRUE(lw::test::Boxes().Last().Text.contains(QLatin1String(c.why))) << c.name << ": " << lw::test::Boxes().Last().Text.toStdString();
        EXPECT_EQ(Digest(), before) << c.name;
        EXPECT_EQ(AsideCopies().size(), c.asideCopies) << c.name;
        // A stranger left in the list would make the next restore stop with "Other programs use
        // the database" instead of its own reason.
        ForgetStranger();
    }
}

TEST_F(BackupWindowTest, AConnectionOpenedWhileARestoreRunsIsRefusedSoNoWriteIsLost)
{
    const auto [file, backedUp, changed] = BackUpThenChange();
    // After the copy kept aside and before the copy over: a write made there was once
    // told it succeeded, and was in neither.
    QString told;
    lw::schema::SetRestoreStepHook([&](int step) {
        // RaisedText catches the refusal inside the hook. An exception that left the hook would
        // make the restore itself fail, as in the "disk full" case.
        if (step == 2)
            told = lw::test::RaisedText([&] { Exec(QStringLiteral("UPDATE AE_PERSONS SET NAME = 'Lost' WHERE CODE = 'C-BIRCH'")); });
    });
    Restore(file);
    // The write must be refused by the hold on the database, not for some other reason.
    EXPECT_TRUE(told.contains(QLatin1String(lw::db::embedded::ConnectionRegistry::HeldText))) << told.toStdString();
    EXPECT_EQ(lw::test::Boxes().Last().Text, QStringLiteral("The database has been restored. The program will close now."));
    // Once it has finished, the database opens again.
    ExpectRestoredWithTheChangeAside(backedUp, changed);
}

TEST_F(BackupWindowTest, OpenChildWindowsRefuseTheRestore)
{
    // The MDI area takes ownership of the new widget, so it is not deleted here.
    FMain->MdiArea()->addSubWindow(new QWidget)->show();
    // No file is chosen and no answer is queued: the refusal comes before the restore asks for
    // either.
    InWindow([](QDialog& w) { Click(w, "btnRestore"); });
    EXPECT_EQ(lw::test::Boxes().Last().Text,
              QStringLiteral("Before executing restore operation you have to close all opened Ledgerwick child windows."));
    EXPECT_EQ(lw::test::Boxes().Last().Title, QStringLiteral("Restore operation"));
}

TEST_F(BackupWindowTest, AWeeklyTaskIsStoredAsTheAgentsValuesAndReadsBackTheSame)
{
    const QString directory = FFiles.path();
    InWindow([&](QDialog& w) {
        auto* grid = w.findChild<QTableWidget*>(QStringLiteral("grdScheduled"));
        ASSERT_EQ(grid->rowCount(), 1);   // the demo's task
        lw::test::Dialogs().Queue([&](QDialog& d) {
            auto& task = static_cast<TfrmBackupTaskEdit&>(d);
            EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("lblServerMachine")), nullptr);   // a folder of this machine
            // The apostrophes here and in the file name check that the texts survive being stored
            // and read back.
            task.edDescription->setText(QStringLiteral("Ann's backup"));
            task.edBackupDir->setText(directory);
            task.edFileName->setText(QStringLiteral("O'Brien"));
            // 4 March 2027 is a Thursday, so with Monday and Friday ticked the first run falls on
            // Friday, 5 March.
            task.edtStartDate->SetValue(lw::DateToSerial(QDate(2027, 3, 4)));
            task.edtStartTime->setTime(QTime(23, 30, 5));
            // click() rather than setChecked(), so that the button's clicked signal is sent as it
            // is for a user.
            task.rbWeek->click();
            task.CheckListBox1->item(0)->setCheckState(Qt::Checked);   // Monday
            task.CheckListBox1->item(4)->setCheckState(Qt::Checked);   // Friday
            task.SpinEdit2->setValue(2);
            Click(d, "btnOK");
        });
        Click(w, "btnAdd");
        ASSERT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("Ann's backup"));
        // mid(1) leaves out the description and compares the next run's date and time.
        EXPECT_EQ(Texts(grid, 0).mid(1), (QStringList{"03/05/2027", "23:30:05"}));   // the first Friday

        lw::test::Dialogs().Queue([&](QDialog& d) {
            auto& task = static_cast<TfrmBackupTaskEdit&>(d);
            EXPECT_TRUE(task.rbWeek->isChecked());
            // The array begins with Monday, so places 0 and 4 are Monday and Friday.
            EXPECT_EQ(task.Values().WeekDays, (std::array<bool, 7>{true, false, false, false, true, false, false}));
            EXPECT_EQ(task.SpinEdit2->value(), 2);
            EXPECT_EQ(task.edDescription->text(), QStringLiteral("Ann's backup"));
            EXPECT_EQ(task.edBackupDir->text(), directory);
            EXPECT_EQ(task.edFileName->text(), QStringLiteral("O'Brien"));
            EXPECT_EQ(task.Values().StartDate, QDate(2027, 3, 4));
            EXPECT_EQ(task.edtStartTime->time(), QTime(23, 30, 5));
            Click(d, "btnCancel");
        });
        // Makes the new task the current row, so that btnEdit opens it and not the demo's task.
        grid->setCurrentCell(0, 0);
        Click(w, "btnEdit");
    });
    // Type 8 is weekly. The days are bits with Sunday as 1, so Monday is 2 and Friday 32, together
    // 34. The factor 2 means every second week. The date is 2027*10000 + 3*100 + 4 and the time
    // 23*10000 + 30*100 + 5.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT FREQ_TYPE || ',' || FREQ_INTERVAL || ',' || FREQ_RECURRENCE_FACTOR || ',' ||"
                                    " ACTIVE_START_DATE || ',' || ACTIVE_START_TIME FROM AE_BK_TASKS WHERE NAME = 'Ann''s backup'"))
                  .ToString(),
              QStringLiteral("8,34,2,20270304,233005"));
    EXPECT_TRUE(FErrors.isEmpty()) << FErrors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(BackupWindowTest, ATaskWithoutANextRunShowsUnknownAndDeletingAsksFirst)
{
    // Done before the window opens, so the list is first filled with the empty value.
    Exec(QStringLiteral("UPDATE AE_BK_TASKS SET NEXT_RUN = NULL"));
    InWindow([&](QDialog& w) {
        auto* grid = w.findChild<QTableWidget*>(QStringLiteral("grdScheduled"));
        ASSERT_EQ(grid->rowCount(), 1);
        EXPECT_EQ(Texts(grid, 0), (QStringList{"Weekly backup", "Unknown", "Unknown"}));
        // One answer is queued per click: No has to leave the row, and only the Yes after it
        // removes it.
        lw::test::Boxes().QueueAnswer(mrNo);
        Click(w, "btnDelete");
        EXPECT_EQ(grid->rowCount(), 1);
        lw::test::Boxes().QueueAnswer(mrYes);
        Click(w, "btnDelete");
        EXPECT_EQ(grid->rowCount(), 0);
        // With the list empty there is no task to act on, so both buttons have to be off.
        EXPECT_FALSE(w.findChild<QAbstractButton*>(QStringLiteral("btnEdit"))->isEnabled());
        EXPECT_FALSE(w.findChild<QAbstractButton*>(QStringLiteral("btnDelete"))->isEnabled());
    });
    EXPECT_EQ(lw::test::Boxes().Last().Text, QStringLiteral("Do you really want to delete this task?"));
}

// Tests the rules as plain functions, with no window and no database. The blank description comes
// with a local folder on a remote server and a missing folder, and still has to be the refusal
// reported.
TEST(BackupTaskRules, TheFirstRefusalInThePartsOrder)
{
    TBackupTaskValues good;
    good.Description = QStringLiteral("Nightly");
    good.Directory = QStringLiteral("/srv/backups");
    good.FileName = QStringLiteral("Backup");
    good.StartDate = QDate(2027, 1, 4);
    struct Case {
        const char* name;
        std::function<void(TBackupTaskValues&)> change;
        // local is false for a server on another machine, where "/srv/backups" is refused and a
        // share such as \\pc\b is accepted. exists tells whether the folder was found.
        bool local;
        bool exists;
        const char* text;   // nullptr: accepted
        const char* title;
    } const cases[] = {
        {"good", [](auto&) {}, true, true, nullptr, nullptr},
        {"blank description", [](auto& v) { v.Description = QStringLiteral("  "); }, false, false,
         "The task description cannot be empty.", "Restore operation"},
        {"remote server, local folder", [](auto&) {}, false, true, "The file must be on a network drive. Try again.", "Restore operation"},
        {"remote server, share", [](auto& v) { v.Directory = QStringLiteral("\\\\pc\\b"); }, false, true, nullptr, nullptr},
        {"missing folder", [](auto&) {}, true, false, "Invalid name of directory.", "Restore operation"},
        {"week without a day", [](auto& v) { v.Period = TBackupTaskValues::Week; }, true, true,
         "You must select at least one day in a week.", "Schedule operation"},
        {"no file name", [](auto& v) { v.FileName.clear(); }, true, true, "Invalid name of file.", "Schedule operation"},
    };
    for (const Case& c : cases) {
        // Each case changes a fresh copy, so no change carries over into the next one.
        TBackupTaskValues v = good;
        c.change(v);
        const auto refusal = CheckBackupTask(v, c.local, c.exists);
        if (!c.text) {
            EXPECT_FALSE(refusal) << c.name;
            continue;
        }
        // Stops here without a refusal, since the lines below read its fields.
        ASSERT_TRUE(refusal) << c.name;
        EXPECT_EQ(refusal->Text, QLatin1String(c.text)) << c.name;
        EXPECT_EQ(refusal->Title, QLatin1String(c.title)) << c.name;
    }
    // Daily and monthly values; the list's Sunday is the bit 1.
    good.Period = TBackupTaskValues::Days;
    // Every third day gives type 4 with interval 3, and -1 for the recurrence factor.
    good.EveryDays = 3;
    const TAgentSchedule daily = AgentScheduleOf(good);
    EXPECT_EQ((std::array<int, 3>{daily.FreqType, daily.FreqInterval, daily.RecurrenceFactor}), (std::array<int, 3>{4, 3, -1}));
    // EveryDays is still 3 but no longer counts: type 16 is monthly, and the interval 4 is the day
    // of the start date, 4 January.
    good.Period = TBackupTaskValues::Month;
    const TAgentSchedule monthly = AgentScheduleOf(good);
    EXPECT_EQ((std::array<int, 4>{monthly.FreqType, monthly.FreqInterval, monthly.RecurrenceFactor, monthly.StartDate}),
              (std::array<int, 4>{16, 4, 1, 20270104}));
    // The array ends with Sunday, yet Sunday is the lowest bit, so the last place alone gives 1.
    EXPECT_EQ(WeekDayBits({false, false, false, false, false, false, true}), 1);
    // 127 is 1+2+4+8+16+32+64, the bits of all seven days.
    EXPECT_EQ(WeekDaysOfBits(127), (std::array<bool, 7>{true, true, true, true, true, true, true}));
}

}  // namespace
