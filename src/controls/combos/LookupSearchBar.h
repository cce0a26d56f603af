#pragma once

#include <QList>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;
class TObjectListColumn;

// The search bar of the lookup windows: a text, the column to look in, "Find
// Now" and "Clear". Typing only notes the time; a 200 ms timer presses "Find
// Now" once the typing paused for more than 200 ms and the column list is
// closed. What a search does is the window's (FindRequested: pressed is true for
// the button, which may look further on from a row found).
class TLookupSearchBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int PauseMs = 200;

    explicit TLookupSearchBar(QWidget* parent = nullptr);

    // The columns to choose from (none chosen).
    void SetColumns(const QStringList& captions, const QList<TObjectListColumn*>& columns);
    // The chosen column, nil when none is chosen.
    TObjectListColumn* ChosenColumn() const;
    QString SearchText() const;
    bool ColumnListDropped() const;
    // The filter of a search: "(<baseFilter>)" when there is one, and "<property>
    // LIKE '%<text>%'" when a column is chosen, its list closed and text typed.
    QString BuildFilter(const QString& baseFilter) const;

    // Empties the text, unchooses the column and presses "Find Now".
    void Clear();
    void FindNow(bool pressed = false) { emit FindRequested(pressed); }
    // One beat of the timer.
    void Tick();
    void Start();
    void Stop();

    QLineEdit* edtSearch;
    QComboBox* cbSearchFields;
    QToolButton* btnSearch;
    QToolButton* btnClear;
    QTimer* cbSerchRefresh;

signals:
    void FindRequested(bool pressed);

private:
    QList<TObjectListColumn*> FColumns;
    qint64 FLastKeyTick = 0;
};

// "<property> LIKE '%<text>%'" joined to "(<baseFilter>)" by AND; either part alone
// when the other is empty. The text is quoted for the filter grammar.
QString LookupFilter(const QString& baseFilter, const QString& property, const QString& text);
