/*
 * Shows the rows of a record set in a combo box and keeps the key of the chosen row in FID.
 * FillItems turns each record into one tab-separated text and, at the same index, a key and a
 * colour value; an optional extra row comes first and shifts the records by one. SetID goes from a
 * key to its row, and Change from the row back to FID and on to the listeners. Painting splits or
 * joins the stored texts, so a new display mode needs no refill. A new data source only empties
 * the box, which stays empty until RefreshItems runs.
 */
#include "controls/combos/CBUniversal.h"

#include "controls/combos/ComboItemPainter.h"
#include "controls/combos/fCBUniversalLookup.h"
#include "objmodel/collections/EzArrayDataset.h"
#include "platform/db/MemTable.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/app/ModalRunner.h"
#include "platform/ui/widgets/TemplateColor.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QPainter>
#include <QStringListModel>
#include <QStyle>

namespace {

// A column's text: trailing blanks removed, cut at its first line end, a blank when empty.
QString ColumnText(QString text)
{
    // The cut comes before the trimming, so that blanks in front of the line end go too: "Smith
    // \r\nLtd" becomes "Smith".
    const qsizetype lineEnd = text.indexOf(QLatin1String("\r\n"));
    if (lineEnd >= 0)
        text.truncate(lineEnd);
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text.isEmpty() ? QStringLiteral(" ") : text;
}

// Unassigned and Null are values of their own here: a change from nothing to 0 is a change.
bool SameValue(const Variant& a, const Variant& b)
{
    if (a.IsUnassigned() || b.IsUnassigned())
        return a.IsUnassigned() && b.IsUnassigned();
    return a.Equals(b);
}

}  // namespace

TCBBaseUniversal::TCBBaseUniversal(QWidget* parent)
    : lw::ui::FlatComboBox(parent), FExtraItemColor(lw::ui::clWindowText)
{
    FItemTexts = new QStringListModel(this);
    setModel(FItemTexts);
    // Both callbacks read the box's fields when they are called, so rows follow a refill or a new
    // font without a new delegate.
    setItemDelegate(new lw::controls::TComboItemDelegate(
        this, [this](QPainter& painter, int index, const QRect& rect, bool selected) { DrawItem(painter, index, rect, selected); },
        [this]() { return QSize(FColumnsWidth, ItemHeight()); }));
    // The user's pick (mouse, Enter, arrow keys on the closed box).
    connect(this, &QComboBox::activated, this, [this]() { Change(); });
    // Typing in the open list searches by the box's rules, not the view's.
    view()->installEventFilter(this);
}

TCBBaseUniversal::~TCBBaseUniversal() = default;

void TCBBaseUniversal::SetDataSource(lw::db::RecordSet* dataSet)
{
    if (dataSet == FDataSource)
        return;
    FDataSource = dataSet;
    // The box's signals are blocked so that emptying the list does not report a change of row. FID
    // is left alone, and the next RefreshItems tries to select it again.
    blockSignals(true);
    FItemTexts->setStringList({});
    blockSignals(false);
    FKeys.clear();
    FColorKeys.clear();
    FExtraRows = 0;
}

void TCBBaseUniversal::SetDisplayFields(const QStringList& fields)
{
    // The order counts: the same fields in another sequence are a change and rebuild the texts. A
    // list without rows only stores the fields for the next fill.
    if (fields.join(QLatin1Char('\n')) == FDisplayFields.join(QLatin1Char('\n')))
        return;
    FDisplayFields = fields;
    FColumnWidths.fill(0, fields.size());
    if (count() > 0)
        RefreshItems();
}

void TCBBaseUniversal::SetSearchField(const QString& field)
{
    if (field == FSearchField)
        return;
    FSearchField = field;
    if (count() > 0)
        RefreshItems();
}

void TCBBaseUniversal::SetDisplayMethod(TDisplayMode mode)
{
    if (mode == FDisplayMethod)
        return;
    // The stored texts hold tabs whatever the mode, so only the width and the painting depend on
    // it.
    FDisplayMethod = mode;
    if (count() > 0)
        UpdateDropDownWidth();
    update();
}

void TCBBaseUniversal::SetDelimeter(const QString& delimeter)
{
    if (delimeter == FDelimeter)
        return;
    FDelimeter = delimeter;
    if (count() > 0)
        UpdateDropDownWidth();
    update();
}

void TCBBaseUniversal::SetColorField(const QString& field)
{
    FColorField = field;
    if (count() > 0)
        RefreshItems();
}

void TCBBaseUniversal::SetColorValues(const QList<QPair<QString, quint32>>& values)
{
    FColorValues = values;
    if (count() > 0)
        RefreshItems();
}

