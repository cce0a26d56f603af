#pragma once

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <vector>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;
namespace lw::help {
class HelpViewer;
struct SitemapEntry;
}  // namespace lw::help

// The help window: the help file's table of contents beside the chosen topic.
class TfrmHelp : public QWidget {
    Q_OBJECT
public:
    // Raises an lw::Exception naming the file when it cannot be read.
    explicit TfrmHelp(const QString& helpFile, QWidget* parent = nullptr);

    QTreeWidget* Contents() const { return FContents; }
    lw::help::HelpViewer* Topic() const { return FTopic; }
    // Shows the topic of a table-of-contents item.
    void ShowItem(QTreeWidgetItem* item);

private:
    void AddEntries(QTreeWidgetItem* parent, const std::vector<lw::help::SitemapEntry>& entries);

    QString FHelpFile;
    QTreeWidget* FContents;
    lw::help::HelpViewer* FTopic;
};

// The application's help handler: 9 opens the help window of the program folder's
// Help/Accounting.chm (closing the ones opened before), 13 stores the pop-up position,
// 8 shows a topic of the file's "popup.txt" there. A help file that cannot be read
// gives one warning naming it.
class THelpHook {
public:
    // The program folder's help file.
    static QString HelpFile();
    // Installs Handle as the application's help handler; the help windows and the
    // pop-up belong to the owner (the main window) and close with it.
    static void Install(QWidget* owner);
    static bool Handle(int command, const QVariant& data);

    // The help windows open now, and the pop-up (nullptr when none is shown).
    static std::vector<TfrmHelp*> HelpWindows();
    static QLabel* Popup();
    // The text of ".topic <number>" in a popup.txt; empty when it has none.
    static QString PopupText(const QByteArray& popupFile, int topic);
    // Closes the help windows and the pop-up.
    static void CloseAll();

private:
    static void OpenHelpWindow();
    static void ShowPopup(int topic);
};
