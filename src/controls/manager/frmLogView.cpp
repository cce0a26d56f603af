/*
 * Builds the log window once, in the constructor, and refills its list on each call of Fill. Cell
 * texts come through TextOf, which reads a property path on the entry. The column order is kept in
 * two places, the title table in the constructor and the setText calls in Fill, and the two must
 * stay in step. The constructor sets starting widths from the titles, and Fill then widens columns
 * to suit the rows.
 */
#include "controls/manager/frmLogView.h"

#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/EzPropertyPath.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The text starts empty, so a path for which the lookup writes nothing gives an empty cell.
QString TextOf(TEzAggregableObject& entry, const QString& path)
{
    QString text;
    GetPropertyTextByPath(&entry, path, text);
    return text;
}

}  // namespace

TfrmLogView::TfrmLogView(QWidget* owner)
    : QDialog(owner, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                         Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmLogView"));
    setWindowTitle(QStringLiteral("Event log viewer"));
    resize(640, 450);
    // This must follow resize, as rect() supplies the window's size. On a 1920 by 1080 area at the
    // origin the centres are (959, 539) and (319, 224), which puts the window at (640, 315).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    lvLog = new QTreeWidget(this);
    lvLog->setObjectName(QStringLiteral("lvLog"));
    lvLog->setRootIsDecorated(false);
    lvLog->setItemsExpandable(false);
    lvLog->setUniformRowHeights(true);
    lvLog->setAllColumnsShowFocus(true);
    lvLog->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvLog->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvLog->header()->setSectionsClickable(false);
    lvLog->header()->setSectionsMovable(false);
    lvLog->header()->setStretchLastSection(false);
    // Grid lines between the cells, as a report-style list has them.
    lvLog->setStyleSheet(QStringLiteral("QTreeView::item { border-right: 1px solid palette(midlight);"
                                        " border-bottom: 1px solid palette(midlight); padding: 1px 2px; }"));
    const std::pair<const char*, int> columns[] = {
        {"Event Date and Time", 135}, {"Description", 220}, {"Employee", 75}, {"Machine Name", 90}, {"IP Address", 90}};
    QStringList titles;
    for (const auto& column : columns)
        titles << QString::fromLatin1(column.first);
    lvLog->setHeaderLabels(titles);
    // At least as wide as the title in this font.
    const QFontMetrics metrics(lvLog->header()->font());
    // The 16 pixels are room around the title: one 130 pixels wide makes the first column 146
    // instead of 135.
    for (int i = 0; i < int(std::size(columns)); ++i)
        lvLog->setColumnWidth(i, std::max(columns[i].second, metrics.horizontalAdvance(titles[i]) + 16));
    // The description takes what the other columns leave, so the list needs no
    // horizontal scrolling at the window's own size.
    lvLog->header()->setSectionResizeMode(1, QHeaderView::Stretch);

    pnlBtn = new QWidget(this);
    pnlBtn->setObjectName(QStringLiteral("pnlBtn"));
    lblCount = new QLabel(pnlBtn);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    btnClose = new QPushButton(QStringLiteral("Close"), pnlBtn);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    // Without this the dialog could take Close as its default button, and Enter pressed in the
    // list would close the window.
    btnClose->setAutoDefault(false);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout(pnlBtn);
    buttons->setContentsMargins(8, 6, 8, 8);
    buttons->addWidget(lblCount);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(lvLog);
    layout->addWidget(pnlBtn);
}

void TfrmLogView::Fill(TEzAggregableObjectCollection* entries, int count)
{
    lvLog->clear();
    // Bounded on both sides: a count of 7 with 10 entries lists the first 7, a count of 10 with 7
    // entries lists 7, and null entries list none.
    const int rows = entries ? std::min(count, entries->GetCount()) : 0;
    for (int i = 0; i < rows; ++i) {
        TEzAggregableObject* entry = entries->GetItem(i);
        // Giving the tree as parent appends the row and hands its ownership to the tree, so
        // clear() at the next Fill deletes it.
        auto* item = new QTreeWidgetItem(lvLog);
        item->setText(0, TextOf(*entry, QStringLiteral("EventDate")));
        item->setText(1, TextOf(*entry, QStringLiteral("EventType.Description")));
        item->setText(2, TextOf(*entry, QStringLiteral("Employee.Name")));
        item->setText(3, TextOf(*entry, QStringLiteral("MachineName")));
        item->setText(4, TextOf(*entry, QStringLiteral("IPAddress")));
    }
    // A column too narrow for its texts in this font widens instead of cutting them.
    const QFontMetrics metrics(lvLog->font());
    // Widths are only raised here, starting from the current width, so a column widened by one
    // Fill does not shrink at the next.
    for (int column = 0; column < lvLog->columnCount(); ++column)
        for (int row = 0; row < lvLog->topLevelItemCount(); ++row)
            lvLog->setColumnWidth(column, std::max(lvLog->columnWidth(column),
                                                   metrics.horizontalAdvance(lvLog->topLevelItem(row)->text(column)) + 16));
    lblCount->setText(QStringLiteral("Total entries: %1").arg(count));
    update();
}
