#pragma once

// The two check-box grids the payment pages share: their columns and their tables,
// copied from a procedure's rows.

#include "platform/core/DateTime.h"
#include "platform/db/MemTable.h"
#include "platform/ui/grids/DataGridColumn.h"
#include "transactions/payments/PayBillsRules.h"

#include <QPalette>
#include <QStringList>
#include <vector>
#include <functional>
#include <memory>

class QLabel;
class QWidget;
class TDBCheckBoxedGrid;
class TAEDataProvider;

// A column after the check column: field, title ("%s" the currency symbol), width, editable.
struct TPaymentColumn {
    const char* Field;
    const char* Title;
    int Width;
    bool Editable;
};
// The check column, then the columns; read-only ones in the button face colour.
QVector<lw::ui::DataGridColumn> PaymentColumns(const QString& checkTitle, int checkWidth, const std::vector<TPaymentColumn>& columns,
                                               const QPalette& palette);
// A new table with the rows' fields and values (the editable ones writable; the text
// ones kept as the currency text of their amounts), bound to the grid with every mark
// cleared. Rows cannot be added.
void FillPaymentGrid(std::unique_ptr<lw::db::MemTable>& table, TDBCheckBoxedGrid* grid, lw::db::RecordSet& rows,
                     const QStringList& editable, const QStringList& asText = {});
// A money field of the row, 0 when Null.
Currency FieldMoney(const lw::db::RecordSet& set, const char* field);
// A right-aligned total under a grid, "0.00" until it is set.
QLabel* TotalLabel(QWidget* parent, const char* name);
// The credit rows with their marks (and, when asked, their entries); the current row is kept.
std::vector<TPayCredit> MarkedCredits(lw::db::MemTable* table, TDBCheckBoxedGrid* grid, std::vector<int>* operations);
// "You should select correct date." for an empty date; true when the manager takes
// entries on the date (it says why not itself).
bool AcceptEntryDate(lw::TDateTime date, QWidget* owner);
