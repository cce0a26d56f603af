#include "transactions/common/CheckFormLayout.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

TCheckFormGrid::TCheckFormGrid(QDialog* dialog, const QString& title)
{
    // The fixed heights of the editors leave little room: tight margins.
    Layout = new QVBoxLayout(dialog);
    Layout->setContentsMargins(6, 4, 6, 6);
    Layout->setSpacing(4);
    Group = new QGroupBox(title, dialog);
    Grid = new QGridLayout(Group);
    Grid->setContentsMargins(6, 4, 6, 4);
    Grid->setVerticalSpacing(3);
}

QLabel* TCheckFormGrid::Label(const QString& text, QWidget* buddy, int row, int column) const
{
    auto* l = new QLabel(text, Group);
    l->setBuddy(buddy);
    Grid->addWidget(l, row, column);
    return l;
}

TStayOpenButtons AddStayOpenButtons(QDialog* dialog, QBoxLayout* layout, const QString& ok, const QString& cancel)
{
    TStayOpenButtons b;
    auto* bottom = new QHBoxLayout;
    b.StayOpen = new QCheckBox(QStringLiteral("&Stay open"), dialog);
    b.StayOpen->setObjectName(QStringLiteral("cbxStayOpen"));
    bottom->addWidget(b.StayOpen);
    bottom->addStretch();
    b.Ok = new QPushButton(ok, dialog);
    b.Ok->setObjectName(QStringLiteral("btnOK"));
    b.Ok->setDefault(true);
    b.Cancel = new QPushButton(cancel, dialog);
    b.Cancel->setObjectName(QStringLiteral("btnCancel"));
    bottom->addWidget(b.Ok);
    bottom->addWidget(b.Cancel);
    layout->addLayout(bottom);
    QObject::connect(b.Ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(b.Cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return b;
}
