/*
 * Carries the dates, ids and posted flag of a report as one object behind an interface, so that
 * whoever shares the pointer sees later changes too. The setters store what they are given without
 * checking it, not even that the first date precedes the second.
 */
#pragma once

// The values a caller hands a report through its parameter panel.

#include "platform/core/DateTime.h"
#include "platform/core/Variant.h"

#include <memory>

using lw::TDateTime;

class IReportParameters {
public:
    virtual ~IReportParameters() = default;
    virtual TDateTime GetDateFrom() const = 0;
    virtual TDateTime GetDateTo() const = 0;
    // Ids are Variants, so an id that was not set can be told from a real one.
    virtual Variant GetPersonID() const = 0;
    virtual Variant GetObjectID() const = 0;
    virtual bool GetShowPosted() const = 0;
    virtual void SetDateFrom(TDateTime value) = 0;
    virtual void SetDateTo(TDateTime value) = 0;
    virtual void SetPersonID(const Variant& value) = 0;
    virtual void SetObjectID(const Variant& value) = 0;
    virtual void SetShowPosted(bool value) = 0;
};

// Plain storage: dates 0, ids Unassigned and ShowPosted false until set.
class TReportParameters : public IReportParameters {
public:
    TDateTime GetDateFrom() const override { return FDateFrom; }
    TDateTime GetDateTo() const override { return FDateTo; }
    Variant GetPersonID() const override { return FPersonID; }
    Variant GetObjectID() const override { return FObjectID; }
    bool GetShowPosted() const override { return FShowPosted; }
    void SetDateFrom(TDateTime value) override { FDateFrom = value; }
    void SetDateTo(TDateTime value) override { FDateTo = value; }
    void SetPersonID(const Variant& value) override { FPersonID = value; }
    void SetObjectID(const Variant& value) override { FObjectID = value; }
    void SetShowPosted(bool value) override { FShowPosted = value; }

private:
    // A date that was never set reads the same as one set to 0; nothing records the difference.
    TDateTime FDateFrom = 0;
    TDateTime FDateTo = 0;
    Variant FPersonID;
    Variant FObjectID;
    bool FShowPosted = false;
};

using TReportParametersPtr = std::shared_ptr<TReportParameters>;
