/*
 * Turns a typed text and a chosen column into search requests and the filter text for them. Once
 * Start runs the timer, Tick compares the clock with the time of the last text change and emits
 * FindRequested after a long enough pause. The button and Clear emit the same signal, and
 * BuildFilter gives the filter for the current input. FColumns runs parallel to the captions in
 * the combo box, so one index serves both.
 */
#include "controls/combos/LookupSearchBar.h"

#include "objmodel/lists/ObjectListColumn.h"
#include "platform/core/MonotonicClock.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>

QString LookupFilter(const QString& baseFilter, const QString& property, const QString& text)
{
    const QString base = baseFilter.isEmpty() ? QString() : QLatin1Char('(') + baseFilter + QLatin1Char(')');
    QString search;
    if (!property.isEmpty() && !text.isEmpty()) {
        QString pattern = QLatin1Char('%') + text + QLatin1Char('%');
        // Doubling the quotes keeps the text inside its literal: O'Brien looked up in NAME gives
        // NAME LIKE '%O''Brien%'.
        pattern.replace(QLatin1Char('\''), QLatin1String("''"));
        search = property + QLatin1String(" LIKE '") + pattern + QLatin1Char('\'');
    }
    if (!base.isEmpty() && !search.isEmpty())
        return base + QLatin1String(" AND ") + search;
    return base.isEmpty() ? search : base;
}

TLookupSearchBar::TLookupSearchBar(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto* lookFor = new QLabel(QStringLiteral("&Look For:"), this);
    edtSearch = new QLineEdit(this);
    edtSearch->setObjectName(QStringLiteral("edtSearch"));
    lookFor->setBuddy(edtSearch);
    auto* lookupBy = new QLabel(QStringLiteral("Lookup &By:"), this);
    cbSearchFields = new QComboBox(this);
    cbSearchFields->setObjectName(QStringLiteral("cbSearchFields"));
    cbSearchFields->setMinimumWidth(120);
    lookupBy->setBuddy(cbSearchFields);
    btnSearch = new QToolButton(this);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->setText(QStringLiteral("Find Now"));
    btnSearch->setAutoRaise(true);
    btnClear = new QToolButton(this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnClear->setText(QStringLiteral("Clear"));
    btnClear->setAutoRaise(true);
    layout->addWidget(lookFor);
    layout->addWidget(edtSearch, 1);
    layout->addWidget(lookupBy);
    layout->addWidget(cbSearchFields);
    layout->addWidget(btnSearch);
    layout->addWidget(btnClear);

    cbSerchRefresh = new QTimer(this);
    cbSerchRefresh->setObjectName(QStringLiteral("cbSerchRefresh"));
    cbSerchRefresh->setInterval(PauseMs);
    connect(cbSerchRefresh, &QTimer::timeout, this, &TLookupSearchBar::Tick);
    connect(edtSearch, &QLineEdit::textChanged, this, [this] { FLastKeyTick = lw::MonotonicMs(); });
    connect(btnSearch, &QToolButton::clicked, this, [this] { FindNow(true); });
    connect(btnClear, &QToolButton::clicked, this, [this] { Clear(); });
}

void TLookupSearchBar::SetColumns(const QStringList& captions, const QList<TObjectListColumn*>& columns)
{
    FColumns = columns;
    cbSearchFields->clear();
    cbSearchFields->addItems(captions);
    // Filling an empty combo box selects its first item, so the choice is taken back here.
    cbSearchFields->setCurrentIndex(-1);
}

TObjectListColumn* TLookupSearchBar::ChosenColumn() const
{
    const int index = cbSearchFields->currentIndex();
    // The upper bound covers a caption list longer than the column list.
    return index >= 0 && index < FColumns.size() ? FColumns.at(index) : nullptr;
}

QString TLookupSearchBar::SearchText() const
{
    return edtSearch->text();
}

bool TLookupSearchBar::ColumnListDropped() const
{
    return cbSearchFields->view() && cbSearchFields->view()->isVisible();
}

QString TLookupSearchBar::BuildFilter(const QString& baseFilter) const
{
    // While the list is open the column counts as not chosen, so the result is the base filter
    // alone even with text typed.
    const TObjectListColumn* column = ColumnListDropped() ? nullptr : ChosenColumn();
    return LookupFilter(baseFilter, column ? column->ObjectProperty() : QString(), SearchText());
}

void TLookupSearchBar::Clear()
{
    edtSearch->clear();
    cbSearchFields->setCurrentIndex(-1);
    // Goes out with pressed false, like a search from the timer, although a button may have
    // started it.
    FindNow();
}

void TLookupSearchBar::Tick()
{
    // The condition stays true after a pause, so the request is repeated on later beats until the
    // text changes or Stop is called.
    if (lw::MonotonicMs() - FLastKeyTick > PauseMs && !ColumnListDropped())
        FindNow();
}

void TLookupSearchBar::Start()
{
    cbSerchRefresh->start();
}

void TLookupSearchBar::Stop()
{
    cbSerchRefresh->stop();
}