QStringList TCBBaseUniversal::Colors() const
{
    QStringList colors;
    // Written as signed numbers: 0xFF000008 gives "-16777208", which Loaded turns back into the
    // same 32 bits.
    for (const auto& value : FColorValues)
        colors << QString::number(qint32(value.second));
    return colors;
}

void TCBBaseUniversal::SetColors(const QStringList& colors)
{
    // The colours are held back until Loaded, since the values they belong to may not be set yet.
    // Outside loading the call does nothing.
    if (FLoading)
        FLoadedColors = colors;
}

void TCBBaseUniversal::Loaded()
{
    FLoading = false;
    // Colours pair with values by position, so a list of another length is dropped whole. Parsing
    // as 64 bits accepts both the signed and the unsigned form of a colour.
    if (FLoadedColors.size() == FColorValues.size())
        for (int i = 0; i < FColorValues.size(); ++i)
            FColorValues[i].second = quint32(FLoadedColors[i].trimmed().toLongLong());
    FLoadedColors.clear();
}

void TCBBaseUniversal::SetExtraItem(const QStringList& columns)
{
    FExtraItem = columns;
    if (count() > 0)
        RefreshItems();
}

int TCBBaseUniversal::TextWidth(const QString& text) const
{
    return fontMetrics().horizontalAdvance(text);
}

// Widths only grow here, so FillItems sets them to zero before the first row. Texts of 30 and 50
// pixels give columns of 30 + 2 + 10 = 42 and 50 + 4 + 10 = 64. FMaxTextWidth leaves out the tabs,
// because UpdateDropDownWidth adds the delimiters.
void TCBBaseUniversal::MeasureColumns(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('\t'));
    for (int j = 0; j < FColumnWidths.size() && j < parts.size(); ++j)
        FColumnWidths[j] = std::max(FColumnWidths[j], TextWidth(parts[j]) + (j == 0 ? 2 : 4) + 10);
    FMaxTextWidth = std::max(FMaxTextWidth, TextWidth(QString(text).remove(QLatin1Char('\t'))));
}

void TCBBaseUniversal::FillItems()
{
    FKeys.clear();
    FColorKeys.clear();
    FExtraRows = 0;
    FColumnWidths.fill(0, FDisplayFields.size());
    FMaxTextWidth = 0;
    QStringList texts;
    // Shared by the ways out: no data source, success and failure, where the rows read so far are
    // shown. It leaves no row selected and calls no Change, so FID survives for RefreshItems to
    // select again.
    const auto commit = [&] {
        blockSignals(true);
        FItemTexts->setStringList(texts);
        setCurrentIndex(-1);
        blockSignals(false);
    };
    if (!FDataSource) {
        commit();
        return;
    }
    lw::db::RecordSet& data = *FDataSource;
    auto* array = dynamic_cast<TCustomEzArrayDataset*>(FDataSource);
    // Only an array data set can be found closed here; it is then opened for the fill and closed
    // after it. Other record sets are taken as open.
    const bool wasOpen = !array || array->Active();
    try {
        // The layer's record sets show the rows by the first column; tables keep their order.
        if (!dynamic_cast<lw::db::MemTable*>(FDataSource) && !FDisplayFields.isEmpty())
            data.SetSort(FDisplayFields.first() + QStringLiteral(" ASC"));
        if (wasOpen)
            data.First();
        else
            array->Open();
        // The fields are looked up once, after opening, and give the values of the current record,
        // so they are read anew after each Next().
        QVector<lw::db::Field*> columns;
        for (const QString& name : FDisplayFields)
            columns << &data.FieldByName(name);
        lw::db::Field* key = FSearchField.isEmpty() ? nullptr : &data.FieldByName(FSearchField);
        lw::db::Field* color = FColorField.isEmpty() ? nullptr : &data.FieldByName(FColorField);
        lw::db::Field* personType = FPersonTypeField.isEmpty() ? nullptr : &data.FieldByName(FPersonTypeField);
        const int rows = data.RecordCount();
        // Columns missing from the extra item become blanks: "All" with three display fields is
        // stored as "All", tab, blank, tab, blank. Its key and colour entries are never filled in.
        if (!FExtraItem.isEmpty()) {
            FExtraRows = 1;
            QStringList parts;
            for (int j = 0; j < FDisplayFields.size(); ++j)
                parts << ColumnText(FExtraItem.value(j));
            const QString text = parts.join(QLatin1Char('\t'));
            MeasureColumns(text);
            texts << text;
        }
        // Both arrays match the list row by row, extra row included: with 5 records and an extra
        // row they have 6 entries, and record 0 is at index 1.
        FKeys.resize(size_t(FExtraRows + rows));
        FColorKeys.resize(FExtraRows + rows);
        for (int r = 0; r < rows; ++r) {
            QStringList parts;
            for (lw::db::Field* field : columns)
                parts << ColumnText(field->AsString());
            const QString text = parts.join(QLatin1Char('\t'));
            MeasureColumns(text);
            const size_t index = size_t(FExtraRows + r);
            if (color)
                FColorKeys[int(index)] = color->Value();
            if (key)
                FKeys[index].Key = key->Value();
            if (personType)
                FKeys[index].PersonType = personType->Value();
            texts << text;
            data.Next();
        }
        commit();
        FColumnsWidth = 0;
        for (int width : FColumnWidths)
            FColumnsWidth += width;
        UpdateDropDownWidth();
        if (!wasOpen)
            array->Close();
    } catch (const std::exception& e) {
        commit();
        lw::ui::MessageBox::Show(QStringLiteral("Error"), QStringLiteral("Error occured:\r\n") + lw::ExceptionMessage(e),
                                 lw::mtError, lw::mbOK, std::nullopt, this);
    }
}

