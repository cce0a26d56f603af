/*
 * Shows one message's text read-only in a window of fixed size; the constructor leaves text and
 * title empty for the opener to set.
 */
#include "shell/start/frmNewsMSG.h"

#include <QPlainTextEdit>
#include <QPushButton>

TfrmNewsMSG::TfrmNewsMSG(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmNewsMSG"));
    setFixedSize(460, 260);
    memNewsMSG = new QPlainTextEdit(this);
    memNewsMSG->setObjectName(QStringLiteral("memNewsMSG"));
    memNewsMSG->setReadOnly(true);
    QFont font = memNewsMSG->font();
    font.setPixelSize(13);
    memNewsMSG->setFont(font);
    memNewsMSG->setGeometry(0, 0, 460, 214);
    Button1 = new QPushButton(QStringLiteral("Close"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    // Ends 8 pixels from the right edge (372 + 80 = 452 of 460) and from the bottom (224 + 28 =
    // 252 of 260).
    Button1->setGeometry(372, 224, 80, 28);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
}
