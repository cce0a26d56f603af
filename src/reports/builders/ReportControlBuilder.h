#pragma once

// The report-parameter control builders: each turns the parameter panel into the
// panel of one report kind (which controls show, their captions, the lookups'
// contents, default dates, the caller's values and the panel's height).

#include "reports/builders/IReportBuilders.h"

#include <QString>
#include <memory>

class IReportParameters;
class QLabel;
class QWidget;
class TEZComboBoxEx;
class TEzAggregableObjectCollection;
class TReportFrame;

class TReportControlBuilder : public IReportControlBuilder {
public:
    IReportControl* GetReportControl() override = 0;
    void SetDefaultDates() override {}
    void BuildSortControls() override {}
    void PrepareControls() override {}
    void BuildKindControls() override {}
    void LoadParameters() override {}
    void ArrangeControls() override {}
    void ShowControl() override {}
};

class TReportFrameControlBuilder : public TReportControlBuilder {
public:
    // frame: not owned; parameters: the caller's values (nullptr: none).
    TReportFrameControlBuilder(TReportFrame* frame, std::shared_ptr<IReportParameters> parameters);

    IReportControl* GetReportControl() override;
    void ShowControl() override;

protected:
    TReportFrame& Frame() const { return *FFrame; }
    IReportParameters* Parameters() const { return FParameters.get(); }

    // The as-of date (now), and with the range the from-date (now less 30 days).
    void ShowDateTo();
    void ShowDateRange();
    // The caption, its panel as wide as the caption, both panels shown.
    void Caption(QLabel* label, QWidget* captionPanel, QWidget* lookupPanel, const QString& caption);
    void PersonCaption(const QString& caption);
    void ItemCaption(const QString& caption);
    // "All" and the persons of the class by "Number" and "Name"; customers as a tree.
    void PersonLookup(TEZComboBoxEx* combo, const QString& className, bool tree);
    // The chart of accounts as a tree, coloured by account type.
    void AccountLookup(TEZComboBoxEx* combo);
    // The documents of the class by their "Document"'s number.
    void DocumentLookup(TEZComboBoxEx* combo, const QString& className);
    // Through the manager's collections, or every object of the class.
    static TEzAggregableObjectCollection* ManagedCollection(const QString& name);
    static TEzAggregableObjectCollection* AllObjects(const QString& className);

    void LoadObjectID();
    void LoadDateToAndPerson();
    void LoadDeposits();

    void ArrangeTwoRows();
    void ArrangeOneRow();
    void ArrangeSecondRowOnly();

private:
    TReportFrame* FFrame;
    std::shared_ptr<IReportParameters> FParameters;
};

class TReportSortableControlBuilder : public TReportFrameControlBuilder {
public:
    using TReportFrameControlBuilder::TReportFrameControlBuilder;
    void ArrangeControls() override { ArrangeTwoRows(); }
};

class TReportSingleControlBuilder : public TReportSortableControlBuilder {
public:
    using TReportSortableControlBuilder::TReportSortableControlBuilder;
    void ArrangeControls() override { ArrangeOneRow(); }
};

class TReportDateToControlBuilder : public TReportSortableControlBuilder {
public:
    using TReportSortableControlBuilder::TReportSortableControlBuilder;
    void SetDefaultDates() override { ShowDateTo(); }
};

class TReportDateToSingleControlBuilder : public TReportDateToControlBuilder {
public:
    using TReportDateToControlBuilder::TReportDateToControlBuilder;
    void ArrangeControls() override;
};

class TReportPostedControlBuilder : public TReportDateToControlBuilder {
public:
    using TReportDateToControlBuilder::TReportDateToControlBuilder;
    void BuildKindControls() override;
};

class TReportDatesControlBuilder : public TReportDateToControlBuilder {
public:
    using TReportDateToControlBuilder::TReportDateToControlBuilder;
    void SetDefaultDates() override { ShowDateRange(); }
    void ArrangeControls() override { ArrangeOneRow(); }
};

class TReportDatesPostedControlBuilder : public TReportDatesControlBuilder {
public:
    using TReportDatesControlBuilder::TReportDatesControlBuilder;
    void BuildKindControls() override;
    void ArrangeControls() override { ArrangeTwoRows(); }
};

// Sales person, and customer under "Use Sales Person".
class TReportCustomerSOAControlBuilder : public TReportDatesControlBuilder {
public:
    using TReportDatesControlBuilder::TReportDatesControlBuilder;
    void BuildKindControls() override;
    void ArrangeControls() override { ArrangeTwoRows(); }
};

