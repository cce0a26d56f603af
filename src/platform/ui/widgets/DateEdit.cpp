/*
 * A line edit that types, checks and shows a date, with the last one taken kept in FDate beside
 * the text being edited. The format from DateFormat drives the input mask, the reading and the
 * writing of the text. Tab, Enter and a real loss of focus go through TakeText, which either hands
 * the date to Show or warns and holds the focus; setDate, which the calendar uses too, reaches
 * Show without that check. Show stores the date and emits dateChanged. date() reads the live text
 * first, so it may be ahead of FDate.
 */
#include "platform/ui/widgets/DateEdit.h"

#include "platform/ui/app/MessageBox.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStyle>
#include <algorithm>

namespace lw::ui {

namespace {

// The earliest date the database keeps.
const QDate Earliest(1753, 1, 1);

}  // namespace

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent), FFormat(DateFormat())
{
    QString mask = FFormat;
    // Each format letter becomes a digit place: "MM/dd/yyyy" gives the mask "99/99/9999", the
    // separators staying fixed.
    mask.replace(QRegularExpression(QStringLiteral("[dMy]")), QStringLiteral("9"));
    setInputMask(mask);
    QAction* drop = addAction(style()->standardIcon(QStyle::SP_ArrowDown), QLineEdit::TrailingPosition);
    connect(drop, &QAction::triggered, this, &DateEdit::ShowCalendar);
}

QSize DateEdit::minimumSizeHint() const
{
    // Qt's minimum holds one widest character besides the margins and the button.
    QSize hint = QLineEdit::minimumSizeHint();
    const QFontMetrics metrics = fontMetrics();
    const int date = metrics.horizontalAdvance(QDate(2000, 12, 28).toString(FFormat)) + 2 * metrics.averageCharWidth();
    // One widest character in Qt's hint is exchanged for a sample date with two average characters
    // to spare; max keeps the hint from shrinking.
    hint.setWidth(std::max(hint.width(), hint.width() - metrics.maxWidth() + date));
    return hint;
}

QString DateEdit::DateFormat(const QLocale& locale)
{
    // Without a locale of its own (the C locale) the program keeps its month-first dates.
    if (locale.language() == QLocale::C)
        return QStringLiteral("MM/dd/yyyy");
    const QString shortFormat = locale.dateFormat(QLocale::ShortFormat);
    QString order;
    QChar separator = QLatin1Char('/');
    bool separatorSeen = false;
    // A repeated letter counts once, and the first other non-space character after a letter is the
    // separator: "d.M.yy" gives the order "dMy" and '.', hence "dd.MM.yyyy".
    for (const QChar c : shortFormat) {
        if (c == QLatin1Char('d') || c == QLatin1Char('M') || c == QLatin1Char('y')) {
            if (!order.contains(c))
                order += c;
        } else if (!separatorSeen && !order.isEmpty() && !c.isSpace()) {
            separator = c;
            separatorSeen = true;
        }
    }
    if (order.size() != 3)
        order = QStringLiteral("Mdy");
    QStringList parts;
    for (const QChar c : order)
        parts << (c == QLatin1Char('y') ? QStringLiteral("yyyy") : QString(2, c));
    return parts.join(separator);
}

std::optional<QDate> DateEdit::ReadText(const QString& text, const QString& format)
{
    QString digits = text;
    // An empty masked box still holds its separators, as in "//", so blank is judged by the digits
    // alone.
    digits.remove(QRegularExpression(QStringLiteral("[^0-9]")));
    if (digits.isEmpty())
        return QDate();
    const QDate date = QDate::fromString(text.trimmed(), format);
    if (!date.isValid() || date < Earliest)
        return std::nullopt;
    return date;
}

TDateTime DateEdit::Value() const
{
    const QDate shown = date();
    return shown.isValid() ? DateToSerial(shown) : TDateTime(0);
}

void DateEdit::SetValue(TDateTime serial)
{
    setDate(serial == 0 ? QDate() : SerialToDate(serial));
}

QDate DateEdit::date() const
{
    // A blank text reads as a null date and is answered as such; only a text that is no date falls
    // back to FDate.
    const std::optional<QDate> typed = ReadText(text(), FFormat);
    return typed ? *typed : FDate;
}

void DateEdit::setDate(const QDate& date)
{
    Show(date.isValid() ? date : QDate());
}

void DateEdit::Show(const QDate& date)
{
    setText(date.isValid() ? date.toString(FFormat) : QString());
    // Reported once taken, not digit by digit: "02/15" on the way to a refused
    // "02/31" is no date the user gave.
    if (date == FDate)
        return;
    // Stored before the signal: a handler that sets the same date again ends at the check above
    // instead of emitting once more.
    FDate = date;
    emit dateChanged(FDate);
}

bool DateEdit::TakeText()
{
    const std::optional<QDate> typed = ReadText(text(), FFormat);
    if (typed) {
        Show(*typed);
        return true;
    }
    // The warning box can take the focus while it runs; the flag keeps focusOutEvent from refusing
    // the same text a second time.
    FRefusing = true;
    MessageBox::Show(QStringLiteral("Warning"), QStringLiteral("Please, enter the correct date."), mtWarning, mbOK,
                     std::nullopt, this);
    FRefusing = false;
    setFocus(Qt::OtherFocusReason);
    return false;
}

bool DateEdit::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Caught in event() because QWidget moves the focus on Tab there, before keyPressEvent
        // would see the key.
        const bool tab = key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab;
        if (tab && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !TakeText())
            return true;   // the focus stays on the refused text
    }
    return QLineEdit::event(event);
}

void DateEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (TakeText())
            emit EnterPressed();
        event->accept();
        return;
    }
    if ((event->key() == Qt::Key_Down && event->modifiers() & Qt::AltModifier) || event->key() == Qt::Key_F4) {
        ShowCalendar();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DateEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    // Entered by keyboard, the date typed next replaces the whole text.
    if (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason
        || event->reason() == Qt::ShortcutFocusReason)
        selectAll();
}

void DateEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Another window or a popup taking the focus is no leaving of the box.
    const bool leaving = event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
    if (leaving && !FRefusing && !isReadOnly())
        TakeText();
}

void DateEdit::ShowCalendar()
{
    if (isReadOnly() || !isEnabled())
        return;
    if (!FCalendar) {
        FCalendar = new QCalendarWidget(this);
        FCalendar->setWindowFlags(Qt::Popup);
        FCalendar->setMinimumDate(Earliest);
        connect(FCalendar, &QCalendarWidget::clicked, this, [this](const QDate& picked) {
            FCalendar->hide();
            setDate(picked);
            setFocus(Qt::PopupFocusReason);
        });
    }
    const QDate shown = date();
    FCalendar->setSelectedDate(shown.isValid() ? shown : QDate::currentDate());
    // The popup is a window of its own despite its parent, so it is placed in screen coordinates,
    // just below the box.
    FCalendar->move(mapToGlobal(QPoint(0, height())));
    FCalendar->show();
}

}  // namespace lw::ui