void TCBBaseUniversal::UpdateDropDownWidth()
{
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // With three fields, a delimiter 10 wide, a longest text of 200 and a scroll bar of 16, the
    // width is 2 * 10 + 200 + 16 + 6 = 242. In the column modes, columns of 42 and 64 give 106 +
    // 16 = 122.
    if (FDisplayMethod == dmDelimeter)
        FDropDownWidth = TextWidth(FDelimeter) * (int(FDisplayFields.size()) - 1) + FMaxTextWidth + scrollBar + 6;
    else
        FDropDownWidth = FColumnsWidth + scrollBar;
    view()->setMinimumWidth(FDropDownWidth);
}

void TCBBaseUniversal::RefreshItems()
{
    if (FUseRegistry && FFirstRefresh) {
        // Cleared before the call, because ApplySavedOrder can come back here through
        // SetDisplayFields.
        FFirstRefresh = false;
        ApplySavedOrder(FSavedOrder);
    }
    FillItems();
    // The row is found again by key, as its index may have moved. If the key is gone, SetID ends
    // in Change with no row selected and FID becomes empty.
    if (!FID.IsUnassigned())
        SetID(FID);
    else if (FExtraRows > 0)
        SelectIndex(0);
}

void TCBBaseUniversal::ReapplySavedOrder()
{
    QStringList order;
    if (GetSavedOrder(order))
        ApplySavedOrder(order);
}

void TCBBaseUniversal::ApplySavedOrder(const QStringList& order)
{
    try {
        if (order.size() != FDisplayFields.size())
            return;
        // The same fields, each once, in another order.
        QStringList left = FDisplayFields;
        // Each match is struck off, so a repeated field finds no partner and the order is refused.
        // For Name and City, "city, NAME" is accepted and "Name, Name" is not. A refused order
        // leaves the fields as they are.
        for (const QString& field : order) {
            const auto it = std::find_if(left.begin(), left.end(),
                                         [&](const QString& f) { return f.compare(field, Qt::CaseInsensitive) == 0; });
            if (it == left.end())
                return;
            left.erase(it);
        }
        SetDisplayFields(order);
    } catch (const std::exception& e) {
        lw::ui::MessageBox::Show(QStringLiteral("Error"), lw::ExceptionMessage(e), lw::mtError, lw::mbOK, std::nullopt, this);
    }
}

void TCBBaseUniversal::SetID(const Variant& value)
{
    FID = value;
    if (!DroppedDown())
        FSavedID = value;
    if (value.IsUnassigned()) {
        // Gives 0, the extra row, when there is one, and otherwise -1, which clears the selection.
        SelectIndex(FExtraRows - 1);
        return;
    }
    // The search starts behind the extra row, which has no key to match. With a person type field
    // set, the key alone is not enough: the row must also agree with FLookupPersonType.
    for (size_t i = size_t(FExtraRows); i < FKeys.size(); ++i) {
        const TSource& source = FKeys[i];
        if (source.Key.IsUnassigned() || !source.Key.Equals(value))
            continue;
        if (!FPersonTypeField.isEmpty() && !SamePersonType(source.PersonType.ToString(), FLookupPersonType))
            continue;
        SelectIndex(int(i));
        return;
    }
    // Without a match the selected row stays, and Change sets FID back to that row's key, or to
    // nothing when no row is selected. During loading FID keeps the value instead, so that a later
    // RefreshItems can select it.
    if (!FLoading)
        Change();
}

