#pragma once

// The "Record Opening Balances" page: a debit or credit per vendor (or customer),
// each posted against an equity account at a date, all in one transaction.

#include "platform/core/Currency.h"
#include "platform/core/Variant.h"
#include "platform/db/MemTable.h"

#include <QString>
#include <QWidget>
#include <memory>
#include <optional>

class QComboBox;
class TEZComboBoxEx;
namespace lw::ui {
class DataGrid;
class DateEdit;
}

// A row's amount as the rule takes it: the debit, else the credit negated; none
// when neither is set to something other than 0.
std::optional<Currency> OpeningBalanceAmount(const Variant& debit, const Variant& credit);

class TfrmOpeningBalance : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString PersonType READ PersonType WRITE SetPersonType)
public:
    explicit TfrmOpeningBalance(QWidget* owner = nullptr);
    ~TfrmOpeningBalance() override;

    const QString& PersonType() const { return FPersonType; }
    void SetPersonType(const QString& type) { FPersonType = type; }
    // "Vendor" or "Customer" chooses the kind and reloads; any other value keeps it.
    Q_INVOKABLE void ApplyParameters();

    // Validates, then posts one operation per row with an amount and reloads; a
    // failure rolls every row back and keeps the amounts.
    void btnOkClick();
    // "V" or "C".
    QString Kind() const;

    lw::db::MemTable* Persons() const { return FPersons.get(); }
    lw::ui::DataGrid* Grid() const { return grdView; }

private:
    void LoadPersons();
    void ClearOtherSide(lw::db::MemTable& table);
    bool Apply();

    QComboBox* cbType;
    lw::ui::DateEdit* edtDate;
    TEZComboBoxEx* cbAccount;
    lw::ui::DataGrid* grdView;
    std::unique_ptr<lw::db::MemTable> FPersons;
    QString FPersonType;
};
