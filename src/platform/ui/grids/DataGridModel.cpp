/*
 * Presents a record set to Qt's views and writes edited cells back when the set is an in-memory
 * table. Attach registers a change listener, and TableChanged turns its calls into a model reset
 * or a repaint signal. A read goes from data through FieldIndex to Value, which picks the pending
 * or the stored value, and text then goes through DisplayText. A write goes through setData, which
 * converts the input, lets MoveTo settle the row and then sets the field. FTable is null for other
 * record sets, and flags and setData refuse edits on that ground.
 */
#include "platform/ui/grids/DataGridModel.h"

#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/core/Format.h"
#include "platform/db/MemTable.h"

#include <QBrush>
#include <QLocale>

namespace lw::ui {

using lw::db::DataSetState;
using lw::db::FieldType;

namespace {

// A record set that is no in-memory table is always browsed.
DataSetState StateOf(const lw::db::MemTable* table)
{
    return table ? table->State() : DataSetState::Browse;
}

}  // namespace

DataGridModel::DataGridModel(QObject* parent) : QAbstractTableModel(parent) {}

DataGridModel::~DataGridModel()
{
    // The listener holds a pointer to this model, so it must not outlast it. The data set has to
    // be alive here unless it was detached before.
    if (FDataSet)
        FDataSet->RemoveChangeListener(FListener);
}

void DataGridModel::SetTable(lw::db::MemTable* table)
{
    Attach(table, table);
}

void DataGridModel::SetDataSet(lw::db::RecordSet* dataSet)
{
    // The cast gives null for a set that is no in-memory table, which makes the model read-only.
    Attach(dataSet, dynamic_cast<lw::db::MemTable*>(dataSet));
}

void DataGridModel::Attach(lw::db::RecordSet* dataSet, lw::db::MemTable* table)
{
    beginResetModel();
    if (FDataSet)
        FDataSet->RemoveChangeListener(FListener);
    FDataSet = dataSet;
    FTable = table;
    FListener = dataSet ? dataSet->AddChangeListener([this]() { TableChanged(); }) : 0;
    // With the count at 0 inside the reset, views do not apply the old set's rows to the new one.
    // TableChanged then compares against 0: 5 records cause a second reset that brings them in, an
    // empty set causes none.
    FRows = 0;
    endResetModel();
    TableChanged();
}

void DataGridModel::SetColumns(const QVector<DataGridColumn>& columns)
{
    beginResetModel();
    FColumns = columns;
    endResetModel();
}

int DataGridModel::FieldIndex(int column) const
{
    if (!FDataSet || column < 0 || column >= FColumns.size())
        return -1;
    // The field is looked up by name on each call, so columns and data set may be given in either
    // order.
    const lw::db::Field* field = FDataSet->FindField(FColumns[column].FieldName);
    return field ? field->Index() : -1;
}

void DataGridModel::TableChanged()
{
    // A row being inserted counts as one more: 4 records in Insert make 5 rows. Once posted there
    // are 5 records in Browse, still 5 rows, so a repaint is enough. A reset would cost the view
    // its selection and current cell, and is kept for a changed count.
    const int rows = FDataSet ? FDataSet->RecordCount() + (StateOf(FTable) == DataSetState::Insert ? 1 : 0) : 0;
    if (rows != FRows) {
        beginResetModel();
        FRows = rows;
        endResetModel();
    } else if (rows > 0 && !FColumns.isEmpty()) {
        emit dataChanged(index(0, 0), index(rows - 1, int(FColumns.size()) - 1));
    }
}

int DataGridModel::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent answers 0.
    return parent.isValid() ? 0 : FRows;
}

int DataGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(FColumns.size());
}

const Variant& DataGridModel::Value(int row, int field) const
{
    const DataSetState state = StateOf(FTable);
    // Record numbers start at 1 and rows at 0, so editing record 3 makes row 2 the pending one; an
    // insert is pending on the row after the last record. The pending row reads the field buffer,
    // the others their stored value. Callers must have checked the data set, the row and the field
    // index, as nothing is checked here.
    const bool pending = (state == DataSetState::Insert && row == FDataSet->RecordCount()) ||
                         (state == DataSetState::Edit && row == FDataSet->RecNo() - 1);
    return pending ? FDataSet->Fields(field).Value() : FDataSet->VisibleValue(row, field);
}

