/*
 * Checks how a program states its version and finds the folder of its data files, and that the
 * test run keeps to temporary folders. The program folder is state shared by the whole process:
 * SetProgramDir replaces it and answers the earlier setting, so whoever changes it has to put that
 * back. Tests that need real files make them below a temporary root.
 */
#include "platform/core/ProgramInfo.h"
#include "support/core/TempProgramDir.h"
#include "support/core/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ProgramInfo, VersionIsFourNumbersFromTheBuild)
{
    const lw::Version v = lw::ProgramVersion();
    EXPECT_EQ(lw::ProgramVersionText(),
              QStringLiteral("%1.%2.%3.%4").arg(v.Major).arg(v.Minor).arg(v.Release).arg(v.Build));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(lw::ProgramVersionText()).hasMatch());
    EXPECT_GT(v, (lw::Version{0, 0, 0, 0}));
    // Comparison runs from Major down to Build, so a higher Release outweighs a lower Build.
    EXPECT_LT((lw::Version{1, 0, 0, 1}), (lw::Version{1, 0, 1, 0}));
}

TEST(ProgramInfo, ProgramDirIsTheSetFolderElseTheExecutablesWithoutTrailingSlash)
{
    struct Case {
        QString Set;
        QString Expected;
    };
    // The folder is cleaned when set: doubled slashes and ".." are resolved and the last slash
    // goes, except for "/" itself, which would otherwise be empty.
    const Case cases[] = {
        {QString(), QCoreApplication::applicationDirPath()},
        {QStringLiteral("/opt/ledgerwick/"), QStringLiteral("/opt/ledgerwick")},
        {QStringLiteral("/opt/ledgerwick"), QStringLiteral("/opt/ledgerwick")},
        {QStringLiteral("/opt//ledgerwick/data/../"), QStringLiteral("/opt/ledgerwick")},
        {QStringLiteral("/"), QStringLiteral("/")},
    };
    for (const Case& c : cases) {
        const QString previous = lw::SetProgramDir(c.Set);
        EXPECT_EQ(lw::ProgramDir(), c.Expected) << c.Set.toStdString();
        // Restores the earlier folder and checks the answer as well. That is the cleaned path, or
        // an empty string when no folder was set, even though ProgramDir() then fell back to the
        // executable's folder.
        EXPECT_EQ(lw::SetProgramDir(previous), c.Set.isEmpty() ? QString() : c.Expected);
    }
    EXPECT_FALSE(QCoreApplication::applicationDirPath().endsWith('/'));
}

TEST(ProgramInfo, AnInstalledProgramFindsItsDataInTheShareFolderWhenNoneLiesBesideIt)
{
    struct Case {
        const char* Name;
        bool BesideProgram;
        bool InShareFolder;
        const char* Expected;   // below the installation's root
    };
    const Case cases[] = {
        {"build tree", true, false, "bin"},
        {"both: the programs' own folder wins", true, true, "bin"},
        {"installed", false, true, "share/ledgerwick"},
        {"no data anywhere", false, false, "bin"},
    };
    for (const Case& c : cases) {
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QString bin = root.filePath(QStringLiteral("bin"));
        const QString share = root.filePath(QStringLiteral("share/ledgerwick"));
        for (const auto& [dir, has] : {std::pair{bin, c.BesideProgram}, std::pair{share, c.InShareFolder}}) {
            // Both folders exist in every case, so only the data file in them can decide.
            ASSERT_TRUE(QDir().mkpath(dir));
            if (has) {
                // An empty file is enough, since its presence counts and not its content.
                QFile file(dir + QStringLiteral("/ListDefinition.xml"));
                ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            }
        }
        // With no data in either place the answer is the program's own folder, the same as when
        // the data lies there.
        EXPECT_EQ(lw::ProgramDirBeside(bin), root.filePath(QString::fromLatin1(c.Expected))) << c.Name;
    }
}

TEST(ProgramInfo, TemporaryProgramFolderIsCurrentWhileItLives)
{
    const QString before = lw::ProgramDir();
    QString path;
    {
        lw::test::TempProgramDir dir;
        // Copied out because dir is gone by the time the test checks that the folder was deleted.
        path = dir.Path();
        EXPECT_EQ(lw::ProgramDir(), QDir::cleanPath(path));
        dir.WriteFile(QStringLiteral("NavigatorFiles/Main.xml"), "<root/>");
        // Opened through ProgramDir(), not through dir, to prove that program code would find the
        // file there.
        QFile file(lw::ProgramDir() + QStringLiteral("/NavigatorFiles/Main.xml"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("<root/>"));
    }
    EXPECT_EQ(lw::ProgramDir(), before);
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(TestEnvironment, ConfigurationDataAndRuntimeFoldersAreTemporaryAndPrivate)
{
    const QString root = lw::test::TestRoot();
    ASSERT_FALSE(root.isEmpty());
    for (const char* name : {"LEDGERWICK_CONFIG_DIR", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"}) {
        const QString dir = qEnvironmentVariable(name);
        // The added slash keeps a neighbouring folder whose name merely begins with the root's
        // from passing.
        EXPECT_TRUE(dir.startsWith(root + '/')) << name << "=" << dir.toStdString();
        EXPECT_TRUE(QFileInfo(dir).isDir()) << name;
    }
    const QFile::Permissions runtime = QFile::permissions(qEnvironmentVariable("XDG_RUNTIME_DIR"));
    EXPECT_EQ(runtime & (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The mask 0x0077 covers the read, write and execute bits of group and others.
    EXPECT_EQ(runtime & 0x0077, 0) << "only the owner may use the runtime folder";
}
