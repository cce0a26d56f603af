/*
 * Fills a combo box from a collection of business objects and keeps one record per item beside the
 * list's texts, with the object, level and colour. SetCollection runs ReloadItems, which loads,
 * filters, aggregates and sorts the collection and may build a tree iterator; FillItems then makes
 * the tab-separated texts and measures the columns. Texts and records share the item index, so
 * drawing and selection use one number for both. The records hold plain pointers into the
 * collection and the iterator and are cleared before either is replaced or reloaded.
 */
#include "controls/combos/EZCustomComboBoxEx.h"

#include "objmodel/collections/EZRecordStore.h"

#include "controls/combos/ComboItemPainter.h"
#include "controls/grids/TextWidthMeter.h"
#include "controls/combos/fEZLookup.h"
#include "objmodel/collections/EZRecordStore.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/collections/EzObjectAggregator.h"
#include "objmodel/core/EzPropertyPath.h"
#include "objmodel/collections/EzTreeContainer.h"
#include "objmodel/collections/EzTreeIterator.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/app/ModalRunner.h"
#include "platform/ui/widgets/TemplateColor.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QStyle>
#include <QStringListModel>
#include <QVarLengthArray>

namespace {

// Adjacent tabs get a blank between them; missing columns are added as blanks.
QString ExtraItemText(QString text, int columns)
{
    // One pass is not enough for three tabs in a row: the first leaves a blank between the first
    // two only, and the second pass splits the remaining pair.
    while (text.contains(QLatin1String("\t\t")))
        text.replace(QLatin1String("\t\t"), QLatin1String("\t \t"));
    // For three columns, "A" gets two blank columns and "A\tB" gets one.
    for (int present = int(text.count(QLatin1Char('\t'))) + 1; present < columns; ++present)
        text += QLatin1String("\t ");
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

// The object a display path's last name is read from (nil: a link on the way is empty).
TEzAggregableObject* PathOwner(TEzAggregableObject* object, const QStringList& names)
{
    // Stops one name short of the end: "Person.Name" follows Person only, and a path of one name
    // gives the object itself.
    for (int i = 0; object && i + 1 < names.size(); ++i)
        object = object->GetPropertyByName(names.at(i))->GetAsObject();
    return object;
}

// Compares all names but the last, so "Person.Number" and "Person.Name" match, and so do two paths
// of one name each.
bool SameOwnerPath(const QStringList& a, const QStringList& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i + 1 < a.size(); ++i)
        if (a.at(i) != b.at(i))
            return false;
    return true;
}

// A column's text as the list shows it: on one line, without tabs, a blank for none.
QString LineText(QString text)
{
    // Tabs separate the columns of an item, so one inside a value would push the later columns out
    // of place.
    text.remove(QLatin1Char('\t'));
    const qsizetype lineEnd = text.indexOf(QLatin1String("\r\n"));
    if (lineEnd >= 0)
        text.truncate(lineEnd);
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

// A column's text: the property's display text on one line, without tabs. The
// path comes split (names), with the object its last name is read from.
QString ColumnText(TEzAggregableObject* object, TEzAggregableObject* owner, const QString& path,
                   const QStringList& names)
{
    QString text;
    if (owner) {
        // Values raw, so a multi-line text is cut at its first line end.
        if (const Variant* field = owner->PeekFieldValue(names.last())) {
            text = TEzPropertyValue::ValueText(*field);
        } else {
            // Without a peeked value the property itself is asked; if it is not a plain value, the
            // text comes from the full path, starting again at the item's object.
            TEzPropertyValue* value = owner->GetPropertyByName(names.last());
            if (value->Kind() == TEzPropertyValue::TKind::Value)
                text = value->GetAsString();
            else
                GetPropertyTextByPath(object, path, text);
        }
    }
    return LineText(text);
}

}  // namespace

TEZCustomComboBoxEx::TEZCustomComboBoxEx(QWidget* parent)
    : lw::ui::FlatComboBox(parent), FExtraColor(lw::ui::clWindowText)
{
    // A plain list of texts: thousands of items are set in one go.
    FItemTexts = new QStringListModel(this);
    setModel(FItemTexts);
    // Both functions read the box's members when they are called, so the delegate needs no update
    // after a refill.
    setItemDelegate(new lw::controls::TComboItemDelegate(
        this, [this](QPainter& painter, int index, const QRect& rect, bool selected) { DrawItem(painter, index, rect, selected); },
        [this]() { return QSize(FColumnsWidth, ItemHeight()); }));
    // Qt sends activated for the user's picks only, not for setCurrentIndex; changes made in code
    // report through SelectionChanged instead.
    connect(this, &QComboBox::activated, this, &TEZCustomComboBoxEx::UserPicked);
}

TEZCustomComboBoxEx::~TEZCustomComboBoxEx()
{
    // The records point into the collection and the iterator: they go first.
    ClearItemRecords();
    FIterator.reset();
}

// Switches the box to another collection, or to none, and refills it. Passing the same collection
// again keeps its ownership but still reloads the items.
void TEZCustomComboBoxEx::SetCollection(TEzAggregableObjectCollection* collection)
{
    if (collection != FCollection) {
        ClearItemRecords();
        clear();
        FIterator.reset();
        // Frees a collection taken over earlier, unless it is the very one being set.
        if (FOwnedCollection.get() != collection)
            FOwnedCollection.reset();
    }
    FCollection = collection;
    // With DestroyCollection set, the box takes the collection over and deletes it when another
    // one replaces it. The flag counts at the time of this call, so it has to be set before the
    // collection.
    if (collection && FSettings.DestroyCollection() && FOwnedCollection.get() != collection)
        FOwnedCollection.reset(collection);
    ReloadItems(true);
    MoveToSelectableItem();
}

// Rebuilds the list from the current collection. With full false the objects at hand are listed
// again; with full true they are loaded anew first, if the conditions for a re-read hold.
void TEZCustomComboBoxEx::ReloadItems(bool full)
{
    // FillItems still lists the extra items when there is no collection.
    if (!FCollection) {
        FillItems();
        return;
    }
    // A detail collection and one its maker put together are never re-read: Load
    // would free what the master and other boxes hold, or give every row of the class.
    const bool reread = full && FSettings.FullDataRefresh() && !FCollection->Owner() && FCollection->Reloadable();
    const auto aggregatePaths = [this](TEzObjectAggregator& aggregator) {
        for (const QString& path : FSettings.AggregationPaths())
            if (!path.trimmed().isEmpty())
                aggregator.Aggregate(path.trimmed(), false);
    };
    const bool descending = FSettings.SortDirection() == TEZCollectionSettings::sd_DESCENDING;
    if (FSettings.ShowAsTree()) {
        ClearItemRecords();
        FIterator.reset();
        FCollection->ClearFilter();
        if (reread)
            FCollection->Load();
        // Only objects without a parent stay at the top; the iterator reaches the others through
        // the child link. The parentheses keep the caller's filter one term beside the added
        // condition. With Filtered on, the parent condition applies whatever FilterRoot says.
        if (FSettings.Filtered())
            FCollection->SetFilter(FSettings.TreeSelfRefLink() + QStringLiteral(" IS Nothing AND ( ") +
                                   FSettings.FilterStr() + QLatin1Char(')'));
        else if (FSettings.FilterRoot())
            FCollection->SetFilter(FSettings.TreeSelfRefLink() + QStringLiteral(" IS Nothing"));
        {
            TEzObjectAggregator aggregator(FCollection, FCollection->Provider());
            aggregatePaths(aggregator);
            aggregator.Aggregate(FSettings.TreeChildLink(), true);
        }
        if (FSettings.Sorted())
            FCollection->Sort(FSettings.SortProperty(), descending);
        // Built last, so that it walks the collection as filtered, aggregated and sorted.
        FIterator = std::make_unique<TEzTreeIterator>(FCollection, FSettings.TreeChildLink());
        FIterator->Build();
    } else {
        ClearItemRecords();
        FIterator.reset();
        FCollection->ClearFilter();
        if (reread)
            FCollection->Load();
        if (!FSettings.AggregationPaths().isEmpty()) {
            TEzObjectAggregator aggregator(FCollection, FCollection->Provider());
            aggregatePaths(aggregator);
        }
        if (FSettings.Filtered())
            FCollection->SetFilter(FSettings.FilterStr());
        if (FSettings.Sorted()) {
            // The order before sorting, for the fill to read the objects in (UnsortedItemTexts).
            std::vector<TEzAggregableObject*> unsorted;
            unsorted.reserve(size_t(FCollection->GetCount()));
            for (int i = 0; i < FCollection->GetCount(); ++i)
                unsorted.push_back(FCollection->GetItem(i));
            FCollection->Sort(FSettings.SortProperty(), descending);
            FUnsortedItems = &unsorted;
            // The pointer leads to a local vector, so it must be cleared on every way out, also
            // when FillItems throws.
            const auto forget = qScopeGuard([this] { FUnsortedItems = nullptr; });
            FillItems();
            return;
        }
    }
    FillItems();
}

void TEZCustomComboBoxEx::ClearItemRecords()
{
    FItemRecords.clear();
}

int TEZCustomComboBoxEx::ExtraCount() const
{
    return int(FExtraItems.size());
}

lw::controls::TTextWidthMeter& TEZCustomComboBoxEx::Meter() const
{
    // A meter measures one font, so it is replaced at the first use after the box's font changed.
    if (!FMeter || FMeter->Font() != font())
        FMeter = std::make_unique<lw::controls::TTextWidthMeter>(font());
    return *FMeter;
}

int TEZCustomComboBoxEx::TextWidth(const QString& text) const
{
    return Meter().Width(text);
}

// Makes an item's text: the columns joined by tabs, or the object's representation when no display
// properties are set. Each column first tries to peek at the stored value and goes through the
// property objects only when that gives nothing. paths must hold the split display properties in
// the same order.
QString TEZCustomComboBoxEx::ObjectItemText(TEzAggregableObject* object, const QList<QStringList>& paths) const
{
    const QStringList& properties = FSettings.DisplayProperties();
    if (properties.isEmpty())
        return GetRepresentation(object);
    QVarLengthArray<QString, 4> columns;
    // Starts with the number of tabs, two for three columns, so that the joined text is reserved
    // in one go.
    qsizetype length = properties.size() - 1;
    TEzAggregableObject* owner = nullptr;
    const QStringList* ownerPath = nullptr;
    TEzAggregableObject::TLinkedRecord linked;
    const QStringList* linkedPath = nullptr;
    for (int j = 0; j < properties.size(); ++j) {
        // A value of a linked record is read without making its object; columns of one
        // link ("Person.Number", "Person.Name") find its record once.
        const QStringList& path = paths.at(j);
        const Variant* value = nullptr;
        // Only paths of exactly two names look for a linked record; shorter and longer ones go
        // through PeekPathValue.
        if (path.size() == 2) {
            // Just the last link is remembered: "Person.Number", "Person.Name" look Person up
            // once, but a column of another link between them makes it twice.
            if (!linkedPath || !SameOwnerPath(*linkedPath, path)) {
                linked = object->LinkedRecord(path.first());
                linkedPath = &path;
            }
            // A link without a record leaves the value null, and the column falls through to the
            // slower way below.
            value = linked.Store ? linked.Store->Peek(linked.Record, path.last()) : nullptr;
        } else {
            value = object->PeekPathValue(path);
        }
        if (value) {
            columns.append(LineText(TEzPropertyValue::ValueText(*value)));
        } else {
            // Columns of one linked object ("Person.Number", "Person.Name") reach it once.
            if (!ownerPath || !SameOwnerPath(*ownerPath, paths.at(j))) {
                owner = PathOwner(object, paths.at(j));
                ownerPath = &paths.at(j);
            }
            columns.append(ColumnText(object, owner, properties.at(j), paths.at(j)));
        }
        length += columns.back().size();
    }
    QString text;
    text.reserve(length);
    for (qsizetype j = 0; j < columns.size(); ++j) {
        if (j > 0)
            text += QLatin1Char('\t');
        text += columns.at(j);
    }
    return text;
}

// The texts of a collection just sorted, read in the order its objects had before,
// which is about the order they lie in memory: read in sorted order, thousands of
// objects miss the cache at every step. An object whose text fails is left out:
// read again where it is listed, its error shows there, after the items before it.
QHash<TEzAggregableObject*, QString> TEZCustomComboBoxEx::UnsortedItemTexts(const QList<QStringList>& paths) const
{
    QHash<TEzAggregableObject*, QString> texts;
    // Without a sort just done, or when the counts differ, the result is empty and FillItems makes
    // each text as it lists the object.
    if (!FUnsortedItems || FUnsortedItems->size() != size_t(FCollection->GetCount()))
        return texts;
    texts.reserve(qsizetype(FUnsortedItems->size()));
    // The first failure ends the loop. The texts made so far are kept, and FillItems makes the
    // missing ones itself.
    try {
        for (TEzAggregableObject* object : *FUnsortedItems)
            texts.insert(object, ObjectItemText(object, paths));
    } catch (const std::exception&) {
    }
    return texts;
}

quint32 TEZCustomComboBoxEx::ObjectItemColor(TEzAggregableObject* object) const
{
    if (!FSettings.ColorProperty().isEmpty()) {
        QString key;
        GetPropertyTextByPath(object, FSettings.ColorProperty(), key);
        // The first key that matches wins, whatever its case; with no match the item gets the
        // window text colour.
        for (const auto& [text, color] : FColorMap)
            if (text.compare(key, Qt::CaseInsensitive) == 0)
                return color;
    }
    return lw::ui::clWindowText;
}

// Rebuilds texts, records and column widths together: the extra items first, then the tree nodes
// or the objects of the flat collection. The list ends with nothing selected.
void TEZCustomComboBoxEx::FillItems()
{
    ClearItemRecords();
    clear();
    // One zero width per display property, since MeasureItemText only ever raises them. Without
    // display properties the list is empty and nothing is measured by column.
    FColumnWidths.fill(0, FSettings.DisplayProperties().size());
    // Marks the width as not measured; MaxTextWidth works it out when asked.
    FMaxTextWidth = -1;
    QStringList texts;
    const int objects = !FCollection ? 0 : FIterator ? FIterator->GetCount() : FCollection->GetCount();
    const qsizetype expected = FExtraItems.size() + objects;
    texts.reserve(expected);
    FItemRecords.reserve(size_t(expected));
    // Every built item is added, also when building the next one fails.
    const auto add = [&](const QString& text, const TEZItemEx& record) {
        texts << text;
        FItemRecords.push_back(record);
    };
    // Puts the collected texts into the list in one step. The box's signals are blocked so that
    // listeners do not hear of selection changes made by the refill; the model's own signals still
    // reach the box.
    const auto commit = [&] {
        blockSignals(true);
        FItemTexts->setStringList(texts);
        setCurrentIndex(-1);
        blockSignals(false);
        for (qsizetype i = 0; i < texts.size(); ++i)
            MeasureItemText(texts.at(i), FItemRecords[size_t(i)].Level);
    };
    // The paths are split once here, not again for each object.
    QList<QStringList> paths;
    for (const QString& path : FSettings.DisplayProperties())
        paths << path.split(QLatin1Char('.'));
    try {
        const int columns = int(FSettings.DisplayProperties().size());
        for (int i = 0; i < FExtraItems.size(); ++i) {
            TEZItemEx record;
            // An extra item without a colour of its own takes the common one.
            record.Color = i < FExtraColors.size() ? FExtraColors.at(i) : FExtraColor;
            add(ExtraItemText(FExtraItems.at(i), columns), record);
        }
        if (FCollection && FIterator) {
            for (int i = 0; i < FIterator->GetCount(); ++i) {
                TEzTreeContainer* node = FIterator->GetItem(i);
                // A node of level 1 becomes level 0 and is drawn without indent.
                TEZItemEx record{node->Level() - 1, 0, node->Object(), node};
                // An overriding root text replaces only the text of the first node; its record
                // still leads to the node's object.
                const QString text = i == 0 && FSettings.OverrideRoot() ? FSettings.ExtraRoot()
                                                                       : ObjectItemText(node->Object(), paths);
                record.Color = ObjectItemColor(node->Object());
                add(text, record);
            }
        } else if (FCollection) {
            const QHash<TEzAggregableObject*, QString> prepared = UnsortedItemTexts(paths);
            for (int i = 0; i < FCollection->GetCount(); ++i) {
                TEzAggregableObject* object = FCollection->GetItem(i);
                TEZItemEx record{0, ObjectItemColor(object), object, nullptr};
                const auto found = prepared.constFind(object);
                // An object without a prepared text is read here, where an error stops the fill
                // after the items before it.
                add(found != prepared.constEnd() ? *found : ObjectItemText(object, paths), record);
            }
        }
    } catch (const std::exception& e) {
        // Shows the items built before the failure, then reports the error.
        commit();
        lw::ui::MessageBox::Show(QStringLiteral("Error"), QStringLiteral("Error occured:\r\n") + lw::ExceptionMessage(e),
                                 lw::mtError, lw::mbOK, std::nullopt, this);
        return;
    }
    commit();
    FColumnsWidth = 0;
    for (int width : FColumnWidths)
        FColumnsWidth += width;
    // Without display properties there are no columns to add up, so the widest text sets the
    // width.
    if (FColumnWidths.isEmpty())
        FColumnsWidth = MaxTextWidth();
    UpdateDropDownWidth();
}

int TEZCustomComboBoxEx::MaxTextWidth() const
{
    // Measured once after a fill and then kept. Tabs are taken out first, as the delimiter's width
    // is added separately.
    if (FMaxTextWidth < 0) {
        FMaxTextWidth = 0;
        for (const QString& text : FItemTexts->stringList())
            FMaxTextWidth = std::max(FMaxTextWidth, TextWidth(QString(text).remove(QLatin1Char('\t'))));
    }
    return FMaxTextWidth;
}

void TEZCustomComboBoxEx::MeasureColumns(int index)
{
    // A negative index means the last item; in an empty list it stays at -1 and the next check
    // returns.
    if (index < 0)
        index = count() - 1;
    if (index < 0 || index >= count())
        return;
    MeasureItemText(itemText(index), size_t(index) < FItemRecords.size() ? FItemRecords[size_t(index)].Level : 0);
}

// Widens the columns where this item needs more room; no column gets narrower. In a flat list a 50
// pixel text needs 62 pixels in the first column (50 + 2 + 10) and 64 in a later one (50 + 2 +
// 12).
void TEZCustomComboBoxEx::MeasureItemText(QStringView text, int level)
{
    // In a tree the indent and picture count for each column: level 2 with a shift of 8 and a
    // picture 16 wide adds 16 + 16 + 2 = 34 pixels.
    const int extra = FSettings.ShowAsTree() ? TreeImage().width() + level * FSettings.TreeLevelShift() + 2 : 2;
    lw::controls::TTextWidthMeter& meter = Meter();
    qsizetype start = 0;
    for (int i = 0; i < FColumnWidths.size(); ++i) {
        // Column i's text; a column past the last tab has none.
        QStringView part;
        // Equality is allowed because a text ending in a tab has an empty last column. For "A\tB"
        // and three columns, start is 4 at the third, past the length of 3, and the part stays
        // empty.
        if (start <= text.size()) {
            qsizetype end = text.indexOf(QLatin1Char('\t'), start);
            if (end < 0)
                end = text.size();
            part = text.sliced(start, end - start);
            start = end + 1;
        }
        const int w = meter.Width(part) + extra;
        const int c = i == 0 ? w + 10 : w + 12;
        if (FColumnWidths[i] < c)
            FColumnWidths[i] = c;
    }
}

void TEZCustomComboBoxEx::UpdateDropDownWidth()
{
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // With three display properties, a delimiter 8 wide, a widest text of 200 and a scroll bar of
    // 17, the list is 8 * 2 + 200 + 17 + 6 = 239 pixels wide.
    if (FDisplayMethod == dmDelimiter)
        FDropDownWidth = TextWidth(FDelimiter) * (int(FSettings.DisplayProperties().size()) - 1) + MaxTextWidth() +
                         scrollBar + 6;
    else
        FDropDownWidth = FColumnsWidth + scrollBar;
    // A minimum on the view lets the open list be wider than the box itself.
    view()->setMinimumWidth(FDropDownWidth);
}

void TEZCustomComboBoxEx::SetDisplayMethod(TDisplayMode mode)
{
    FDisplayMethod = mode;
    if (count() > 0)
        UpdateDropDownWidth();
    update();
}

void TEZCustomComboBoxEx::showPopup()
{
    UpdateDropDownWidth();
    FlatComboBox::showPopup();
}

// Remembers the index that a read-only box returns to and tells the listeners. Code that moves the
// selection with setCurrentIndex has to call this itself.
void TEZCustomComboBoxEx::SelectionChanged()
{
    FLastIndex = currentIndex();
    emit Changed();
}

TEzAggregableObject* TEZCustomComboBoxEx::GetSelectedObject() const
{
    const int index = currentIndex();
    // Covers both no selection (-1) and an index beyond the records.
    return index >= 0 && size_t(index) < FItemRecords.size() ? FItemRecords[size_t(index)].Item : nullptr;
}

// Selects the first item of the object; null clears the selection. An object that is not listed
// changes nothing, and Changed is sent only when the index moves.
void TEZCustomComboBoxEx::SelectObject(TEzAggregableObject* object)
{
    int found = -1;
    if (object) {
        for (size_t i = 0; i < FItemRecords.size() && found < 0; ++i)
            if (FItemRecords[i].Item == object)
                found = int(i);
        if (found < 0)
            return;
    }
    if (found == currentIndex())
        return;
    setCurrentIndex(found);
    SelectionChanged();
}

// Decides whether an item may be chosen when groups may not. A group is an item followed by a
// deeper one: with levels 0, 1, 1, 0 only the first is refused. The last item and an index out of
// range are accepted.
bool TEZCustomComboBoxEx::CanSelectItem(int index) const
{
    if (FSettings.CanSelectGroup() || index >= int(FItemRecords.size()) - 1 || index < 0)
        return true;
    return FItemRecords[size_t(index)].Level >= FItemRecords[size_t(index) + 1].Level;
}

void TEZCustomComboBoxEx::MoveToSelectableItem()
{
    const int selected = currentIndex();
    if (selected < 0)
        return;
    int index = selected;
    // Ends at the last item at the latest, because CanSelectItem accepts that one.
    while (!CanSelectItem(index))
        ++index;
    if (index != selected)
        setCurrentIndex(index);
}

void TEZCustomComboBoxEx::UserPicked(int index)
{
    // In a read-only box the user can open the list, but the pick is undone. Changed is sent in
    // both cases.
    if (FReadOnly)
        setCurrentIndex(FLastIndex);
    else
        FLastIndex = index;
    MoveToSelectableItem();
    emit Changed();
}

bool TEZCustomComboBoxEx::ShowLookup()
{
    // A form set for this box takes the place of the standard lookup and runs even without a
    // collection.
    if (FLookupForm)
        return lw::ui::ModalRunner::Exec(*FLookupForm) == QDialog::Accepted;
    // Without objects there is nothing to look up.
    if (!FCollection)
        return false;
    TfrmEZLookup lookup(this);
    return lw::ui::ModalRunner::Exec(lookup) == QDialog::Accepted;
}

void TEZCustomComboBoxEx::keyPressEvent(QKeyEvent* event)
{
    // F3 is used up here and does not reach the box's own key handling.
    if (event->key() == Qt::Key_F3) {
        ShowLookup();
        event->accept();
        return;
    }
    FlatComboBox::keyPressEvent(event);
}

const QPixmap& TEZCustomComboBoxEx::TreeImage()
{
    // Loaded at the first call and not at program start, since a QPixmap needs the running GUI
    // application.
    static const QPixmap image(QStringLiteral(":/ledgerwick/controls/DEFICON"));
    return image;
}

int TEZCustomComboBoxEx::ItemHeight() const
{
    // The picture's height counts in flat lists too: a font 15 high and a picture 16 high give
    // max(19, 18) = 19.
    return std::max(fontMetrics().height() + 4, TreeImage().height() + 2);
}

QColor TEZCustomComboBoxEx::ItemTextColor(int index, bool selected) const
{
    // The checks go by rank: a disabled box or a group that cannot be chosen is grey even when
    // highlighted, and the highlight goes before the item's own colour.
    if (!isEnabled() || !CanSelectItem(index))
        return palette().color(QPalette::Disabled, QPalette::Text);
    if (selected)
        return palette().color(QPalette::HighlightedText);
    if (FUseCustomColors && index >= 0 && size_t(index) < FItemRecords.size())
        return lw::ui::TemplateColor(FItemRecords[size_t(index)].Color, palette());
    return palette().color(QPalette::Text);
}

QVector<int> TEZCustomComboBoxEx::ColumnTextLefts(int index, int left) const
{
    const bool tree = FSettings.ShowAsTree();
    const bool objectItem = index >= 0 && size_t(index) < FItemRecords.size() && FItemRecords[size_t(index)].Item;
    const int level = objectItem ? FItemRecords[size_t(index)].Level : 0;
    // At level 2 with a shift of 8 and a picture 16 wide the first text starts at 34. An item
    // without an object starts at 18, in line with level 0, although no picture is drawn for it.
    const int firstOffset = tree ? (objectItem ? level * FSettings.TreeLevelShift() : 0) + TreeImage().width() + 2 : 2;
    return lw::controls::ColumnLefts(int(itemText(index).count(QLatin1Char('\t'))) + 1, left, firstOffset, FColumnWidths);
}

QString TEZCustomComboBoxEx::DelimitedText(int index) const
{
    QString text = index >= 0 && index < count() ? itemText(index) : QString();
    // An item of blanks only gives an empty text, not a row of bare delimiters.
    if (QString(text).remove(QLatin1Char('\t')).trimmed().isEmpty())
        return QString();
    if (FSettings.ShowAsTree()) {
        // Leading blanks are cut in tree display only.
        qsizetype blanks = 0;
        while (blanks < text.size() && text.at(blanks) == QLatin1Char(' '))
            ++blanks;
        text.remove(0, blanks);
    }
    // With ", " as the delimiter, "12\tSmith" becomes "12, Smith".
    return text.replace(QLatin1Char('\t'), FDelimiter);
}

void TEZCustomComboBoxEx::DrawItem(QPainter& painter, int index, const QRect& rect, bool selected) const
{
    // A draw handler replaces the whole drawing, the background included.
    if (FOnDrawItem) {
        FOnDrawItem(painter, index, rect, selected);
        return;
    }
    painter.save();
    painter.fillRect(rect, palette().color(selected ? QPalette::Highlight : QPalette::Base));
    painter.setPen(ItemTextColor(index, selected));
    painter.setFont(font());
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    // The delimited form is one line of text, without columns, picture or indent.
    if (FDisplayMethod == dmDelimiter) {
        painter.drawText(rect.adjusted(2, 0, 0, 0), flags, DelimitedText(index));
        painter.restore();
        return;
    }
    const bool tree = FSettings.ShowAsTree();
    // A negative index becomes a huge size_t and fails this test as well.
    const bool objectItem = size_t(index) < FItemRecords.size() && FItemRecords[size_t(index)].Item;
    const int level = objectItem ? FItemRecords[size_t(index)].Level : 0;
    const auto lines = FDisplayMethod == dmNonborderedColumns ? lw::controls::TColumnLines::None
                       : FDisplayMethod == dmCells            ? lw::controls::TColumnLines::Cells
                                                              : lw::controls::TColumnLines::Separators;
    // The text colour is passed along because drawing the lines changes the pen. The picture is
    // drawn after the first column's text and ends where that text starts, as both use the same
    // indent.
    lw::controls::DrawItemColumns(painter, *this, rect, itemText(index).split(QLatin1Char('\t')),
                                  ColumnTextLefts(index, rect.left()), FColumnWidths, lines, painter.pen().color(),
                                  [&](int column) {
                                      if (column == 0 && tree && objectItem)
                                          painter.drawPixmap(rect.left() + 2 + level * FSettings.TreeLevelShift(), rect.top(),
                                                             TreeImage());
                                  });
    painter.restore();
}

void TEZCustomComboBoxEx::paintEvent(QPaintEvent*)
{
    // The edit part shows the selected item in the delimited form.
    QStyleOptionComboBox option;
    initStyleOption(&option);
    lw::controls::PaintComboFace(*this, option, DelimitedText(currentIndex()));
}

// Selects the item whose object has this value in the search property; without a search property
// it does nothing. An empty value clears the selection, and a value found nowhere leaves it as it
// was.
void SetComboValue(TEZCustomComboBoxEx* combo, const Variant& value)
{
    const QString& path = combo->EZCollectionSettings().SearchProperty();
    if (path.isEmpty())
        return;
    const int before = combo->currentIndex();
    if (value.IsEmptyOrNull() || value.ToString().isEmpty()) {
        combo->setCurrentIndex(-1);
    } else {
        // The extra items come first and have no object to compare, so the search starts after
        // them.
        for (int i = int(combo->ExtraItems().size()); i < combo->ItemRecordCount(); ++i) {
            TEzAggregableObject* object = combo->GetItemRecord(i).Item;
            TEzPropertyValue* key = object ? GetPropertyByPath(object, path) : nullptr;
            if (key && key->GetValue().Equals(value)) {
                combo->setCurrentIndex(i);
                break;
            }
        }
    }
    // Setting the value that is already selected sends no Changed.
    if (combo->currentIndex() != before)
        combo->SelectionChanged();
    // A match on a group that may not be chosen ends with no selection.
    if (combo->currentIndex() >= 0 && !combo->CanSelectItem(combo->currentIndex()))
        combo->setCurrentIndex(-1);
}

// The counterpart of SetComboValue: the selected object's search property, or Null when there is
// no search property, no selected object or no such property on it.
Variant GetComboValue(const TEZCustomComboBoxEx* combo)
{
    const QString& path = combo->EZCollectionSettings().SearchProperty();
    TEzAggregableObject* object = combo->GetSelectedObject();
    if (path.isEmpty() || !object)
        return Variant::Null();
    TEzPropertyValue* key = GetPropertyByPath(object, path);
    return key ? key->GetValue() : Variant::Null();
}
