#pragma once

#include "news/VersionInfo.h"
#include "platform/core/DateTime.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QFontMetrics;
class QListWidget;
class QPushButton;

// The news window of the start: ends the program when the database was recorded by
// another version than this program's, and lists the news text messages that arrived
// since the user last read them (shown modally only when there are some).
class TfrmNotifications : public QDialog {
    Q_OBJECT
public:
    // Reads the last-read date ("Last Read Message", written as 1 January 2000 when missing).
    explicit TfrmNotifications(QWidget* parent = nullptr);
    ~TfrmNotifications() override;

    // CheckDatabaseVersion, then LoadNews.
    void StartUp();
    // Any difference from the program's version shows the warning and ends the program (code 1).
    void CheckDatabaseVersion();
    // Lists the text messages since the last-read date (every one with "Show all messages")
    // and moves the last-read date to the newest message fetched. Raises what
    // "upd_get_messages" raises; a row whose message cannot be read is logged and skipped.
    void LoadNews();
    // The database's recorded version ("Settings\Version"; an empty or missing value reads 0).
    TVersionInfo GetDatabaseVersion() const;
    static TVersionInfo GetProgramVersion();

    // The detail text of each listed line, in list order.
    const QStringList& DetailTexts() const { return FDetailTexts; }
    lw::TDateTime LastReadDate() const { return FLastReadDate; }

    static inline const QString VersionMessage =
        QStringLiteral("The DB has newer version than Accounting. It should be updated now.");

    QListWidget* lbNews;
    QPushButton* Button1;
    QCheckBox* chShowAll;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chShowAllClick();
    void lbNewsDblClick();

    QStringList FDetailTexts;
    lw::TDateTime FLastReadDate = 0;
};

// The line cut to fit width pixels in metrics: unchanged when it fits, else " . . ."
// with as many of its characters before it as fit (none when even the suffix is too wide).
QString FitNewsLine(const QString& line, const QFontMetrics& metrics, int width);
