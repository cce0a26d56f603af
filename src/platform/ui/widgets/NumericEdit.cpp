/*
 * Limits typing to a signed decimal number through a validator rebuilt whenever the number of
 * decimals changes.
 */
#include "platform/ui/widgets/NumericEdit.h"

#include <QRegularExpressionValidator>

namespace lw::ui {

NumericEdit::NumericEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    UpdateValidator();
}

void NumericEdit::SetDecimals(int decimals)
{
    FDecimals = std::max(0, decimals);
    UpdateValidator();
}

void NumericEdit::UpdateValidator()
{
    const QString pattern = FDecimals > 0 ? QStringLiteral("-?[0-9]*(\\.[0-9]{0,%1})?").arg(FDecimals)
                                          : QStringLiteral("-?[0-9]*");
    // setValidator does not delete the one it replaces, which would otherwise live on as a child
    // until the edit goes.
    delete validator();
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
}

double NumericEdit::Value() const
{
    // An empty text or a lone "-" reads as 0.
    return text().toDouble();
}

void NumericEdit::SetValue(double value)
{
    setText(QString::number(value, 'f', FDecimals));
}

}  // namespace lw::ui
