#pragma once

#include "platform/report/Layout.h"
#include "platform/report/Renderer.h"
#include "platform/report/Report.h"

#include <memory>
#include <vector>

namespace lw::report {

// Our report: a layout read from its file with its bound tables and parameters.
class LayoutReport : public Report {
public:
    LayoutReport(std::shared_ptr<const Layout> layout, QString name);
    ~LayoutReport() override;

    QString Name() const override { return FName; }
    void DiscardSavedData() override {}
    ReportTable& Table(int index) override;
    ReportParameterField& ParameterField(int index) override;
    void ReadRecords() override;
    void PrintOut() override;
    void Export(bool prompt) override;
    std::shared_ptr<const Document> Pages() override;

    const Layout& GetLayout() const { return *FLayout; }

private:
    class BoundTable;
    class Parameter;

    std::shared_ptr<const Layout> FLayout;
    QString FName;
    std::vector<std::unique_ptr<BoundTable>> FTables;
    std::vector<std::unique_ptr<Parameter>> FParameters;
    ReportData FData;                            // as of the last ReadRecords
    std::shared_ptr<const Document> FPages;      // laid out from FData on first use
};

}  // namespace lw::report