Variant TCBBaseUniversal::SelectIndex(int i)
{
    // An index past the end is ignored, but -1 passes and clears the selection. Change is called
    // by hand because setCurrentIndex does not emit activated.
    if (i < count()) {
        setCurrentIndex(i);
        Change();
    }
    return FID;
}

// Compares first letters without regard to case and counts P as O, so "person" matches "O" but not
// "E". An empty type matches nothing, not even another empty one.
bool TCBBaseUniversal::SamePersonType(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const auto letter = [](const QString& s) {
        const QChar c = s.at(0).toUpper();
        return c == QLatin1Char('P') ? QChar(QLatin1Char('O')) : c;
    };
    return letter(a) == letter(b);
}

void TCBBaseUniversal::FireSmartChange()
{
    if (!FOnSmartChange)
        return;
    // Noted before the handler runs, so that a CloseUp reached from inside it does not report the
    // same value again.
    FNotifiedID = FID;
    FOnSmartChange(this);
}

void TCBBaseUniversal::Change()
{
    const int index = currentIndex();
    FID = index >= 0 && size_t(index) < FKeys.size() ? FKeys[size_t(index)].Key : Variant();
    // While the list is open only Changed goes out, and CloseUp reports the outcome. Passing from
    // key 5 over 7 to 9 emits Changed twice but calls the handler once, with 9; ending on 5 again,
    // if that was last reported, does not call it.
    if (!DroppedDown())
        FireSmartChange();
    emit Changed();
}

void TCBBaseUniversal::CloseUp()
{
    if (!SameValue(FID, FNotifiedID))
        FireSmartChange();
}

void TCBBaseUniversal::showPopup()
{
    UpdateDropDownWidth();
    FlatComboBox::showPopup();
    // Ahead of the list's own filters, which close it on Escape.
    view()->installEventFilter(this);
}

void TCBBaseUniversal::hidePopup()
{
    // Read before the base class closes the list. Qt may call this on a closed box too, and then
    // CloseUp must not run.
    const bool wasDropped = DroppedDown();
    FlatComboBox::hidePopup();
    if (wasDropped)
        CloseUp();
}

// True means the key is used up; false lets the caller pass it on. Tab closes the list and Enter
// drops the typed text, yet both return false so that their usual effect follows.
bool TCBBaseUniversal::TypedKey(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
        // Only shortens the search text; the selected row stays until the next character starts a
        // search.
        FIncrementalText.chop(1);
        Change();
        return true;
    case Qt::Key_Tab:
        if (DroppedDown())
            hidePopup();
        return false;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        FIncrementalText.clear();
        return false;
    case Qt::Key_Escape:
        // The first Escape drops the typed text and is used up; with no text left, the next one
        // goes on and can close the list.
        if (FIncrementalText.isEmpty())
            return false;
        FIncrementalText.clear();
        return true;
    default:
        break;
    }
    const QString typed = event->text();
    if (typed.isEmpty() || !typed.at(0).isPrint() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    // Opened before the search, so the smart change waits for CloseUp instead of firing at each
    // letter.
    if (!DroppedDown())
        showPopup();
    FIncrementalText += typed;
    // The whole collected text is matched against the start of the row, so "s" then "m" looks for
    // "sm" and the first hit wins. Without a hit the row stays, but the character is kept in the
    // search text.
    for (int i = 0; i < count(); ++i) {
        if (itemText(i).startsWith(FIncrementalText, Qt::CaseInsensitive)) {
            setCurrentIndex(i);
            view()->setCurrentIndex(model()->index(i, 0));
            Change();
            break;
        }
    }
    return true;
}

void TCBBaseUniversal::keyPressEvent(QKeyEvent* event)
{
    if (FAutoComplete && TypedKey(event)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F3) {
        event->accept();   // the lookup opens when the key is released
        return;
    }
    FlatComboBox::keyPressEvent(event);
}

void TCBBaseUniversal::keyReleaseEvent(QKeyEvent* event)
{
    // A key held down also sends repeated releases; only the real one opens the lookup.
    if (event->key() == Qt::Key_F3 && !event->isAutoRepeat()) {
        event->accept();
        ShowLookup();
        return;
    }
    FlatComboBox::keyReleaseEvent(event);
}

