#pragma once

#include "controls/localizer/LocalizerManager.h"

#include <QDialog>
#include <memory>
#include <vector>

#include "platform/ui/grids/DataGridColumn.h"

class QListWidget;
class QMenu;
class QPushButton;
class TEzArrayDataset;
class TEzLocalizerLanguageForm;

namespace lw::ui {
class DataGrid;
}

// Edits a copy of the localizer's dictionary: the languages, and per record the key
// and its text in the selected language. OK writes the copy into the translator.
class TEzLocalizerDictionaryForm : public QDialog {
    Q_OBJECT
public:
    explicit TEzLocalizerDictionaryForm(TEzLocalizerManager* manager);
    ~TEzLocalizerDictionaryForm() override;

    void SetTranslator(TEzLocalizerTranslator* translator) { FTranslator = translator; }
    // Fills the working records and the languages from the translator.
    void LoadFromTranslator();

    const std::vector<std::unique_ptr<TEzValueRecord>>& WorkingRecords() const { return FWorkingRecords; }
    const QString& EditingLanguage() const { return FEditingLanguage; }
    static int SortColumn() { return FSortColumn; }
    QStringList LanguageList() const;
    QListWidget* ListBoxLang() const { return FListBoxLang; }
    lw::ui::DataGrid* DBGrid() const { return FDBGrid; }
    TEzArrayDataset* Dataset() const { return FDataset.get(); }
    TEzLocalizerLanguageForm* LanguageForm() const { return FLanguageForm.get(); }
    QMenu* PopupMenuLang() const { return FPopupMenuLang; }

    void SetupFields();
    void PostPending();
    void Apply();
    void SortRecords();
    // Whether another record than row has the row's text in the column's element.
    bool RecordTextExists(int row, int column) const;
    static int CompareRecords(const TEzValueRecord& a, const TEzValueRecord& b);

    void InsertClicked();
    void EditClicked();
    void DeleteClicked();
    void OkClicked();
    void TitleClicked(int column);
    void AddLanguage();
    void EditLanguage();
    void DeleteLanguage();
    void LanguageClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Every column max(150, the grid's width / columns) wide.
    void FitColumns(QVector<lw::ui::DataGridColumn>& columns) const;
    int SelectedLanguage() const;
    bool LanguageListed(const QString& name) const;
    void AttachDataset(bool withFields);
    void Refresh();
    void GridChanged();
    // The element a grid column shows: 0 for the key, the selected language's, -1 without one.
    int Element(int column) const;

    TEzLocalizerManager* FManager;
    TEzLocalizerTranslator* FTranslator = nullptr;
    std::vector<std::unique_ptr<TEzValueRecord>> FWorkingRecords;
    QString FEditingLanguage;
    static int FSortColumn;
    std::unique_ptr<TEzLocalizerLanguageForm> FLanguageForm;
    std::unique_ptr<TEzArrayDataset> FDataset;
    lw::ui::DataGrid* FDBGrid;
    QListWidget* FListBoxLang;
    QMenu* FPopupMenuLang;
    QPushButton *FbtnInsert, *FbtnEdit, *FbtnDelete, *FbtnOk, *FbtnCancel;
};
