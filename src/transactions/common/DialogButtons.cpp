/*
 * Builds the closing row of a dialog and ties its two buttons to the dialog's accept and reject,
 * so a caller only supplies the layout to append to.
 */
#include "transactions/common/DialogButtons.h"

#include <QBoxLayout>
#include <QDialog>
#include <QPushButton>

TDialogButtons AddDialogButtons(QDialog* dialog, QBoxLayout* layout, bool okIsDefault, QWidget* leading, const QString& ok,
                                const QString& cancel)
{
    TDialogButtons b;
    auto* row = new QHBoxLayout;
    if (leading)
        row->addWidget(leading);
    // The stretch takes the spare width, which pushes the buttons right and leaves a leading
    // widget at the left edge.
    row->addStretch();
    b.Ok = new QPushButton(ok, dialog);
    b.Ok->setObjectName(QStringLiteral("btnOK"));
    if (okIsDefault)
        b.Ok->setDefault(true);
    b.Cancel = new QPushButton(cancel, dialog);
    b.Cancel->setObjectName(QStringLiteral("btnCancel"));
    row->addWidget(b.Ok);
    row->addWidget(b.Cancel);
    layout->addLayout(row);
    QObject::connect(b.Ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(b.Cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return b;
}