bool TCBBaseUniversal::eventFilter(QObject* watched, QEvent* event)
{
    // The list closes on Escape before the key arrives; typed text takes it first.
    if (watched == view() && event->type() == QEvent::ShortcutOverride && FAutoComplete &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && !FIncrementalText.isEmpty()) {
        // Accepting makes Qt deliver Escape as a normal key press, which then reaches TypedKey
        // below and clears the text.
        event->accept();
        return true;
    }
    if (watched == view() && event->type() == QEvent::KeyPress && FAutoComplete) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (TypedKey(key) && !enter)
            return true;
    }
    return FlatComboBox::eventFilter(watched, event);
}

void TCBBaseUniversal::ShowLookup()
{
    // Without a data set there is nothing to look up.
    if (!FDataSource)
        return;
    TfrmCBUniversalLookup lookup(this);
    TLookupKeysSettings settings;
    settings.KeyField = FSearchField;
    settings.DisplayFields = FDisplayFields;
    settings.PersonType = FLookupPersonType;
    lookup.Setup(settings, nullptr, FID, FDataSource);
    if (lw::ui::ModalRunner::Exec(lookup) != QDialog::Accepted)
        return;
    // Set before SetID, which compares the rows with this person type.
    FLookupPersonType = lookup.SelectedPersonType();
    SetID(lookup.SelectedKey());
    // Once reordered in this window the order is kept for saving, even when a later
    // lookup leaves it as it is.
    if (lookup.OrderChanged()) {
        FOrderChanged = true;
        // Comes after SetID because the refill selects by FID, which must already hold the new
        // key.
        SetDisplayFields(lookup.GetFieldOrder());
    }
}

int TCBBaseUniversal::ItemHeight() const
{
    return fontMetrics().height() + 4;
}

// The first rule that applies wins: disabled, selected, extra row, then the first colour value
// equal to the row's colour key without regard to case. The extra row has its own colour only when
// a colour field is set.
QColor TCBBaseUniversal::ItemTextColor(int index, bool selected) const
{
    if (!isEnabled())
        return palette().color(QPalette::Disabled, QPalette::Text);
    if (selected)
        return palette().color(QPalette::HighlightedText);
    if (!FColorField.isEmpty() && index >= 0) {
        if (index < FExtraRows)
            return lw::ui::TemplateColor(FExtraItemColor, palette());
        const QString key = FColorKeys.value(index).ToString();
        for (const auto& [text, color] : FColorValues)
            if (text.compare(key, Qt::CaseInsensitive) == 0)
                return lw::ui::TemplateColor(color, palette());
    }
    return palette().color(QPalette::Text);
}

QVector<int> TCBBaseUniversal::ColumnTextLefts(int index, int left) const
{
    return lw::controls::ColumnLefts(int(itemText(index).count(QLatin1Char('\t'))) + 1, left, 2, FColumnWidths);
}

// With the delimiter ", " the row "Smith", tab, "London" reads "Smith, London". No selection gives
// an empty text.
QString TCBBaseUniversal::EditText(int index) const
{
    if (index < 0 || index >= count())
        return QString();
    const QString text = itemText(index);
    if (index < FExtraRows)
        return text.section(QLatin1Char('\t'), 0, 0);
    return QString(text).replace(QLatin1Char('\t'), FDelimeter);
}

void TCBBaseUniversal::DrawItem(QPainter& painter, int index, const QRect& rect, bool selected) const
{
    painter.save();
    painter.fillRect(rect, palette().color(selected ? QPalette::Highlight : QPalette::Base));
    const QColor textColor = ItemTextColor(index, selected);
    painter.setPen(textColor);
    painter.setFont(font());
    if (FDisplayMethod == dmDelimeter) {
        painter.drawText(rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         QString(itemText(index)).replace(QLatin1Char('\t'), FDelimeter));
    } else {
        // Modes other than these two, and the delimited one handled above, are drawn with
        // separators.
        const auto lines = FDisplayMethod == dmNonborderedColumns ? lw::controls::TColumnLines::None
                           : FDisplayMethod == dmCells            ? lw::controls::TColumnLines::Cells
                                                                  : lw::controls::TColumnLines::Separators;
        lw::controls::DrawItemColumns(painter, *this, rect, itemText(index).split(QLatin1Char('\t')),
                                      ColumnTextLefts(index, rect.left()), FColumnWidths, lines, textColor);
    }
    painter.restore();
}

void TCBBaseUniversal::paintEvent(QPaintEvent*)
{
    // The edit part shows the delimited form (the extra row: its first column).
    QStyleOptionComboBox option;
    // The option supplies the state and the frame, while the text comes from EditText, so the
    // stored tabs do not reach the face.
    initStyleOption(&option);
    lw::controls::PaintComboFace(*this, option, EditText(currentIndex()));
}
