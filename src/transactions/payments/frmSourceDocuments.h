#pragma once

// "Select Source Document": a document kind made from another (an invoice from a sales
// order, a receipt from a purchase order, ...) starts from a chosen approved source; the
// builder makes the new, unsaved document from it.

#include "controls/manager/ManagedWindows.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <memory>

class QLabel;
class TEzAggregableObject;
class TEzAggregableObjectCollection;
class TEZDataProvider;
class TEZComboBoxEx;
class TObjListDefRes;
class TObjectListProvider;
class TObjListViewAdapter;
namespace lw::ui {
class OwnerDataView;
}

// What the dialog shows about the kind to be made.
struct TDocumentInfo {
    QString DocumentName;
    QString PersonClassName;
    QString PersonKind;
    // The source classes, in the order of the relation rows; the first is offered.
    QStringList SourceClasses;
};

class TDependedDocumentsBuilder {
public:
    void GetDocumentInfo(TEZDataProvider* provider, const QString& className, TDocumentInfo& info) const;
    // The new document made from the selected common document record; nullptr for a
    // kind that is not made from a source.
    std::unique_ptr<TEzAggregableObject> BuildDocument(const QString& className, TEzAggregableObject& selected) const;
};

class TfrmSourceDocuments : public QDialog, public ISourceDocumentsDialog {
    Q_OBJECT
public:
    explicit TfrmSourceDocuments(const QString& className, QWidget* owner = nullptr);
    ~TfrmSourceDocuments() override;

    std::unique_ptr<TEzAggregableObject> TakeDocument() override;

    const TDocumentInfo& Info() const { return FInfo; }
    TEZComboBoxEx* Persons() const { return cbPersons; }
    lw::ui::OwnerDataView* List() const { return lvList; }
    TObjectListProvider* ListProvider() const { return FListProvider.get(); }

    void done(int result) override;

private:
    void LoadDocuments();

    QString FClassName;
    TDependedDocumentsBuilder FBuilder;
    TDocumentInfo FInfo;
    std::unique_ptr<TObjListDefRes> FListDef;
    std::unique_ptr<TObjectListProvider> FListProvider;
    std::unique_ptr<TObjListViewAdapter> FAdapter;
    std::unique_ptr<TEzAggregableObject> FBuiltDocument;
    QLabel* lPersonType = nullptr;
    QLabel* lblDescription = nullptr;
    TEZComboBoxEx* cbPersons = nullptr;
    lw::ui::OwnerDataView* lvList = nullptr;
};