QString DataGridModel::DisplayText(int column, const Variant& value) const
{
    const DataGridColumn& c = FColumns[column];
    if (c.ColumnKind == DataGridColumn::Kind::Lookup) {
        // The first item with an equal key wins. An empty value or a key not in the list shows as
        // blank.
        for (const auto& item : c.LookupItems)
            if (!value.IsEmptyOrNull() && item.first.Equals(value))
                return item.second;
        return {};
    }
    if (value.IsEmptyOrNull())
        return {};
    switch (value.Type()) {
    case VarType::Currency:
        return value.ToCurrency().ToFixed(2);
    case VarType::Date:
        return FormatMDY(value.ToDate());
    default:
        return value.ToString();
    }
}

void DataGridModel::SetFontColors(const QString& field, const QHash<QString, QColor>& colors)
{
    FColorField = field;
    FFontColors = colors;
}

QVariant DataGridModel::data(const QModelIndex& index, int role) const
{
    // An index kept from before the rows shrank gets no data instead of reading past the last
    // record.
    if (!index.isValid() || !FDataSet || index.row() >= FRows)
        return {};
    const int field = FieldIndex(index.column());
    const DataGridColumn& column = FColumns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        // A check-box cell has no text; its state is answered under CheckStateRole.
        if (field < 0 || column.ColumnKind == DataGridColumn::Kind::CheckBox)
            return {};
        return DisplayText(index.column(), Value(index.row(), field));
    case Qt::EditRole:
        if (field < 0)
            return {};
        if (column.ColumnKind == DataGridColumn::Kind::Lookup)
            return DisplayText(index.column(), Value(index.row(), field));
        {
            const Variant& value = Value(index.row(), field);
            // In the locale's decimal point and without groups: "1.234" would read as a
            // thousand where the point groups digits.
            if (value.Type() == VarType::Currency)
                return value.ToCurrency().ToString().replace(QLatin1Char('.'), QLocale().decimalPoint());
            return DisplayText(index.column(), value);
        }
    case LookupIndexRole: {
        if (field < 0)
            return -1;
        const Variant& value = Value(index.row(), field);
        // The position in LookupItems is also the drop-down's position, as the delegate adds the
        // items in this order.
        for (int i = 0; i < column.LookupItems.size(); ++i)
            if (!value.IsEmptyOrNull() && column.LookupItems[i].first.Equals(value))
                return i;
        return -1;
    }
    case Qt::CheckStateRole:
        if (field < 0 || column.ColumnKind != DataGridColumn::Kind::CheckBox)
            return {};
        {
            const Variant& value = Value(index.row(), field);
            // An empty or null value shows as unchecked.
            return !value.IsEmptyOrNull() && value.ToBool() ? Qt::Checked : Qt::Unchecked;
        }
    case Qt::BackgroundRole:
        return column.Color.isValid() ? QBrush(column.Color) : QVariant();
    case Qt::ForegroundRole: {
        if (FFontColors.isEmpty())
            return {};
        // The colour field need not be one of the columns. Its value decides for the whole row:
        // with "Late" mapped to red, all cells of a row holding "Late" there are red.
        const lw::db::Field* colorField = FDataSet->FindField(FColorField);
        if (!colorField)
            return {};
        const auto found = FFontColors.constFind(Value(index.row(), colorField->Index()).ToString());
        return found != FFontColors.constEnd() ? QBrush(*found) : QVariant();
    }
    case Qt::TextAlignmentRole:
        if (field >= 0) {
            // Numbers are aligned right by the type of the field, not by the kind of column; other
            // cells keep the view's default.
            const FieldType type = FDataSet->FieldDefs()[field].Type;
            if (type == FieldType::Currency || type == FieldType::Decimal || type == FieldType::Double || type == FieldType::Integer ||
                type == FieldType::SmallInt || type == FieldType::BigInt)
                return int(Qt::AlignRight | Qt::AlignVCenter);
        }
        return {};
    default:
        return {};
    }
}

