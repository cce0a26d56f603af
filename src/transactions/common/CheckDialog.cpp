/*
 * Keeps the split rows and the amount of a check editor in step and handles its "Stay open"
 * choice. The derived window creates FRows and edtAmount before the row methods are used, and
 * calls SumSplitRows whenever rows change. FSumming is shared by summing and clearing, so that
 * table events raised by either do not start another sum.
 */
#include "transactions/common/CheckDialog.h"

#include "transactions/common/DialogButtons.h"

#include "controls/manager/IManage.h"
#include "platform/core/Currency.h"
#include "platform/db/MemTable.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/widgets/CurrencyEdit.h"

#include <QCheckBox>
#include <QKeyEvent>

#include <algorithm>

TCheckDialog::TCheckDialog(QWidget* owner, const QString& name, const QString& title) : QDialog(owner)
{
    setObjectName(name);
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
}

void TCheckDialog::RememberStayOpen()
{
    if (Manage())
        Manage()->SetStayOpen(objectName(), cbxStayOpen->isChecked());
}

void TCheckDialog::AddStayOpenButtons(QBoxLayout* layout, const QString& ok, const QString& cancel)
{
    cbxStayOpen = new QCheckBox(QStringLiteral("&Stay open"), this);
    cbxStayOpen->setObjectName(QStringLiteral("cbxStayOpen"));
    const TDialogButtons buttons = AddDialogButtons(this, layout, true, cbxStayOpen, ok, cancel);
    btnOK = buttons.Ok;
    btnCancel = buttons.Cancel;
}

void TCheckDialog::EditSplitRow()
{
    if (FRows->State() != lw::db::DataSetState::Browse)
        return;
    if (FRows->IsEmpty() || FRows->Eof())
        FRows->Append();
    else
        FRows->Edit();
}

bool TCheckDialog::AppendSplitRowOnKey(const QKeyEvent& key, lw::ui::DataGrid* grid)
{
    // An empty table counts as being on the last row. With 3 rows, Down appends only from index 2;
    // from 0 or 1 it returns false and the grid moves normally.
    const bool last = FRows->IsEmpty() || grid->currentIndex().row() >= FRows->RecordCount() - 1;
    if ((key.key() != Qt::Key_Down || !last) && key.key() != Qt::Key_Insert)
        return false;
    grid->PostEdits();
    FRows->Append();
    return true;
}

void TCheckDialog::SumSplitRows(std::initializer_list<const char*> blankFields)
{
    if (FSumming)
        return;
    FSumming = true;
    if (FRows->State() == lw::db::DataSetState::Browse && !FRows->IsEmpty() &&
        std::all_of(blankFields.begin(), blankFields.end(), [this](const char* f) { return FRows->FieldByName(QLatin1String(f)).IsNull(); }))
        FRows->Delete();
    Currency sum;
    const int current = FRows->RecNo();
    for (FRows->First(); !FRows->Eof(); FRows->Next())
        sum = sum + FRows->FieldByName(QStringLiteral("VALUE")).AsCurrency();
    // Dropping a blank row can leave the saved position past the end: position 5 with 4 rows left
    // becomes 4.
    if (current > 0 && !FRows->IsEmpty())
        FRows->SetRecNo(std::min(current, FRows->RecordCount()));
    edtAmount->SetValue(sum);
    FSumming = false;
}

void TCheckDialog::ClearSplitRows()
{
    // An unfinished edit is cancelled first, so it is not posted while the rows are being removed.
    FRows->Cancel();
    FSumming = true;
    while (!FRows->IsEmpty()) {
        FRows->First();
        FRows->Delete();
    }
    FSumming = false;
}

void TCheckDialog::CloseOrStayOpen(int result)
{
    if (cbxStayOpen->isChecked())
        ClearForNext();
    else
        QDialog::done(result);
}
