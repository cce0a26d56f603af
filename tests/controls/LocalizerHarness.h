#pragma once

#include "ControlsFixture.h"   // the QString printer
#include "controls/localizer/LocalizerManager.h"
#include "support/core/TempProgramDir.h"

#include <QPair>
#include <QVector>
#include <QWidget>
#include <memory>

class QMenuBar;

namespace lw::ui {
class ActionManager;
class ActionBarItem;
}

using DictionaryRecords = QVector<QPair<QString, QString>>;

// The dictionary of most localizer tests, language "Deutsch".
extern const DictionaryRecords GermanRecords;

// A dictionary file's content (line feeds in texts are written as CR LF).
QByteArray DictionaryXml(const QString& language, const DictionaryRecords& records);
// A manager that has read the program folder's "Languages/", set up as the main window
// sets up its own (default language "English", the program's localizers).
std::unique_ptr<TEzLocalizerManager> LoadLocalizerManager();

// A program folder for dictionary files and a manager over its "Languages/", set up as
// the main window sets up its own (default language "English", the program's localizers).
class LocalizerHarness {
public:
    // A dictionary file below "Languages/".
    void WriteDictionary(const QString& fileName, const QString& language, const DictionaryRecords& records) const;
    void WriteFile(const QString& fileName, const QByteArray& content) const;
    // A new manager that has read the folder.
    TEzLocalizerManager& Load();
    TEzLocalizerManager& Manager() { return *FManager; }
    QString LanguagesPath() const { return FDir.FilePath(QStringLiteral("Languages")); }

private:
    lw::test::TempProgramDir FDir;
    std::unique_ptr<TEzLocalizerManager> FManager;
};

// A window of the program's own, with an action manager over a menu bar:
// "&View" holding "&Refresh" and "Lan&guage".
class TfrmLocalizerHost : public QWidget {
    Q_OBJECT
public:
    explicit TfrmLocalizerHost(QWidget* parent = nullptr);

    lw::ui::ActionManager* Actions() const { return FActions; }
    QMenuBar* MenuBar() const { return FMenuBar; }
    lw::ui::ActionBarItem* ViewItem() const { return FViewItem; }
    lw::ui::ActionBarItem* LanguageItem() const { return FLanguageItem; }

private:
    lw::ui::ActionManager* FActions;
    QMenuBar* FMenuBar;
    lw::ui::ActionBarItem* FViewItem;
    lw::ui::ActionBarItem* FLanguageItem;
};
