/*
 * Builds a dialog around a read-only text box that the caller fills through mStack before running
 * it; OK closes it as accepted.
 */
#include "errorreport/dialogs/fEZERStackInformation.h"

#include <QFont>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfEZERStackInformation::TfEZERStackInformation(QWidget* parent) : QDialog(parent)
{
    setObjectName("fEZERStackInformation");
    setWindowTitle("Stack Information");
    auto* layout = new QVBoxLayout(this);
    mStack = new QPlainTextEdit(this);
    mStack->setObjectName("mStack");
    mStack->setReadOnly(true);
    mStack->setFont(QFont("Courier New"));
    // Without wrapping, each stack entry stays on one line, and long ones are reached with the
    // horizontal scroll bar.
    mStack->setLineWrapMode(QPlainTextEdit::NoWrap);
    mStack->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mStack->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(mStack);
    btnOk = new QPushButton("OK", this);
    btnOk->setObjectName("btnOk");
    layout->addWidget(btnOk, 0, Qt::AlignRight);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
}
