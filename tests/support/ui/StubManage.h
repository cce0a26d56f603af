/*
 * Lets code that depends on IManage run without an application behind it. Requests to open, draw,
 * save or refresh do nothing, and queries return null, false, zero or empty text, except that
 * dates are accepted. Nothing is remembered between calls: after SetStayOpen, GetStayOpen still
 * returns false. A test derives from the class and overrides the calls it cares about.
 */
#pragma once

#include "controls/manager/IManage.h"

#include <QString>

namespace lw::test {

// An application manager that answers everything with nothing: no objects, no
// numbers, no saved state, every date valid. Tests and benches override what they need.
class StubManage : public IManage {
public:
    // The Variant is left as the caller passed it.
    void EditObject(const QString&, TEzAggregableObject*, Variant&) override {}
    void OpenPage(const QString&, bool) override {}
    TOwnedCollection GetCollection(const QString&) override { return nullptr; }
    TEzAggregableObject* CurrentEmployee() const override { return nullptr; }
    TEZDataProvider* DataProvider() const override { return nullptr; }
    TCollectionProvider* CollectionProvider() const override { return nullptr; }
    void RefreshActivePage() override {}
    void NextNumber(const QString&, int& number, QString& text) override
    {
        // Both outputs are written, so the caller does not go on with stale values.
        number = 0;
        text.clear();
    }
    void IncrementGenerator(const QString&) override {}
    bool IsValidDate(lw::TDateTime) override { return true; }
    lw::TDateTime FiscalYearStart() override { return 0; }
    lw::TDateTime FiscalYearEnd() override { return 0; }
    void UpdateStatusBar() override {}
    void RestoreFormState(QWidget*) override {}
    void SaveFormState(QWidget*) override {}
    bool GetStayOpen(const QString&) override { return false; }
    bool SetStayOpen(const QString&, bool) override { return false; }
    void SetupGrid(ISortGrid*) override {}
    void GridTitleClick(ISortGrid&, const QString&) override {}
    void DrawGridTitle(ISortGrid&, QPainter&, bool&, const QRect&, const TGridTitle&) override {}
    bool IsLogoShown(const QString&) override { return false; }
    void GetPathValue(TEzAggregableObject*, const QString&, QString& text) override { text.clear(); }
    void SetPendingLogin(const TPendingLogin&) override {}
    const QString& UserName() const override { return FNoName; }
    const QString& ServerName() const override { return FNoName; }
    const QString& DatabaseName() const override { return FNoName; }

private:
    // The name getters return references, so the string must live in the object; a local one would
    // dangle on return.
    QString FNoName;
};

}  // namespace lw::test
