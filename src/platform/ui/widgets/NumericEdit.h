#pragma once

#include <QLineEdit>

namespace lw::ui {

// A number edit: accepts only a number with up to Decimals() decimals.
class NumericEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit NumericEdit(QWidget* parent = nullptr);

    int Decimals() const { return FDecimals; }
    void SetDecimals(int decimals);
    double Value() const;
    void SetValue(double value);

private:
    void UpdateValidator();
    int FDecimals = 0;
};

}  // namespace lw::ui
