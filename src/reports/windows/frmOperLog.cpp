/*
 * Shows the rows of a log in a read-only grid above a single Close button. SetLog hands the rows
 * over: FRows holds them, while the grid works on the raw pointer taken from it. The grid must
 * therefore let go of a record set before FRows does.
 */
#include "reports/windows/frmOperLog.h"

#include "platform/ui/grids/DataGrid.h"

#include <QBoxLayout>
#include <QPushButton>

TfrmOperLog::TfrmOperLog(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmOperLog"));
    setWindowTitle(QStringLiteral("Operation Log"));
    setSizeGripEnabled(true);
    resize(720, 320);
    grdLog = new lw::ui::DataGrid(this);
    grdLog->setObjectName(QStringLiteral("grdLog"));
    grdLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdLog->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdLog->setSelectionMode(QAbstractItemView::SingleSelection);
    grdLog->SetColumnLines({QStringLiteral("ACTION\t10\tAction"), QStringLiteral("USER_NAME\t10\tUser Name"),
                            QStringLiteral("FIRST_NAME\t10\tFirst Name"), QStringLiteral("LAST_NAME\t10\tLast Name"),
                            QStringLiteral("DESCRIPTION\t12\tUser Description"), QStringLiteral("INSERTED_WITH\t25\tProcedure Name")});
    // "&Close" is both the default and the cancel button: Enter and Escape close alike.
    btnClose = new QPushButton(QStringLiteral("&Close"), this);
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdLog, 1);
    layout->addLayout(buttons);
}

TfrmOperLog::~TfrmOperLog()
{
    // FRows is destroyed right after this body, but the grid is a child widget and lives on until
    // the base class destructor. Detaching here keeps it from pointing at freed rows.
    grdLog->SetDataSet(nullptr);
}

void TfrmOperLog::SetLog(lw::db::RecordSetPtr rows)
{
    // The assignment below can free the previous rows, so the grid drops them first.
    grdLog->SetDataSet(nullptr);
    FRows = std::move(rows);
    grdLog->SetDataSet(FRows.get());
}
