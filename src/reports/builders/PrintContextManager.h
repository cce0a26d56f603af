#pragma once

// Maps the print context of an object list ("Customers" for Customers.lst) to the
// report whose definition names that list as its constraint, and shows it with
// the values of the list's query.

#include "controls/manager/Observer.h"
#include "controls/manager/ReportParameters.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class TEZDataProvider;
class TEzAggregableObjectCollection;

class TPrintContextManager {
public:
    explicit TPrintContextManager(TEZDataProvider* provider) : FProvider(provider) {}
    virtual ~TPrintContextManager() = default;
    TPrintContextManager(const TPrintContextManager&) = delete;
    TPrintContextManager& operator=(const TPrintContextManager&) = delete;

    virtual bool CanPrint(const QString& context) = 0;
    // The package of the context's report; the report name goes into context. False when none.
    virtual bool FindReport(QString& package, QString& context) = 0;
    // Shows the context's report into Owner; result: its factory, empty when nothing was built.
    virtual void Print(const QString& context, const QString& query, TObserverPtr& result, const Variant& panelValue) = 0;

protected:
    TEZDataProvider* FProvider;
};

class TConstraintPrintContextManager : public TPrintContextManager {
public:
    // Loads every report definition now.
    explicit TConstraintPrintContextManager(TEZDataProvider* provider);
    ~TConstraintPrintContextManager() override;

    // Some definition's constraint, without ".lst", equals the context (case counts).
    bool CanPrint(const QString& context) override;
    // The first definition whose constraint, without ".lst", equals the context and
    // that lists a package.
    bool FindReport(QString& package, QString& context) override;
    // Through the report manager with keep-filler true; a query with a name other than
    // DateFrom, DateTo, ObjectID, PersonID and ShowPosted gives no parameters; a value
    // that does not convert raises and nothing is shown.
    void Print(const QString& context, const QString& query, TObserverPtr& result, const Variant& panelValue) override;

    // The query's values; nullptr when a pair has another name. Raises on a bad value.
    static std::shared_ptr<TReportParameters> ParseQuery(const QString& query);

    // Where the next report goes (nullptr: the main window).
    QWidget* Owner() const { return FOwner; }
    void SetOwner(QWidget* owner) { FOwner = owner; }
    TEzAggregableObjectCollection* Definitions() const { return FDefinitions.get(); }

private:
    std::unique_ptr<TEzAggregableObjectCollection> FDefinitions;
    QPointer<QWidget> FOwner;
};
