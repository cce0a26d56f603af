#pragma once

// What the application manager asks of the transaction windows it opens by class
// name ("TfrmShowAdjustments", "TfrmApplyCustomerAgings"), and its steps around them
// written once, so the shell needs none of the windows' headers.

#include "platform/core/DateTime.h"

#include <QString>

class QWidget;

// The adjustments of one journal entry.
class IOperationAdjustmentsWindow {
public:
    virtual ~IOperationAdjustmentsWindow() = default;
    // Reads the entry's adjustments; database errors reach the caller.
    virtual void LoadOperation(int operationId) = 0;
};

// The aging interest still to apply.
class IApplyCustomerAgingsWindow {
public:
    virtual ~IApplyCustomerAgingsWindow() = default;
    // "ALL" or ids each followed by ";", and the date of the application.
    virtual void Prepare(const QString& invoices, const QString& customers, lw::TDateTime date) = 0;
    virtual void LoadInterests() = 0;
    virtual bool HasUnappliedInterest() = 0;
};

// Creates "TfrmShowAdjustments" for the entry, shows it modally and frees it.
void ShowOperationAdjustments(QWidget* owner, int operationId);
// Creates "TfrmApplyCustomerAgings" with the lists and date and loads it; false
// without showing it when nothing is left to apply, else shows it modally and frees it.
bool ShowCustomerAgings(QWidget* owner, const QString& invoices, const QString& customers, lw::TDateTime date);