void DataGridModel::MoveTo(int row)
{
    if (!FDataSet || row < 0)
        return;
    const DataSetState state = StateOf(FTable);
    const bool pendingRow = (state == DataSetState::Insert && row == FDataSet->RecordCount()) ||
                            (state == DataSetState::Edit && row == FDataSet->RecNo() - 1);
    // Staying on the pending row must not post it, so that several of its cells can be changed
    // before one Post.
    if (pendingRow)
        return;
    // Post comes before the cursor moves, while the changed row is still current. If it raises,
    // the cursor is not moved and the exception goes to the caller. FTable is not null here, since
    // without a table the state is Browse.
    if (state != DataSetState::Browse)
        FTable->Post();
    // Row 2 is record 3. A row past the last record is ignored, and the record already current is
    // not set again.
    if (row < FDataSet->RecordCount() && FDataSet->RecNo() != row + 1)
        FDataSet->SetRecNo(row + 1);
}

bool DataGridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // The flags keep out read-only columns, read-only fields and missing fields, whatever the
    // caller asks for.
    if (!index.isValid() || !FTable || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    const int field = FieldIndex(index.column());
    if (field < 0)
        return false;
    const DataGridColumn& column = FColumns[index.column()];
    Variant newValue;
    // The input is converted before the table is touched, so a text that cannot be converted
    // returns false without posting another row or starting an edit.
    try {
        if (role == Qt::CheckStateRole) {
            newValue = Variant(value.toInt() == Qt::Checked);
        } else if (role == LookupIndexRole) {
            const int item = value.toInt();
            // A drop-down without a selection sends -1, which is refused here.
            if (item < 0 || item >= column.LookupItems.size())
                return false;
            newValue = column.LookupItems[item].first;
        } else if (role == Qt::EditRole) {
            const QString text = value.toString().trimmed();
            // Blank input clears the field to null whatever its type, text fields included.
            if (text.isEmpty()) {
                newValue = Variant::Null();
            } else {
                switch (FTable->FieldDefs()[field].Type) {
                case FieldType::Currency: {
                    // The money text a cell shows elsewhere ("$5.06") or a plain number reads alike.
                    const std::optional<Currency> amount = ParseMoney(text);
                    if (!amount) {
                        // No exception is raised for a bad amount; the signal carries the text so
                        // that the view can tell the user once the editor has closed.
                        emit AmountRefused(text);
                        return false;
                    }
                    newValue = Variant(*amount);
                    break;
                }
                case FieldType::DateTime: newValue = Variant::FromDate(ParseMDY(text)); break;
                case FieldType::Decimal:
                case FieldType::Double: newValue = Variant(Variant(text).ToDouble()); break;
                case FieldType::Byte:
                case FieldType::SmallInt:
                case FieldType::Integer: newValue = Variant(Variant(text).ToInt()); break;
                case FieldType::BigInt: newValue = Variant(Variant(text).ToInt64()); break;
                case FieldType::Boolean: newValue = Variant(Variant(text).ToBool()); break;
                // Text is stored as typed, outer spaces included; the trimmed copy serves the
                // blank test and the other types.
                default: newValue = Variant(value.toString()); break;
                }
            }
        } else {
            return false;
        }
        // This may first post another row's changes. If that Post raises an lw::Exception, the
        // catch below returns false and this cell is not written.
        MoveTo(index.row());
        // Edit is called from Browse alone: a row already in Insert or Edit keeps its state and
        // its earlier changes.
        if (FTable->State() == DataSetState::Browse)
            FTable->Edit();
        FTable->Fields(field).SetValue(newValue);
    } catch (const lw::Exception&) {
        return false;   // a value the field refuses leaves the cell as it was
    }
    return true;
}

Qt::ItemFlags DataGridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int field = FieldIndex(index.column());
    const DataGridColumn& column = FColumns[index.column()];
    if (field < 0 || !FTable || column.ReadOnly || FTable->FieldDefs()[field].ReadOnly)
        return result;
    // Without the editable flag no text editor opens on a check box; the delegate toggles it
    // instead.
    if (column.ColumnKind == DataGridColumn::Kind::CheckBox)
        return result | Qt::ItemIsUserCheckable;
    return result | Qt::ItemIsEditable;
}

QVariant DataGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Row headers go to the base class, which numbers them from 1.
    if (orientation != Qt::Horizontal || section < 0 || section >= FColumns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return FColumns[section].Title;
    if (role == Qt::BackgroundRole && FColumns[section].TitleColor.isValid())
        return QBrush(FColumns[section].TitleColor);
    return {};
}

}  // namespace lw::ui
