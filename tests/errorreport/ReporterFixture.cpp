/*
 * Sets up what the error reporter tests need: clean settings, a reporter, a window whose button
 * runs a given function, and scripted answers to the dialogs. A test usually makes the reporter,
 * opens the window, queues its answers and then clicks. The answers must be queued before the
 * click, because the dialogs open and close while Click() is processing events. A separate reader
 * takes a report package apart so that tests can look at its entries.
 */
#include "ReporterFixture.h"

#include "platform/core/AnsiText.h"
#include "platform/registry/Registry.h"
#include "platform/registry/SecretStore.h"
#include "platform/ui/app/Application.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QtEndian>

#include <zlib.h>

namespace lw::test {

using lw::registry::HKEY_CURRENT_USER;
using lw::registry::HKEY_LOCAL_MACHINE;
using lw::registry::Registry;

TestWindow::TestWindow(const QString& name)
{
    setObjectName(name);
    setWindowTitle(name);
    auto* layout = new QVBoxLayout(this);
    edtName = new QLineEdit("Ada", this);
    edtName->setObjectName("edtName");
    edtPassword = new QLineEdit("hunter2", this);
    edtPassword->setObjectName("edtPassword");
    edtPassword->setEchoMode(QLineEdit::Password);
    btnBoom = new QPushButton("Boom", this);
    btnBoom->setObjectName("btnBoom");
    layout->addWidget(edtName);
    layout->addWidget(edtPassword);
    layout->addWidget(btnBoom);
    // OnClick is looked up at the time of the click, so it can be set after the window is built;
    // an empty one does nothing.
    QObject::connect(btnBoom, &QPushButton::clicked, this, [this] {
        if (OnClick)
            OnClick();
    });
    resize(200, 120);
}

DumpWindow::DumpWindow(const QString& name, const QString& dump) : FDump(dump)
{
    setObjectName(name);
    resize(100, 60);
}

// An entry is the packed length and the name length, four bytes each and little-endian, then the
// name, then the packed data. There is no count: reading stops where the bytes end. A 10-byte name
// with 300 packed bytes takes 8 + 10 + 300 = 318 bytes, so the next entry starts 318 further on.
QList<QPair<QString, QByteArray>> PackageEntries(const QByteArray& package)
{
    QList<QPair<QString, QByteArray>> entries;
    qsizetype at = 0;
    while (at < package.size()) {
        if (package.size() - at < 8) {
            ADD_FAILURE() << "truncated entry header at " << at;
            break;
        }
        const quint32 packed = qFromLittleEndian<quint32>(package.constData() + at);
        const quint32 nameLength = qFromLittleEndian<quint32>(package.constData() + at + 4);
        // The lengths are widened before they are added, so that two large 32-bit values can't
        // wrap round to a small sum on a 64-bit build and pass the check.
        if (package.size() - at - 8 < qsizetype(packed) + qsizetype(nameLength)) {
            ADD_FAILURE() << "truncated entry at " << at;
            break;
        }
        const QString name = lw::DecodeAnsi(package.mid(at + 8, nameLength));
        QByteArray data = package.mid(at + 8 + nameLength, packed);
        at += 8 + nameLength + packed;
        // One zlib stream per entry, inflated to its end (no size is stored).
        z_stream z{};
        inflateInit(&z);
        z.next_in = reinterpret_cast<Bytef*>(data.data());
        z.avail_in = uInt(data.size());
        QByteArray plain;
        char chunk[16384];
        int rc = Z_OK;
        // Inflates piece by piece, as the plain size is unknown: 40000 bytes fill the chunk twice
        // and leave 7232 for a third pass. A stream that is cut short stops making progress, which
        // ends the loop with an error code that the check below reports.
        while (rc == Z_OK) {
            z.next_out = reinterpret_cast<Bytef*>(chunk);
            z.avail_out = sizeof chunk;
            rc = inflate(&z, Z_NO_FLUSH);
            plain.append(chunk, qsizetype(sizeof chunk - z.avail_out));
        }
        inflateEnd(&z);
        EXPECT_EQ(rc, Z_STREAM_END) << name.toStdString();
        // Bytes left over mean that the entry's packed length covers more than its stream.
        EXPECT_EQ(z.avail_in, 0u) << "bytes after the stream of " << name.toStdString();
        entries.append({name, plain});
    }
    return entries;
}

void ReporterTest::ClearConfiguration()
{
    Registry(HKEY_LOCAL_MACHINE).DeleteKey("\\SOFTWARE\\Brindlecote, Inc.");
    // Takes the user's offline flag with it, so that a later web send is not stopped by the
    // offline question.
    Registry(HKEY_CURRENT_USER).DeleteKey("\\SOFTWARE\\Microsoft");
    // Passwords are kept apart from the registry keys, so deleting the keys would leave them
    // behind.
    lw::registry::SecretStore secrets;
    secrets.Erase(HKEY_LOCAL_MACHINE, LedgerwickKey + "\\EzErrors", "MailPass");
    secrets.Erase(HKEY_LOCAL_MACHINE, "\\SOFTWARE\\Brindlecote, Inc.\\Ostrel Tolvane\\Vorlan", "Password");
}

void ReporterTest::SetUp()
{
    // Cleared here as well as in TearDown(), since a run that broke off may have left settings
    // behind.
    ClearConfiguration();
    QCoreApplication::setApplicationName("Accounting");
}

void ReporterTest::TearDown()
{
    // Released by hand, because members are destroyed only after TearDown(), when the
    // configuration would already be gone.
    FReporter.reset();
    FWindow.reset();
    ClearConfiguration();
}

TEZOstrelErrorReporter& ReporterTest::MakeReporter(const QList<QPair<QString, QString>>& settings)
{
    FReporter.reset();  // the one before gives its handler back first
    FReporter = std::make_unique<TEZOstrelErrorReporter>(
        "Accounting", "1.0 (Build 0.1)", "",
        TEZERRegistryStorage::CreateOnKey(lw::registry::HKEY_LOCAL_MACHINE, LedgerwickKey));
    // Written before the caller's settings, so that a test can still choose another BugDir. The
    // returned reference is good until the next MakeReporter() or TearDown().
    FReporter->Storage().Write("BugDir", FBugDir.path());
    for (const auto& [name, value] : settings)
        FReporter->Storage().Write(name, value);
    FReporter->Storage().Save();
    return *FReporter;
}

TestWindow& ReporterTest::OpenWindow(std::function<void()> thrower, const QString& name)
{
    FWindow.reset();
    FWindow = std::make_unique<TestWindow>(name);
    FWindow->OnClick = std::move(thrower);
    FWindow->show();
    QApplication::setActiveWindow(FWindow.get());
    FWindow->edtName->setFocus();
    QCoreApplication::processEvents();
    return *FWindow;
}

void ReporterTest::Click()
{
    // Queued, so that the handler throws while the event loop is dispatching; a direct click would
    // let the exception travel up into the test itself.
    QMetaObject::invokeMethod(FWindow->btnBoom, "click", Qt::QueuedConnection);
    QCoreApplication::processEvents();
}

void ReporterTest::QueueSend(const QString& notes)
{
    // The notes are captured by value because the answer runs later, when this call has returned.
    // If another kind of dialog opens, the cast to a reference raises std::bad_cast.
    Dialogs().Queue([notes](QDialog& dialog) {
        auto& view = dynamic_cast<TFEZERReportUserView&>(dialog);
        view.edtNotes->setPlainText(notes);
        view.btnOk->click();
    });
}

void ReporterTest::QueueCancel()
{
    Dialogs().Queue([](QDialog& dialog) { dynamic_cast<TFEZERReportUserView&>(dialog).btnCancel->click(); });
}

void ReporterTest::QueueConfirm(bool send)
{
    Dialogs().Queue([send](QDialog& dialog) {
        auto& confirm = dynamic_cast<TfConfirmation&>(dialog);
        (send ? confirm.btnSend : confirm.btnCancel)->click();
    });
}

QStringList ReporterTest::BoxTexts() const
{
    QStringList texts;
    for (const ShownBox& box : Boxes().Shown())
        texts << box.Text;
    return texts;
}

QStringList ReporterTest::DialogClasses() const
{
    QStringList classes;
    for (const ShownDialog& dialog : Dialogs().Shown())
        classes << dialog.ClassName;
    return classes;
}

}  // namespace lw::test
