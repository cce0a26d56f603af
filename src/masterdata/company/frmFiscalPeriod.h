#pragma once

#include "masterdata/company/FiscalPeriodRules.h"

#include <QDialog>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;
class TEzAggregableObject;
class TEzAggregableObjectCollection;
class TFiscalListModel;
class TSettingKey;
class TSettingValue;
namespace lw::ui {
class DateEdit;
class OwnerDataView;
}  // namespace lw::ui

// "New Fiscal Year": the start of the company's first year. OK refuses an empty date
// and one more than 500 years ahead.
class TfrmFiscalYearAdd : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFiscalYearAdd(QWidget* owner);
    lw::TDateTime StartDate() const;
    void done(int result) override;

    lw::ui::DateEdit* cbStartDate;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};

// "Fiscal Periods": the current company's fiscal years and their periods, edited in
// memory on the company object and saved with the "Used in system" setting in one
// transaction by OK. Cancel drops every edit.
class TfrmFiscalPeriod : public QDialog {
    Q_OBJECT
public:
    // Loads the current employee's company and its years; raises without one.
    static std::unique_ptr<TfrmFiscalPeriod> CreateForCompany(QWidget* owner);
    explicit TfrmFiscalPeriod(QWidget* owner);
    ~TfrmFiscalPeriod() override;

    // OK closes only when the checks pass and the save succeeds.
    void done(int result) override;

    QCheckBox* cbxUseInSystem;
    QGroupBox* gbYears;
    lw::ui::OwnerDataView* lvFiscalYears;
    QPushButton* btnCloseYear;
    QPushButton* btnReopenYear;
    QPushButton* btnActivateYear;
    QPushButton* btnNewYear;
    QPushButton* btnDeleteYear;
    QGroupBox* gbPeriods;
    QComboBox* cbTotalPeriods;
    QPushButton* btnGeneratePeriods;
    QPushButton* btnClosePeriod;
    QPushButton* btnReopenPeriod;
    lw::ui::OwnerDataView* lvFiscalPeriods;
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Load();
    TEzAggregableObjectCollection* Years() const;
    static TEzAggregableObjectCollection* Periods(TEzAggregableObject* year);
    TEzAggregableObject* SelectedYear() const;
    static fiscal::TSpan Span(TEzAggregableObject* object);
    static QString Status(TEzAggregableObject* object);
    static void SetStatus(TEzAggregableObject* object, const QString& status);
    static void SetSpan(TEzAggregableObject* object, const QString& status, const fiscal::TSpan& span);
    static int Answer(TEzAggregableObject* year, const QString& method);

    void ApplyUseInSystem();
    void YearSelected();
    void PeriodSelected();
    void RefreshYears();
    void ShowPeriods(TEzAggregableObject* year);
    void Redraw();

    void NewYear();
    void DeleteYear();
    void GeneratePeriods();
    void CloseYear();
    void ReopenYear();
    void ActivateYear();
    void ClosePeriod();
    void ReopenPeriod();
    bool Validate();
    bool Save();

    std::unique_ptr<TEzAggregableObject> FCompany;
    std::unique_ptr<TSettingKey> FSettings;
    TSettingValue* FUsedInSystem = nullptr;
    TEzAggregableObject* FShownYear = nullptr;   // whose periods the period list shows
    TFiscalListModel* FYearModel;
    TFiscalListModel* FPeriodModel;
};
