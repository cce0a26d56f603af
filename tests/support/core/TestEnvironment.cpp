/*
 * Gives the test process one temporary folder and points the configuration and XDG variables at
 * folders in it. TearDown or, failing that, process exit removes it.
 */
#include "support/core/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace lw::test {

namespace {

// Destroyed at exit, which removes the folder even when TearDown never ran.
std::unique_ptr<QTemporaryDir>& Root()
{
    static std::unique_ptr<QTemporaryDir> root;
    return root;
}

QString MakeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        throw std::runtime_error("cannot create test folder " + path.toStdString());
    return path;
}

}  // namespace

void EnsureTestFolders()
{
    if (Root())
        return;
    // Held locally until everything is set, so a throw on the way removes the folder and leaves
    // Root() empty.
    auto root = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/ledgerwick-test-XXXXXX"));
    if (!root->isValid())
        throw std::runtime_error("cannot create the temporary test folder");
    const QString path = root->path();
    qputenv("LEDGERWICK_CONFIG_DIR", QFile::encodeName(MakeFolder(path + QStringLiteral("/config"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(MakeFolder(path + QStringLiteral("/xdg-config"))));
    qputenv("XDG_DATA_HOME", QFile::encodeName(MakeFolder(path + QStringLiteral("/xdg-data"))));
    const QString runtime = MakeFolder(path + QStringLiteral("/runtime"));
    // The XDG specification wants the runtime folder open to its owner alone, while mkpath leaves
    // the permissions to the umask.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    Root() = std::move(root);
}

QString TestRoot()
{
    return Root() ? Root()->path() : QString();
}

void TestEnvironment::SetUp()
{
    EnsureTestFolders();
}

void TestEnvironment::TearDown()
{
    // The environment variables still name the removed folders; TestRoot() is empty again.
    Root().reset();
}

}  // namespace lw::test
