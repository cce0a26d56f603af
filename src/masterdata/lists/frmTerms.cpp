/*
 * Edits payment terms: a name, the days to pay, and an early and a late part that each hold a
 * type, a value and a number of days. The type decides whether the value is a percent or an
 * amount, and so its permitted length and the keys it takes. Load applies the types before it
 * fills in the values, and the change handlers are connected only after that. On saving, Validate
 * checks the texts as typed and WriteProperties converts them to numbers.
 */
#include "masterdata/lists/frmTerms.h"

#include "masterdata/lists/TermsRules.h"

#include "controls/combos/EditHistoryButton.h"
#include "controls/manager/IManage.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "platform/core/Currency.h"
#include "platform/ui/widgets/NumericEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// An amount without trailing zeros ("1.5", "100"), so a percent fits its three characters.
QString AmountText(const Variant& value)
{
    if (value.IsEmptyOrNull())
        return QString();
    QString text = QString::number(value.ToDouble(), 'f', 2);
    // The loop ends once the point is gone, so zeros of the whole part survive: 1.5 goes "1.50" to
    // "1.5", while 100 goes "100.00", "100.0", "100." to "100". Zero gives "0".
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    return text;
}

}  // namespace

TfrmTerms::TfrmTerms(QWidget* owner, TEzAggregableObject* row)
    : TEditorDialog(owner, QStringLiteral("CDETerms"), row, TCloseStyle::CloseQuery, QStringLiteral("LWTermObject"))
{
    setObjectName(QStringLiteral("frmTerms"));
    auto* layout = new QVBoxLayout(this);
    // Ties the window to the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* top = new QFormLayout;
    TermNameEdit = new QLineEdit(this);
    TermNameEdit->setObjectName(QStringLiteral("TermNameEdit"));
    TermNameEdit->setMaxLength(255);
    TermNameEdit->setMinimumWidth(240);
    top->addRow(QStringLiteral("Ter&ms:"), TermNameEdit);
    DaysEdit = AddNumber("DaysEdit", 0, 3);
    top->addRow(QStringLiteral("Days To &Pay:"), DaysEdit);
    layout->addLayout(top);

    const QString symbol = QLocale().currencySymbol();
    // Builds one box with a type combo, a value and a day count. The widget pointers come in by
    // reference, so each call sets the dialog's own members. The type's item order is fixed: index
    // 0 is the percent, index 1 the amount, and the rest of the code relies on it.
    auto group = [&](const char* title, QComboBox*& type, const char* typeName, const char* typeCaption,
                     const QString& percent, const QString& amount, lw::ui::NumericEdit*& value, const char* valueName,
                     const char* valueCaption, lw::ui::NumericEdit*& days, const char* daysName, const char* daysCaption) {
        auto* box = new QGroupBox(QString::fromLatin1(title), this);
        auto* form = new QFormLayout(box);
        type = new QComboBox(box);
        type->setObjectName(QString::fromLatin1(typeName));
        type->addItems({percent, amount});
        form->addRow(QString::fromLatin1(typeCaption), type);
        value = AddNumber(valueName, 2, 3);
        form->addRow(QString::fromLatin1(valueCaption), value);
        days = AddNumber(daysName, 0, 3);
        form->addRow(QString::fromLatin1(daysCaption), days);
        layout->addWidget(box);
    };
    group("Early", cbEarlyType, "cbEarlyType", "&Type:", QStringLiteral("Discount (%)"),
          QStringLiteral("Credit (") + symbol + QLatin1Char(')'), edtDiscountCredit, "edtDiscountCredit", "Di&scount/Credit:",
          edtEarlyDay, "edtEarlyDay", "&Early Days To Pay:");
    group("Late", cbLateType, "cbLateType", "T&ype:", QStringLiteral("Charge (%)"),
          QStringLiteral("Fee (") + symbol + QLatin1Char(')'), edtChargeFee, "edtChargeFee", "&Charge/Fee:", edtlateDay,
          "edtlateDay", "&Late Days To Pay:");

    auto* bottom = new QHBoxLayout;
    StatusCheckBox = new QCheckBox(QStringLiteral("&Active"), this);
    StatusCheckBox->setObjectName(QStringLiteral("StatusCheckBox"));
    bottom->addWidget(StatusCheckBox);
    bottom->addStretch();
    EditHistoryButton = new TEditHistoryButton(this);
    bottom->addWidget(EditHistoryButton);
    layout->addLayout(bottom);
    layout->addWidget(NewOkCancel(this, "btnOK"));

    setWindowTitle(IsNew() ? QStringLiteral("New Terms") : QStringLiteral("Edit Terms "));
    Load();
    // The remembered indexes are taken and the signals connected after Load. Connected earlier,
    // setting a stored type would run TypeChanged, which compares with an index not yet set.
    FEarlyIndex = cbEarlyType->currentIndex();
    FLateIndex = cbLateType->currentIndex();
    connect(cbEarlyType, &QComboBox::currentIndexChanged, this,
            [this] { TypeChanged(cbEarlyType, FEarlyIndex, edtDiscountCredit); });
    connect(cbLateType, &QComboBox::currentIndexChanged, this, [this] { TypeChanged(cbLateType, FLateIndex, edtChargeFee); });
}

lw::ui::NumericEdit* TfrmTerms::AddNumber(const char* name, int decimals, int maxLength)
{
    auto* edit = new lw::ui::NumericEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->SetDecimals(decimals);
    edit->setMaxLength(maxLength);
    // The dialog itself filters the keys of the number fields; the name field is not made here and
    // takes any key.
    edit->installEventFilter(this);
    return edit;
}

