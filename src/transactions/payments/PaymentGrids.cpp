/*
 * Builds the columns and in-memory tables of the payment grids and reads the rows back with their
 * marks. FillPaymentGrid copies a procedure's rows into a table that the caller owns and the grid
 * merely shows, so edits stay local until the caller applies them. MarkedCredits later walks that
 * table together with the grid's marks.
 */
#include "transactions/payments/PaymentGrids.h"

#include "controls/combos/CurrencyText.h"
#include "controls/grids/DBCheckBoxedGrid.h"
#include "controls/manager/IManage.h"
#include "engine/operations/AEDataProvider.h"
#include "platform/core/Exception.h"
#include "platform/ui/app/MessageBox.h"

#include <QLabel>
#include <QLocale>

QVector<lw::ui::DataGridColumn> PaymentColumns(const QString& checkTitle, int checkWidth, const std::vector<TPaymentColumn>& specs,
                                               const QPalette& palette)
{
    QVector<lw::ui::DataGridColumn> columns;
    // The check column has no field name: its marks belong to the grid, not to the table.
    lw::ui::DataGridColumn check;
    check.Title = checkTitle;
    check.ReadOnly = true;
    check.Width = checkWidth;
    columns.append(check);
    for (const TPaymentColumn& s : specs) {
        lw::ui::DataGridColumn c;
        c.FieldName = QString::fromLatin1(s.Field);
        c.Title = QString::fromLatin1(s.Title).replace(QStringLiteral("%s"), QLocale().currencySymbol());
        c.Width = s.Width;
        c.ReadOnly = !s.Editable;
        c.Color = s.Editable ? palette.color(QPalette::Base) : palette.color(QPalette::Button);
        columns.append(c);
    }
    return columns;
}

void FillPaymentGrid(std::unique_ptr<lw::db::MemTable>& table, TDBCheckBoxedGrid* grid, lw::db::RecordSet& rows,
                     const QStringList& editable, const QStringList& asText)
{
    QVector<lw::db::FieldDef> fields = rows.FieldDefs();
    QVector<bool> text;
    for (lw::db::FieldDef& f : fields) {
        f.ReadOnly = !editable.contains(f.Name, Qt::CaseInsensitive);
        text << asText.contains(f.Name, Qt::CaseInsensitive);
        // A text column becomes a string field so that it can hold an entry such as "5%", which a
        // money field could not.
        if (text.back()) {
            f.Type = lw::db::FieldType::String;
            f.Size = 40;
        }
    }
    auto filled = std::make_unique<lw::db::MemTable>(fields);
    for (rows.First(); !rows.Eof(); rows.Next()) {
        QVector<Variant> values;
        for (int i = 0; i < rows.FieldCount(); ++i) {
            const Variant value = rows.Fields(i).Value();
            // Values are matched to the field definitions by position. A Null in a text column
            // becomes the currency text of 0, so such a column starts without Nulls.
            values << (text[i] ? Variant(FormatCurrencyText(value.IsEmptyOrNull() ? Currency() : value.ToCurrency())) : value);
        }
        filled->AppendRow(values);
    }
    filled->First();
    filled->SetInsertGuard([](lw::db::MemTable&) { return false; });
    // The grid lets go of the old table first, because the assignment below frees it.
    grid->SetTable(nullptr);
    table = std::move(filled);
    grid->SetTable(table.get());
    grid->Rebuild();
}

Currency FieldMoney(const lw::db::RecordSet& set, const char* field)
{
    const lw::db::Field& f = set.FieldByName(QLatin1String(field));
    return f.IsNull() ? Currency() : f.AsCurrency();
}

QLabel* TotalLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(QStringLiteral("0.00"), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setMinimumWidth(90);
    return label;
}

std::vector<TPayCredit> MarkedCredits(lw::db::MemTable* table, TDBCheckBoxedGrid* grid, std::vector<int>* operations)
{
    std::vector<TPayCredit> rows;
    if (!table)
        return rows;
    // GetCheckState takes no row, so the walk has to move the table's own position; it is
    // remembered here and put back afterwards.
    const int current = table->RecNo();
    for (table->First(); !table->Eof(); table->Next()) {
        // Unmarked rows are returned too, with their flag, so each entry in operations has the
        // same index as its row.
        rows.push_back({grid->GetCheckState(), FieldMoney(*table, "USABLE_AMOUNT")});
        if (operations)
            operations->push_back(table->FieldByName(QStringLiteral("OPERATION_ID")).AsInteger());
    }
    if (current > 0)
        table->SetRecNo(current);
    return rows;
}

bool AcceptEntryDate(lw::TDateTime date, QWidget* owner)
{
    if (date == 0) {
        lw::ui::MessageBox::Show(QStringLiteral("Warning"), QStringLiteral("You should select correct date."), mtInformation, mbOK,
                                 std::nullopt, owner);
        return false;
    }
    // Without a manager no date is accepted.
    return Manage() && Manage()->IsValidDate(date);
}
