// The language-name dialog of the dictionary editor.
#include "controls/localizer/LocalizerLanguageForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// OK and Enter both end in accept() without a check of the text, so the caller has to deal with an
// empty name.
TEzLocalizerLanguageForm::TEzLocalizerLanguageForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EzLocalizerLanguageForm"));
    setWindowTitle(QStringLiteral("Language"));
    auto* label = new QLabel(QStringLiteral("Language :"), this);
    FEdit1 = new QLineEdit(this);
    FEdit1->setObjectName(QStringLiteral("Edit1"));
    // The user can't widen the dialog, so this minimum keeps room for a longer name.
    FEdit1->setMinimumWidth(220);
    label->setBuddy(FEdit1);
    FbtnOk = new QPushButton(QStringLiteral("OK"), this);
    FbtnOk->setObjectName(QStringLiteral("btnOk"));
    FbtnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    FbtnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Enter in the edit is OK; no button takes it as the default.
    FbtnOk->setAutoDefault(false);
    FbtnCancel->setAutoDefault(false);

    auto* layout = new QGridLayout(this);
    layout->addWidget(label, 0, 0);
    layout->addWidget(FEdit1, 0, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FbtnOk);
    buttons->addWidget(FbtnCancel);
    layout->addLayout(buttons, 1, 0, 1, 2);
    layout->setSizeConstraint(QLayout::SetFixedSize);   // a single border: not resizable

    // With no default button QDialog would do nothing on Enter; this connection makes it confirm.
    connect(FEdit1, &QLineEdit::returnPressed, this, &QDialog::accept);
    connect(FbtnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(FbtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Gives the text as typed, spaces included. It stays readable after the dialog closes, because the
// edit lives as long as the form.
QString TEzLocalizerLanguageForm::LanguageName() const
{
    return FEdit1->text();
}

void TEzLocalizerLanguageForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Done at each show, so a reused dialog starts with the cursor in the edit again.
    FEdit1->setFocus();
}
