#pragma once

// What the application manager drives in the windows it opens through the window-factory
// registry. The windows implement these beside their own base class; the manager finds
// them with dynamic_cast, so no subsystem includes another.

#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"

#include <QString>
#include <memory>

class TEzAggregableObject;

// The filter both registers take from outside. A filter value is Null when not set; the
// instance messages hand their parameters over as texts, the manager typed values.
class IRegisterFilterWindow {
public:
    virtual ~IRegisterFilterWindow() = default;
    // Every filter value Null (the ledger: those of its active page).
    virtual void ResetFilter() = 0;
    virtual void SetDateFrom(const Variant& value) = 0;
    virtual void SetDateTo(const Variant& value) = 0;
    virtual void SetCheckNumber(const Variant& value) = 0;
    virtual void SetPersonType(const Variant& value) = 0;
    virtual void SetPersonID(const Variant& value) = 0;
};

// The check register ("frmCheckRegister"); reset, it shows the register unfiltered.
class ICheckRegisterWindow : public IRegisterFilterWindow {
public:
    virtual void SetEffectiveAccountID(const Variant& value) = 0;
    virtual void SetDeposit(const Variant& value) = 0;
    virtual void SetPayment(const Variant& value) = 0;
    virtual void SetSourceType(const Variant& value) = 0;
    // Runs the register's procedure with the filter values.
    virtual void LoadRegister() = 0;
};

// The master transaction ledger ("frmMTLedger"); the setters fill the general view.
class ILedgerWindow : public IRegisterFilterWindow {
public:
    // The page control on its first page (the general view).
    virtual void ShowFirstPage() = 0;
    virtual void SetAccountID(const Variant& value) = 0;
    virtual void SetReferenceNumber(const Variant& value) = 0;
    // The entry filter: the entry (operation) id, and its switch.
    virtual void SetEntryNo(const Variant& value) = 0;
    virtual void SetEntryFilter(bool on) = 0;
    virtual void SetDebit(const Variant& value) = 0;
    virtual void SetCredit(const Variant& value) = 0;
    virtual void SetSource(const Variant& value) = 0;
    // Copies the values into the filter controls and loads the active view.
    virtual void LoadLedger() = 0;
};

// The A/R aging summary ("frmARAgingSummary").
class IAgingSummaryWindow {
public:
    virtual ~IAgingSummaryWindow() = default;
    // A customer id, or an empty value for the first entry of the list.
    virtual void SetPerson(const Variant& id) = 0;
    virtual void SetDate(lw::TDateTime date) = 0;
    virtual void Refresh() = 0;
};

// "TfrmApplyCustomerAgings": prepared from its lists and date before it is shown.
class IApplyCustomerAgingsWindow {
public:
    virtual ~IApplyCustomerAgingsWindow() = default;
    virtual void LoadInterests() = 0;
    virtual bool HasUnappliedInterest() = 0;
};

// "TfrmSourceDocuments": after OK the document made from the chosen source.
class ISourceDocumentsDialog {
public:
    virtual ~ISourceDocumentsDialog() = default;
    // Hands the document over (nullptr when there is none).
    virtual std::unique_ptr<TEzAggregableObject> TakeDocument() = 0;
};

// "TfrmCheckNumberEnter": after OK the check number the printer's paper carries (trimmed).
class ICheckNumberEnter {
public:
    virtual ~ICheckNumberEnter() = default;
    virtual QString ChosenNumber() const = 0;
};

// "TfrmMakeDeposits": whether the deposits changed while it was shown.
class IMakeDepositsWindow {
public:
    virtual ~IMakeDepositsWindow() = default;
    virtual bool ResultFlag() const = 0;
};

// "TObjectDestroyer": made on an object, it has gathered the object's dependencies.
class IObjectDestroyer {
public:
    virtual ~IObjectDestroyer() = default;
    // No gathered dependency holds an object.
    virtual bool CanDelete() = 0;
    // One transaction: "Release" first when asked, then the object deleted; false after a
    // rollback.
    virtual bool Delete() = 0;
};
