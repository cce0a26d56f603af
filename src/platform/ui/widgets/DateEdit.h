#pragma once

#include "platform/core/DateTime.h"

#include <QDateEdit>

namespace lw::ui {

// A date edit over day serials (0 = no date) that accepts Enter: the key is
// taken here and reported, instead of reaching the window's default button.
class DateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);

    TDateTime Value() const;
    void SetValue(TDateTime serial);

signals:
    void EnterPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace lw::ui
