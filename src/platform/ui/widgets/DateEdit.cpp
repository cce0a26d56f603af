#include "platform/ui/widgets/DateEdit.h"

#include <QKeyEvent>

namespace lw::ui {

DateEdit::DateEdit(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
    setMinimumDate(QDate(1753, 1, 1));
    setSpecialValueText(QStringLiteral(" "));
    setDate(minimumDate());
}

TDateTime DateEdit::Value() const
{
    return date() == minimumDate() ? TDateTime(0) : DateToSerial(date());
}

void DateEdit::SetValue(TDateTime serial)
{
    setDate(serial == 0 ? minimumDate() : SerialToDate(serial));
}

void DateEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        interpretText();
        emit EnterPressed();
        event->accept();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

}  // namespace lw::ui
