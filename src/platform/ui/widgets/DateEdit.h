#pragma once

#include "platform/core/DateTime.h"

#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <optional>

class QCalendarWidget;

namespace lw::ui {

// A date box over day serials (0 = no date). A date is typed as the locale orders
// it ("MM/dd/yyyy" in en_US, "dd.MM.yyyy" in de_DE), each typed digit taking the
// place under the cursor, or picked from a calendar. Leaving the box (Tab, Enter,
// the focus going elsewhere) with a text that is no date refuses it with "Please,
// enter the correct date." and keeps the text and the focus. Enter is taken here
// and reported, instead of reaching the window's default button.
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    // The date of the text when it is a whole date, else the last one taken; 0 for none.
    TDateTime Value() const;
    void SetValue(TDateTime serial);
    // The same as a QDate (a null date for none).
    QDate date() const;
    void setDate(const QDate& date);

    // The locale's short date order with two-digit days and months and four-digit years;
    // "MM/dd/yyyy" in the C locale.
    static QString DateFormat(const QLocale& locale = QLocale());
    // What a text reads as in that format: a null QDate for a blank text, nullopt
    // for a text that is no date (02/31 included).
    static std::optional<QDate> ReadText(const QString& text, const QString& format);

    // Never narrower than a whole date beside the calendar button: a cut date reads as another.
    QSize minimumSizeHint() const override;

signals:
    // A date set or taken (on leaving the box or Enter), not each digit typed.
    void dateChanged(const QDate& date);
    void EnterPressed();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Takes the text as the date; a text that is no date is refused with the warning.
    bool TakeText();
    void Show(const QDate& date);
    void ShowCalendar();

    QString FFormat;
    QDate FDate;
    bool FRefusing = false;
    QCalendarWidget* FCalendar = nullptr;
};

}  // namespace lw::ui