class TReportAccountReportControlBuilder : public TReportDatesControlBuilder {
public:
    using TReportDatesControlBuilder::TReportDatesControlBuilder;
    void BuildKindControls() override;
    void LoadParameters() override { LoadObjectID(); }
    void ArrangeControls() override { ArrangeTwoRows(); }
};

class TReportDatesVendorsControlBuilder : public TReportDatesControlBuilder {
public:
    using TReportDatesControlBuilder::TReportDatesControlBuilder;
    void BuildKindControls() override;
    void ArrangeControls() override { ArrangeTwoRows(); }
};

class TReportChecksControlBuilder : public TReportDatesControlBuilder {
public:
    using TReportDatesControlBuilder::TReportDatesControlBuilder;
    void BuildKindControls() override;
    void ArrangeControls() override { ArrangeTwoRows(); }
};

// The bank and cash accounts, after "All".
class TReportCheckRegisterControlBuilder : public TReportDatesControlBuilder {
public:
    using TReportDatesControlBuilder::TReportDatesControlBuilder;
    void BuildKindControls() override;
    void ArrangeControls() override { ArrangeTwoRows(); }
};

class TReportDepositsControlBuilder : public TReportDatesControlBuilder {
public:
    using TReportDatesControlBuilder::TReportDatesControlBuilder;
    void BuildKindControls() override;
    void LoadParameters() override { LoadDeposits(); }
    void ArrangeControls() override { ArrangeTwoRows(); }
};

class TReportDateToSalesPersonsControlBuilder : public TReportDateToControlBuilder {
public:
    using TReportDateToControlBuilder::TReportDateToControlBuilder;
    void BuildKindControls() override;
};

class TReportDateToCustomersControlBuilder : public TReportDateToControlBuilder {
public:
    using TReportDateToControlBuilder::TReportDateToControlBuilder;
    void BuildKindControls() override;
    void LoadParameters() override { LoadDateToAndPerson(); }
};

// The customer tree and, beside it, the show-posted box as "With balances below
// credit limit only".
class TReportCreditLimitControlBuilder : public TReportDateToControlBuilder {
public:
    using TReportDateToControlBuilder::TReportDateToControlBuilder;
    void BuildKindControls() override;
    void LoadParameters() override { LoadDateToAndPerson(); }
};

class TReportDateToVendorsControlBuilder : public TReportDateToControlBuilder {
public:
    using TReportDateToControlBuilder::TReportDateToControlBuilder;
    void BuildKindControls() override;
    void LoadParameters() override { LoadDateToAndPerson(); }
};

class TReportDateToPayeesControlBuilder : public TReportDateToControlBuilder {
public:
    using TReportDateToControlBuilder::TReportDateToControlBuilder;
    void BuildKindControls() override;
};

// A document report: the document lookup alone in the second row.
class TReportDocumentControlBuilder : public TReportFrameControlBuilder {
public:
    using TReportFrameControlBuilder::TReportFrameControlBuilder;
    void BuildKindControls() override { BuildDocumentControls(); }
    void LoadParameters() override { LoadObjectID(); }
    void ArrangeControls() override { ArrangeSecondRowOnly(); }

protected:
    virtual void BuildDocumentControls() = 0;
};

#define LW_DOCUMENT_CONTROL_BUILDER(Name)                                                                             \
    class Name : public TReportDocumentControlBuilder {                                                               \
    public:                                                                                                           \
        using TReportDocumentControlBuilder::TReportDocumentControlBuilder;                                           \
                                                                                                                      \
    protected:                                                                                                        \
        void BuildDocumentControls() override;                                                                        \
    };

LW_DOCUMENT_CONTROL_BUILDER(TReportPOControlBuilder)
LW_DOCUMENT_CONTROL_BUILDER(TReportSOControlBuilder)
LW_DOCUMENT_CONTROL_BUILDER(TReportInvoiceControlBuilder)
LW_DOCUMENT_CONTROL_BUILDER(TReportReceiptControlBuilder)
LW_DOCUMENT_CONTROL_BUILDER(TReportReturnPOControlBuilder)
LW_DOCUMENT_CONTROL_BUILDER(TReportReturnPOReceiptControlBuilder)
LW_DOCUMENT_CONTROL_BUILDER(TReportReturnSOControlBuilder)
LW_DOCUMENT_CONTROL_BUILDER(TReportCreditMemoControlBuilder)
// The received payments by customer number, number and amount.
LW_DOCUMENT_CONTROL_BUILDER(TReportReceiptPaymentControlBuilder)

#undef LW_DOCUMENT_CONTROL_BUILDER