void TfrmTerms::Load()
{
    TEzAggregableObject* object = EditedObject();
    EditHistoryButton->AttachObject(object);
    EditHistoryButton->RecordEdit(Manage()->UserName());
    const auto typeIndex = [&](const char* property) {
        const Variant type = object->GetPropertyByName(QString::fromLatin1(property))->GetValue();
        // Null and 0 both mean the percent; every other number shows as the amount, and saving
        // then writes 1.
        return type.IsEmptyOrNull() || type.ToInt() == 0 ? 0 : 1;
    };
    cbEarlyType->setCurrentIndex(typeIndex("EarlyPayType"));
    cbLateType->setCurrentIndex(typeIndex("LatePayType"));
    // Must come before the values are set, because ApplyType writes "0" into the field. It also
    // widens the limit: a stored credit of 1250.5 needs six characters and would not fit the three
    // allowed for a percent.
    ApplyType(cbEarlyType->currentIndex(), edtDiscountCredit);
    ApplyType(cbLateType->currentIndex(), edtChargeFee);
    const auto text = [&](const char* property) { return object->GetPropertyByName(QString::fromLatin1(property))->GetAsString(); };
    TermNameEdit->setText(text("Name"));
    DaysEdit->setText(text("DaysToPay"));
    edtDiscountCredit->setText(AmountText(object->GetPropertyByName(QStringLiteral("EarlyDiscount"))->GetValue()));
    edtEarlyDay->setText(text("EarlyDaysToPay"));
    edtChargeFee->setText(AmountText(object->GetPropertyByName(QStringLiteral("LateCharge"))->GetValue()));
    edtlateDay->setText(text("LateDayToPay"));
    // New terms start active and with one day to pay, in place of the texts just read from the
    // object.
    if (IsNew()) {
        StatusCheckBox->setChecked(true);
        DaysEdit->setText(QStringLiteral("1"));
    } else {
        const Variant status = object->GetPropertyByName(QStringLiteral("Status"))->GetValue();
        // Any status other than null or 0 counts as active; saving reduces it to 1 or 0.
        StatusCheckBox->setChecked(!status.IsEmptyOrNull() && status.ToInt() != 0);
    }
}

void TfrmTerms::ApplyType(int index, lw::ui::NumericEdit* edit)
{
    // An index below zero means no type is selected, so limit and value are left alone.
    if (index < 0)
        return;
    // A percent has at most three digits ("100"); the key filter guards the bound.
    edit->setMaxLength(index == 0 ? 3 : 12);
    // The number starts again at 0, as 50 percent should not silently become an amount of 50.
    edit->setText(QStringLiteral("0"));
}

void TfrmTerms::TypeChanged(QComboBox* combo, int& remembered, lw::ui::NumericEdit* edit)
{
    // Without a real change of type the typed value must survive, since ApplyType would reset it.
    if (combo->currentIndex() == remembered)
        return;
    remembered = combo->currentIndex();
    ApplyType(remembered, edit);
}

// Looks only at keys that yield exactly one character; arrows and other keys without text pass on.
// Returning true drops the key before the field sees it.
bool TfrmTerms::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const QString typed = static_cast<QKeyEvent*>(event)->text();
        if (typed.size() == 1) {
            const QChar key = typed.at(0);
            if (watched == edtDiscountCredit || watched == edtChargeFee) {
                // Read from the combo at each key, so the rule follows the type chosen at that
                // moment: early for the discount field, late for the charge field.
                const bool percent = (watched == edtDiscountCredit ? cbEarlyType : cbLateType)->currentIndex() == 0;
                if (DropAmountKey(static_cast<QLineEdit*>(watched)->text(), key, percent))
                    return true;
            } else if ((watched == DaysEdit || watched == edtEarlyDay || watched == edtlateDay) && DropDayKey(key)) {
                return true;
            }
        }
    }
    return TEditorDialog::eventFilter(watched, event);
}

void TfrmTerms::Validate()
{
    const TTermsValues values{TermNameEdit->text(), DaysEdit->text(), edtDiscountCredit->text(),
                              edtEarlyDay->text(),  edtChargeFee->text(), edtlateDay->text()};
    // The refusal carries an object name, which must match one set in the constructor for the
    // focus to land on a field.
    if (const auto refusal = CheckTerms(values))
        Refuse(refusal->Text, findChild<QWidget*>(QString::fromLatin1(refusal->Focus)));
}

void TfrmTerms::WriteProperties()
{
    TEzAggregableObject* object = EditedObject();
    const auto set = [&](const char* property, const Variant& value) {
        object->GetPropertyByName(QString::fromLatin1(property))->SetValue(value);
    };
    // An empty or unreadable text becomes 0, because toInt returns 0 when it fails.
    const auto days = [](const QLineEdit* edit) { return Variant(edit->text().trimmed().toInt()); };
    const auto money = [](const QLineEdit* edit) {
        return Variant(Currency::FromDouble(QString(edit->text().trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble()));
    };
    object->GetPropertyByName(QStringLiteral("Name"))->SetAsString(TermNameEdit->text());
    set("DaysToPay", days(DaysEdit));
    set("EarlyDiscount", money(edtDiscountCredit));
    set("EarlyDaysToPay", days(edtEarlyDay));
    set("LateCharge", money(edtChargeFee));
    set("LateDayToPay", days(edtlateDay));
    set("CompanyID", CompanyID());
    set("Status", StatusCheckBox->isChecked() ? 1 : 0);
    set("EarlyPayType", cbEarlyType->currentIndex() != 0 ? 1 : 0);
    set("LatePayType", cbLateType->currentIndex() != 0 ? 1 : 0);
}

void TfrmTerms::CheckUniqueness()
{
    CheckUnique(QStringLiteral("NameIsUnique"),
                QStringLiteral("Cannot Save. The \"Terms\" is already exists.\r\nPlease specify a new \"Terms\""), TermNameEdit);
}
