#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;
class QWidget;
class TEzAggregableObjectCollection;

// "Event log viewer": the edit history of one object, a row per log entry with
// its date, event, employee, machine and address.
class TfrmLogView : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLogView(QWidget* owner = nullptr);

    // Lists the first count entries (those the object had when it was attached)
    // and shows their number.
    void Fill(TEzAggregableObjectCollection* entries, int count);

    QTreeWidget* lvLog;
    QWidget* pnlBtn;
    QLabel* lblCount;
    QPushButton* btnClose;
};
