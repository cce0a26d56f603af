#pragma once

// The parameter panel above a report's viewer: every control any report needs
// (dates, refresh, sort choice, show-posted box, a person and an item lookup),
// all hidden until a control builder shows the ones its report kind uses. It
// answers the report's parameters from its controls and asks its factory for
// previews and re-sorts.

#include "controls/manager/IReportControl.h"
#include "controls/manager/ObserverList.h"
#include "controls/manager/ReportParameters.h"
#include "reports/windows/WidgetReportWindow.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class TEZComboBoxEx;

namespace lw::ui {
class DateEdit;
}

class TReportFrame : public QWidget,
                     public TUncountedObserver,
                     public TWidgetReportWindow,
                     public IReportParameters,
                     public IReportControl {
    Q_OBJECT
public:
    static constexpr int FrameWidth = 680;
    static constexpr int FrameHeight = 59;
    static constexpr int FirstRowHeight = 28;
    static constexpr int SecondRowHeight = 29;

    // The owner becomes the parent; the frame starts hidden with the from-date at now.
    explicit TReportFrame(QWidget* owner);
    // Tells the observers to drop the panel.
    ~TReportFrame() override;

    // IObserver
    void Update(const TReportMessage& message) override;

    // IReportParameters
    TDateTime GetDateFrom() const override;
    TDateTime GetDateTo() const override;
    Variant GetPersonID() const override;
    Variant GetObjectID() const override;
    bool GetShowPosted() const override;
    void SetDateFrom(TDateTime value) override;
    void SetDateTo(TDateTime value) override;
    void SetPersonID(const Variant& value) override;
    void SetObjectID(const Variant& value) override;
    void SetShowPosted(bool value) override;

    // IReportControl
    void SetSortFields(const TSortFieldList& fields) override;
    IReportWindow* GetWindow() override { return this; }
    // Frees the frame once control is back in the event loop.
    void Dispose() override;
    // The date check, then a preview request to the factory.
    void Refresh() override;
    IReportParameters* GetParameters() override { return this; }
    std::weak_ptr<const void> LivenessToken() const override { return FControlAlive; }

    virtual void UpdatePersonItemState();
    virtual void UpdateUseItemState();
    virtual void BeginWait();
    virtual void EndWait();

    // The sort request's payload: empty for "Default", else the chosen field with
    // the panel's direction.
    TReportPayload GetSortData() const;
    void cbPersonChange() { UpdatePersonItemState(); }

    bool Shown() const { return FShown; }
    bool Descending() const { return FDescending; }

    // The controls, as the builders shape them.
    QWidget* barFirst;
    QWidget* pnlFirstContainer;
    QWidget* pnlRefresh;
    QPushButton* btnRefresh;
    QWidget* pnlDateFrom;
    QLabel* lblDateFrom;
    lw::ui::DateEdit* edtDateFrom;
    QWidget* pnlDateTo;
    QLabel* lblDateTo;
    lw::ui::DateEdit* edtDateTo;
    QWidget* pnlSortBy;
    QLabel* lblSortby;
    QComboBox* cbxSortList;
    QToolButton* btnSortOrder;
    QWidget* barSecond;
    QWidget* pnlSecond;
    QWidget* pnlShowPosted;
    QCheckBox* cbxShowPosted;
    QWidget* pnlPersonCaption;
    QLabel* lblPerson;
    QWidget* pnlPerson;
    TEZComboBoxEx* cbPerson;
    QWidget* pnlItemCaption;
    QLabel* lblItem;
    QWidget* pnlItem;
    TEZComboBoxEx* cbItem;
    QWidget* pnlUseItem;
    QCheckBox* cbxUseItem;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void btnRefreshClick() { Refresh(); }
    void cbxSortListChange();
    void btnSortOrderClick();
    void cbxUseItemClick() { UpdateUseItemState(); }
    void FillSortList();
    void ShowSortGlyph();
    void NotifyAll(int32_t code, TReportPayload payload = {});

    TSortFieldList FSortFields;
    bool FDescending = false;
    bool FShown = false;
    std::shared_ptr<const int> FControlAlive = std::make_shared<const int>(0);
};
