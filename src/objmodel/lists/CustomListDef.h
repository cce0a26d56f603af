#pragma once

#include "objmodel/core/DynaMethod.h"
#include "objmodel/lists/ObjectListColumn.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class IListMenuSink;
class TDOMEntity;

// A named list definition of "ListDefinition.xml" (program folder): the columns
// of a list of business objects, what to preload for it, and the entries of the
// list window's actions and reports menus.
class TCustomListDef {
public:
    using TMenuClick = std::function<void(TDynaMethod*)>;

    TCustomListDef();
    virtual ~TCustomListDef();
    TCustomListDef(const TCustomListDef&) = delete;
    TCustomListDef& operator=(const TCustomListDef&) = delete;

    // Reads the definition called name. Errors: "Root Object Definition Element
    // not found.", "%s Object list provider data not found", the file error, and
    // the conversion errors of missing or malformed entries (the definition is
    // then partly filled).
    virtual void Load(const QString& name);
    // Frees the columns and the menu entries; the menu items made for the
    // entries are removed from their menus first.
    void Clear();

    int ColumnCount() const { return int(FColumns.size()); }
    TObjectListColumn* GetColumn(int index) const { return FColumns.at(size_t(index)).get(); }
    TObjectListColumn* AddColumn();

    const QString& Name() const { return FName; }
    void SetName(const QString& value) { FName = value; }
    const QString& FormCaption() const { return FFormCaption; }
    void SetFormCaption(const QString& value) { FFormCaption = value; }
    const QString& ClassDescription() const { return FClassDescription; }
    void SetClassDescription(const QString& value) { FClassDescription = value; }
    bool EditableList() const { return FEditableList; }
    bool MayBeInactives() const { return FMayBeInactives; }
    const QString& ChildLinkName() const { return FChildLinkName; }
    void SetChildLinkName(const QString& value) { FChildLinkName = value; }
    const QString& SelfLinkFieldName() const { return FSelfLinkFieldName; }
    void SetSelfLinkFieldName(const QString& value) { FSelfLinkFieldName = value; }
    int ReleaseBeforeDelete() const { return FReleaseBeforeDelete; }
    const QStringList& AggregationInfos() const { return FAggregationInfos; }
    void SetAggregationInfos(const QStringList& value) { FAggregationInfos = value; }
    const QString& ClassName() const { return FClassName; }
    void SetClassName(const QString& value) { FClassName = value; }

    IListMenuSink* ActionsMenu() const { return FActionsMenu; }
    void SetActionsMenu(IListMenuSink* menu) { FActionsMenu = menu; }
    IListMenuSink* ReportsMenu() const { return FReportsMenu; }
    void SetReportsMenu(IListMenuSink* menu) { FReportsMenu = menu; }
    const TMenuClick& OnMenuItemClick() const { return FOnMenuItemClick; }
    void SetOnMenuItemClick(TMenuClick handler) { FOnMenuItemClick = std::move(handler); }

    int MenuActionCount() const { return int(FMenuActions.size()); }
    TDynaMethod* MenuAction(int index) const { return FMenuActions.at(size_t(index)).get(); }
    int MenuReportCount() const { return int(FMenuReports.size()); }
    TDynaMethod* MenuReport(int index) const { return FMenuReports.at(size_t(index)).get(); }

protected:
    std::vector<std::unique_ptr<TObjectListColumn>>& Columns() { return FColumns; }

private:
    void LoadMenu(TDOMEntity& list, const QString& setName, const QString& setClass, IListMenuSink* menu,
                  std::vector<std::unique_ptr<TDynaMethod>>& methods, IListMenuSink*& usedSink);
    void ClearMenu(std::vector<std::unique_ptr<TDynaMethod>>& methods, IListMenuSink*& usedSink);

    QString FName;
    QString FFormCaption;
    QString FClassDescription;
    bool FEditableList = false;
    bool FMayBeInactives = false;
    QString FChildLinkName;
    QString FSelfLinkFieldName;
    int FReleaseBeforeDelete = 0;
    QStringList FAggregationInfos;
    QString FClassName;
    std::vector<std::unique_ptr<TObjectListColumn>> FColumns;
    IListMenuSink* FActionsMenu = nullptr;
    IListMenuSink* FReportsMenu = nullptr;
    std::vector<std::unique_ptr<TDynaMethod>> FMenuActions;
    std::vector<std::unique_ptr<TDynaMethod>> FMenuReports;
    IListMenuSink* FActionsSink = nullptr;   // the menus the current items were added to
    IListMenuSink* FReportsSink = nullptr;
    TMenuClick FOnMenuItemClick;
};
