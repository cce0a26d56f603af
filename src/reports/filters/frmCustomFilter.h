#pragma once

// The ledger's custom filter: one condition, or a list joined by AND and OR, over the
// journal lines, and a sort order. It answers the condition fragment the ledger sends
// to its procedure and the sort text it applies to the rows; the ledger keeps the
// dialog for its own life, so the choices stay between showings.

#include "reports/filters/CustomFilterBuilder.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class TEZComboBoxEx;
namespace lw::ui {
class CurrencyEdit;
class DateEdit;
}

class TfrmCustomFilter : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCustomFilter(QWidget* owner = nullptr);
    ~TfrmCustomFilter() override;

    // After OK: the fragment (empty: no custom condition) and the sort text.
    const QString& ConditionFragment() const { return FFragment; }
    const QString& SortText() const { return FSortText; }
    // The entries' fragment lines, in the order of lbMultiFilter.
    const QStringList& FragmentLines() const { return FFragmentLines; }

    QGroupBox* gbCondition = nullptr;
    QComboBox* cbField = nullptr;
    QComboBox* cbCondition = nullptr;
    QStackedWidget* pnlValue = nullptr;
    lw::ui::DateEdit* edtDate = nullptr;
    TEZComboBoxEx* cbPerson = nullptr;
    TEZComboBoxEx* cbAccount = nullptr;
    lw::ui::CurrencyEdit* edtDebit = nullptr;
    lw::ui::CurrencyEdit* edtCredit = nullptr;
    QLineEdit* edtCheckNo = nullptr;
    QLineEdit* edtRef = nullptr;
    QLineEdit* edtEntryNo = nullptr;
    TEZComboBoxEx* cbEffAccount = nullptr;
    TEZComboBoxEx* cbOperType = nullptr;
    QGroupBox* gbMultiple = nullptr;
    QCheckBox* cbxMultiple = nullptr;
    QRadioButton* rbAnd = nullptr;
    QRadioButton* rbOr = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnRemove = nullptr;
    QListWidget* lbMultiFilter = nullptr;
    QGroupBox* gbSort = nullptr;
    QCheckBox* cbxSort = nullptr;
    QComboBox* cbSortField = nullptr;
    QRadioButton* rbAscending = nullptr;
    QRadioButton* rbDescending = nullptr;
    QPushButton* btnSetFilter = nullptr;
    QPushButton* btnRemoveFilter = nullptr;
    QPushButton* btnCancel = nullptr;

    void cbFieldChange();
    void cbxMultipleClick();
    void cbxSortClick();
    void btnAddClick();
    void btnRemoveClick();
    void btnRemoveFilterClick();

    // OK checks and builds before closing (the dialog stays open on a refusal); Cancel closes.
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The chosen field, condition, value and display text.
    TCustomFilterBuilder::TInput Current() const;
    bool NothingChosen() const;
    void Warn(const QString& text);
    // The heading boxes sit on their groups' captions.
    void PlaceHeadingBoxes();

    QStringList FFragmentLines;
    QString FFragment;
    QString FSortText = QStringLiteral("OPERATION_ID DESC");
};
