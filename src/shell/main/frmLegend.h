#pragma once

#include "platform/db/RecordSet.h"

#include <QColor>
#include <QWidget>

class QGroupBox;
class QLabel;
class QTabWidget;

// A legend row's square, filled with the row's colour (white until one is given).
class TLegendSquare : public QWidget {
    Q_OBJECT
public:
    explicit TLegendSquare(QWidget* parent);
    QColor Color() const { return FColor; }
    void SetColor(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor FColor = Qt::white;
};

// The colour legend: what the colours of the lists and registers mean for account
// types, person kinds and the adjustment and reconciliation states. A tool window on
// top of the others that frees itself when closed, keeping its placement.
class TfrmLegend : public QWidget {
    Q_OBJECT
public:
    // Restores the placement and builds the rows; an error while building goes to the
    // exception handler and leaves the rows built before it.
    explicit TfrmLegend(QWidget* parent);
    ~TfrmLegend() override;

    // The rows of one group: the caption table's entries first to last, the n-th at
    // top 18 + 17 * n; nothing when last is below first.
    void AddStatusRows(QGroupBox* group, int first, int last);

    QTabWidget* pcLegend;
    QWidget* tsAccountTypes;
    QWidget* tsMisc;
    QGroupBox* gbPersonTypes;
    QGroupBox* gbCustomersHistory;
    QGroupBox* gbVPCHPayments;
    QGroupBox* gbVPCHCharges;
    QGroupBox* gbVendorsHistory;
    QGroupBox* gbCPCHPayments;
    QGroupBox* gbCPCHCharges;
    QGroupBox* gbCPCHConsolidated;

private:
    void BuildRows();
    // A square at left 9 and a label at left 26 on the same top.
    void AddRow(QWidget* parent, int top, const QColor& color, const QString& caption);

    lw::db::RecordSetPtr FAccountTypes;
};
