// The dictionary editor of the localizer.
#include "controls/localizer/LocalizerDictionaryForm.h"

#include "controls/localizer/LocalizerLanguageForm.h"
#include "objmodel/collections/EzArrayDataset.h"
#include "platform/ui/grids/DataGrid.h"
#include "platform/ui/grids/DataGridModel.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/app/ModalRunner.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

// Counts the elements of a record, not the grid's columns: 0 is the key and 3 the language in row
// 2. Being static, it is within reach of CompareRecords and outlives the form.
int TEzLocalizerDictionaryForm::FSortColumn = 0;

namespace {

// These names tie the dataset's fields to the grid's columns; the value handler and SetupFields
// rely on the same two.
const QString KeyField = QStringLiteral("KEY_VALUE");
const QString ValueField = QStringLiteral("VALUE");

// Cells whose text another record has too are drawn on the highlight colour.
class DictionaryCellDelegate : public QStyledItemDelegate {
public:
    explicit DictionaryCellDelegate(TEzLocalizerDictionaryForm* form) : QStyledItemDelegate(form), FForm(form) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base class fills in the option first; done later, it would overwrite the changes
        // below.
        QStyledItemDelegate::initStyleOption(option, index);
        // Each cell drawn costs a pass over the records, up to the first match.
        if (!FForm->RecordTextExists(index.row(), index.column()))
            return;
        const bool focused = (option->state & QStyle::State_Selected) && (option->state & QStyle::State_HasFocus);
        if (focused) {
            option->palette.setColor(QPalette::Highlight, QColor(128, 0, 0));
        } else {
            // A selected cell is painted in the highlight colour, so the state is taken off to let
            // the background brush show.
            option->state &= ~QStyle::State_Selected;
            option->backgroundBrush = QColor(255, 214, 214);
        }
    }

private:
    TEzLocalizerDictionaryForm* FForm;
};

}  // namespace

TEzLocalizerDictionaryForm::TEzLocalizerDictionaryForm(TEzLocalizerManager* manager)
    : FManager(manager), FLanguageForm(std::make_unique<TEzLocalizerLanguageForm>())
{
    setObjectName(QStringLiteral("EzLocalizerDictionaryForm"));
    setWindowTitle(QStringLiteral("Dictionary"));
    resize(640, 420);

    FDBGrid = new lw::ui::DataGrid(this);
    FDBGrid->setObjectName(QStringLiteral("DBGrid"));
    // setItemDelegate takes no ownership; the delegate is deleted as a child of the form.
    FDBGrid->setItemDelegate(new DictionaryCellDelegate(this));
    FDBGrid->verticalHeader()->setDefaultSectionSize(FDBGrid->fontMetrics().height() + 6);
    connect(FDBGrid, &lw::ui::DataGrid::TitleClicked, this, &TEzLocalizerDictionaryForm::TitleClicked);

    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlRight"));
    auto* side = new QVBoxLayout(panel);
    side->setContentsMargins(0, 0, 0, 0);
    const auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, panel);
        b->setObjectName(QString::fromLatin1(name));
        // Buttons in a dialog are auto-default, and Enter pressed in the grid could otherwise
        // click one.
        b->setAutoDefault(false);
        side->addWidget(b);
        return b;
    };
    FbtnInsert = button("btnInsert", QStringLiteral("Insert"));
    FbtnEdit = button("btnEdit", QStringLiteral("Edit"));
    FbtnDelete = button("btnDelete", QStringLiteral("Delete"));
    FbtnOk = button("btnOk", QStringLiteral("OK"));
    FbtnCancel = button("btnCancel", QStringLiteral("Cancel"));
    FListBoxLang = new QListWidget(panel);
    FListBoxLang->setObjectName(QStringLiteral("ListBoxLang"));
    FListBoxLang->setContextMenuPolicy(Qt::CustomContextMenu);
    side->addWidget(FListBoxLang, 1);
    panel->setFixedWidth(130);

    FPopupMenuLang = new QMenu(this);
    FPopupMenuLang->setObjectName(QStringLiteral("PopupMenuLang"));
    const auto item = [&](const char* name, const QString& caption, void (TEzLocalizerDictionaryForm::*slot)()) {
        QAction* action = FPopupMenuLang->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
    };
    item("pmiAdd", QStringLiteral("Add"), &TEzLocalizerDictionaryForm::AddLanguage);
    item("pmiEdit", QStringLiteral("Edit"), &TEzLocalizerDictionaryForm::EditLanguage);
    item("pmiDelete", QStringLiteral("Delete"), &TEzLocalizerDictionaryForm::DeleteLanguage);
    connect(FListBoxLang, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { FPopupMenuLang->popup(FListBoxLang->viewport()->mapToGlobal(at)); });
    // itemClicked comes from the mouse, not from setCurrentRow, so the methods that move the
    // current row call SetupFields themselves.
    connect(FListBoxLang, &QListWidget::itemClicked, this, &TEzLocalizerDictionaryForm::LanguageClicked);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(FDBGrid, 1);
    layout->addWidget(panel);

    connect(FbtnInsert, &QPushButton::clicked, this, &TEzLocalizerDictionaryForm::InsertClicked);
    connect(FbtnEdit, &QPushButton::clicked, this, &TEzLocalizerDictionaryForm::EditClicked);
    connect(FbtnDelete, &QPushButton::clicked, this, &TEzLocalizerDictionaryForm::DeleteClicked);
    connect(FbtnOk, &QPushButton::clicked, this, &TEzLocalizerDictionaryForm::OkClicked);
    // Nothing has to be undone: until Apply, the changes are in FWorkingRecords only.
    connect(FbtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Comes last, as it needs the grid, and its handlers read the language list.
    AttachDataset(false);
}

TEzLocalizerDictionaryForm::~TEzLocalizerDictionaryForm()
{
    // The grid is a child widget and is deleted after the members, FDataset among them, so it has
    // to let go of the table first.
    FDBGrid->SetTable(nullptr);
}

// The fields are given to the dataset when it is made, so a change of fields means a new dataset.
// It reaches FWorkingRecords through the handlers set here, and each new one needs all of them. It
// is left closed; SetupFields opens the one with fields.
void TEzLocalizerDictionaryForm::AttachDataset(bool withFields)
{
    QVector<lw::db::FieldDef> fields;
    if (withFields)
        fields = {{KeyField, lw::db::FieldType::String}, {ValueField, lw::db::FieldType::String}};
    auto dataset = std::make_unique<TEzArrayDataset>(fields);
    dataset->SetName(QStringLiteral("Dataset"));
    dataset->SetOnGetRecordCount([this](TCustomEzArrayDataset&, int& count) { count = int(FWorkingRecords.size()); });
    dataset->SetOnGetFieldValue([this](TCustomEzArrayDataset&, lw::db::Field& field, int index, Variant& value) {
        const TEzValueRecord& record = *FWorkingRecords[index];
        // value() gives an empty text for an element the record does not have. The second field
        // shows the selected language: row 0 is element 1.
        if (field.Name() == KeyField)
            value = record.value(0);
        else if (SelectedLanguage() >= 0)
            value = record.value(SelectedLanguage() + 1);
    });
    const auto beginEditing = [this](lw::db::MemTable&) {
        // The name is kept from the start of the edit because a click on another language moves
        // the selection before LanguageClicked posts the record.
        FEditingLanguage = SelectedLanguage() >= 0 ? FListBoxLang->item(SelectedLanguage())->text() : QString();
    };
    dataset->SetBeforeEdit(beginEditing);
    dataset->SetOnNewRecord(beginEditing);
    dataset->SetOnPostData([this](TCustomEzArrayDataset& sender, int index) {
        // Looked up by name again, since the row may have changed. An edit begun on the language
        // in row 1 goes to element 2, even when row 0 is selected by now.
        const int language = LanguageList().indexOf(FEditingLanguage);
        if (language < 0 || SelectedLanguage() < 0)
            return;   // the language was removed meanwhile, or none is selected
        const QString key = sender.FieldByName(KeyField).AsString();
        const QString text = sender.FieldByName(ValueField).AsString();
        // An edit writes into the existing record and leaves its other languages alone; any other
        // state adds a record.
        if (sender.State() == lw::db::DataSetState::Edit) {
            (*FWorkingRecords[index])[0] = key;
            (*FWorkingRecords[index])[language + 1] = text;
            return;
        }
        // One element for the key and one for each language: three for two languages, with the
        // other language's text left empty.
        auto record = std::make_unique<TEzValueRecord>(FListBoxLang->count() + 1);
        (*record)[0] = key;
        (*record)[language + 1] = text;
        // An index outside the records adds the new one at the end.
        const auto at = index < 0 || index > int(FWorkingRecords.size()) ? FWorkingRecords.end()
                                                                         : FWorkingRecords.begin() + index;
        FWorkingRecords.insert(at, std::move(record));
    });
    dataset->SetOnDeleteRecord([this](TCustomEzArrayDataset&, int index) {
        FWorkingRecords.erase(FWorkingRecords.begin() + index);
    });
    dataset->SetAfterPost([this](lw::db::MemTable&) { GridChanged(); });
    dataset->SetAfterDelete([this](lw::db::MemTable&) { GridChanged(); });
    // The grid changes over before the assignment below destroys the old dataset; the other way
    // round it would be left with a freed table.
    FDBGrid->SetTable(dataset.get());
    FDataset = std::move(dataset);
}

void TEzLocalizerDictionaryForm::LoadFromTranslator()
{
    // Closed before the records are cleared, since its handlers read them by index.
    if (FDataset->Active())
        FDataset->Close();
    FWorkingRecords.clear();
    FListBoxLang->clear();
    if (FTranslator) {
        FListBoxLang->addItems(FTranslator->Languages());
        // Each record is copied, so editing does not touch the translator's own. Without a
        // translator both lists stay empty and SetupFields shows no columns.
        for (const auto& record : FTranslator->Records())
            FWorkingRecords.push_back(std::make_unique<TEzValueRecord>(*record));
    }
    if (FListBoxLang->count() > 0)
        FListBoxLang->setCurrentRow(0);
    SetupFields();
    Refresh();
}

QStringList TEzLocalizerDictionaryForm::LanguageList() const
{
    QStringList languages;
    for (int i = 0; i < FListBoxLang->count(); ++i)
        languages << FListBoxLang->item(i)->text();
    return languages;
}

int TEzLocalizerDictionaryForm::SelectedLanguage() const
{
    // The current item of a list may be unselected, so both are tested.
    return FListBoxLang->currentItem() && FListBoxLang->currentItem()->isSelected() ? FListBoxLang->currentRow() : -1;
}

bool TEzLocalizerDictionaryForm::LanguageListed(const QString& name) const
{
    return LanguageList().contains(name, Qt::CaseInsensitive);
}

// The element of a record that a grid column shows: column 0 is the key, any other the selected
// language, so with row 2 selected it is 3. Without a selection it is -1.
int TEzLocalizerDictionaryForm::Element(int column) const
{
    if (column == 0)
        return 0;
    return SelectedLanguage() >= 0 ? SelectedLanguage() + 1 : -1;
}

void TEzLocalizerDictionaryForm::SetupFields()
{
    // Without languages the grid gets a dataset with no fields, which is not opened here, and
    // loses its columns.
    if (FListBoxLang->count() == 0) {
        if (FDataset->FieldCount() != 0) {
            FDataset->Close();
            AttachDataset(false);
        }
        FDBGrid->SetColumns({});
        return;
    }
    QVector<lw::ui::DataGridColumn> columns = FDBGrid->GridModel()->Columns();
    // Fields and columns are made only when they are not there yet. Otherwise the existing columns
    // are used again, widths included, and only the titles change.
    if (FDataset->FieldCount() != 2 || columns.size() != 2) {
        columns.clear();
        FDataset->Close();
        AttachDataset(true);
        columns.resize(2);
        columns[0].FieldName = KeyField;
        columns[1].FieldName = ValueField;
        FitColumns(columns);
        FDataset->Open();
    }
    columns[0].Title = FManager->DefaultLanguage() + QStringLiteral(" (default)");
    // Another language needs no other field: the value handler follows the selection, so only the
    // title changes here, and Refresh brings in the texts.
    columns[1].Title = SelectedLanguage() >= 0 ? FListBoxLang->item(SelectedLanguage())->text() : QString();
    FDBGrid->SetColumns(columns);
}

// Equal shares, but at least 150 each: two columns in a viewport of 502 get 250, in one of 202
// they get 150. With no columns the loop does not run, so nothing is divided by zero.
void TEzLocalizerDictionaryForm::FitColumns(QVector<lw::ui::DataGridColumn>& columns) const
{
    // The row numbers and the scroll bar are outside the viewport: it is the width to share.
    for (lw::ui::DataGridColumn& column : columns)
        column.Width = std::max(150, (FDBGrid->viewport()->width() - 2) / int(columns.size()));
}

void TEzLocalizerDictionaryForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The grid has its size only now; the columns were laid out before.
    QVector<lw::ui::DataGridColumn> columns = FDBGrid->GridModel()->Columns();
    if (columns.isEmpty())
        return;
    // Done at every show, so widths set by hand are replaced.
    FitColumns(columns);
    FDBGrid->SetColumns(columns);
}

void TEzLocalizerDictionaryForm::Refresh()
{
    if (FDataset->Active())
        FDataset->Resync();
    GridChanged();
}

// One changed record can make cells in other rows duplicates, or end that, so the whole viewport
// is redrawn and not just the row.
void TEzLocalizerDictionaryForm::GridChanged()
{
    FDBGrid->viewport()->update();
}

void TEzLocalizerDictionaryForm::PostPending()
{
    // Any state but Browse is an unfinished edit or insert, whose texts are not in FWorkingRecords
    // yet.
    if (FDataset->Active() && FDataset->State() != lw::db::DataSetState::Browse)
        FDataset->Post();
}

void TEzLocalizerDictionaryForm::Apply()
{
    if (!FTranslator)
        return;
    const QStringList languages = LanguageList();
    FTranslator->SetLanguages(languages);
    FTranslator->ClearRecords();
    for (const auto& record : FWorkingRecords) {
        TEzValueRecord copy = *record;
        // Every record leaves with the key and one element per language, three for two languages,
        // whatever length it had.
        copy.resize(languages.size() + 1);
        FTranslator->AddRecord(copy);
    }
    // Comes after the last AddRecord, so that the index covers all the records.
    FTranslator->RebuildKeyIndex();
    FManager->GetLanguages();
}

int TEzLocalizerDictionaryForm::CompareRecords(const TEzValueRecord& a, const TEzValueRecord& b)
{
    // Accelerator marks do not count: "&Open" and "Open" compare as equal. value() returns a copy,
    // so the record keeps its mark.
    const QString left = a.value(FSortColumn).remove(QLatin1Char('&'));
    const QString right = b.value(FSortColumn).remove(QLatin1Char('&'));
    const int order = left.compare(right, Qt::CaseSensitive);
    return order > 0 ? 1 : order < 0 ? -1 : 0;
}

void TEzLocalizerDictionaryForm::SortRecords()
{
    const int current = FDataset->CurrentIndex();
    if (FWorkingRecords.empty() || current < 0)
        return;
    // Sorting moves the unique_ptrs, not the records, so this address still finds the record
    // afterwards.
    const TEzValueRecord* remembered = FWorkingRecords[current].get();
    // Stable, so records with equal texts keep their order: sorting by key and then by language
    // leaves equal translations in key order.
    std::stable_sort(FWorkingRecords.begin(), FWorkingRecords.end(),
                     [](const auto& a, const auto& b) { return CompareRecords(*a, *b) < 0; });
    FDataset->Resync();
    for (int i = 0; i < int(FWorkingRecords.size()); ++i)
        if (FWorkingRecords[i].get() == remembered) {
            // Record numbers count from 1 and rows from 0: i = 4 is record 5 in row 4.
            FDataset->SetRecNo(i + 1);
            // Without a current cell the column is -1, and 0 is used.
            FDBGrid->setCurrentIndex(FDBGrid->model()->index(i, std::max(0, FDBGrid->currentIndex().column())));
            break;
        }
    GridChanged();
}

bool TEzLocalizerDictionaryForm::RecordTextExists(int row, int column) const
{
    const int element = Element(column);
    if (element < 0 || row < 0 || row >= int(FWorkingRecords.size()))
        return false;
    // The match is exact, with "&" counted, unlike in CompareRecords. Two empty texts match as
    // well.
    const QString text = FWorkingRecords[row]->value(element);
    for (int i = 0; i < int(FWorkingRecords.size()); ++i)
        if (i != row && FWorkingRecords[i]->value(element) == text)
            return true;
    return false;
}

void TEzLocalizerDictionaryForm::InsertClicked()
{
    if (!FDataset->Active())
        return;
    FDataset->Insert();
    FDBGrid->setFocus();
}

void TEzLocalizerDictionaryForm::EditClicked()
{
    if (!FDataset->Active() || FWorkingRecords.empty())
        return;
    FDataset->Edit();
    FDBGrid->setFocus();
}

void TEzLocalizerDictionaryForm::DeleteClicked()
{
    if (!FDataset->Active() || FWorkingRecords.empty())
        return;
    FDataset->Delete();
    FDBGrid->setFocus();
}

void TEzLocalizerDictionaryForm::OkClicked()
{
    // Comes before Apply, which copies FWorkingRecords and would miss the record still being
    // edited.
    PostPending();
    Apply();
    accept();
}

void TEzLocalizerDictionaryForm::TitleClicked(int column)
{
    // Sorting gives the records new positions, so an edit in progress is dropped first; the
    // language actions post it instead.
    if (FDataset->Active() && FDataset->State() != lw::db::DataSetState::Browse)
        FDataset->Cancel();
    // With no language selected this is -1 + 1 = 0, and the key is sorted by.
    FSortColumn = column == 0 ? 0 : SelectedLanguage() + 1;
    SortRecords();
}

void TEzLocalizerDictionaryForm::AddLanguage()
{
    // A pending record is stored at the old length, then grows with the others below.
    PostPending();
    FLanguageForm->setWindowTitle(QStringLiteral("Add language"));
    FLanguageForm->Edit1()->clear();
    if (lw::ui::ModalRunner::Exec(*FLanguageForm) != QDialog::Accepted)
        return;
    const QString name = FLanguageForm->LanguageName();
    // An empty name or one already listed, in whatever case, is turned down without a message.
    if (name.isEmpty() || LanguageListed(name))
        return;
    FListBoxLang->addItem(name);
    // The list and the records grow together: the new row is the last one, and so is its element.
    for (const auto& record : FWorkingRecords)
        record->append(QString());
    FListBoxLang->setCurrentRow(FListBoxLang->count() - 1);
    SetupFields();
    Refresh();
}

void TEzLocalizerDictionaryForm::EditLanguage()
{
    const int selected = SelectedLanguage();
    if (selected < 0)
        return;
    // Posted under the old name; after the renaming OnPostData would no longer find it and would
    // drop the record.
    PostPending();
    FLanguageForm->setWindowTitle(QStringLiteral("Edit language"));
    FLanguageForm->Edit1()->setText(FListBoxLang->item(selected)->text());
    if (lw::ui::ModalRunner::Exec(*FLanguageForm) != QDialog::Accepted)
        return;
    const QString name = FLanguageForm->LanguageName();
    if (name.isEmpty() || LanguageListed(name))
        return;
    FListBoxLang->item(selected)->setText(name);
    // The texts stay as they are, so only the title is set and no Refresh is needed.
    SetupFields();
}

void TEzLocalizerDictionaryForm::DeleteLanguage()
{
    const int selected = SelectedLanguage();
    if (selected < 0)
        return;
    if (lw::ui::MessageBox::Show(QStringLiteral("Attention"), QStringLiteral("Delete language?"), mtConfirmation,
                                 mbOK | mbCancel, std::nullopt, this) != mrOk)
        return;
    // Has to come while the language is still listed: OnPostData stores nothing, not even the key,
    // once it is gone.
    PostPending();
    // Deleting row 1 of three takes out element 2, and element 3 moves into its place just as row
    // 2 becomes row 1. A record too short to have the element is left alone.
    for (const auto& record : FWorkingRecords)
        if (selected + 1 < record->size())
            record->removeAt(selected + 1);
    {
        const QSignalBlocker blocker(FListBoxLang);
        // takeItem hands over the item, so it is deleted here. The next language gets the
        // selection, or the last one: after deleting row 2 of three it is row 1.
        delete FListBoxLang->takeItem(selected);
        if (FListBoxLang->count() > 0)
            FListBoxLang->setCurrentRow(std::min(selected, FListBoxLang->count() - 1));
    }
    // With the last language the keys go too, before SetupFields takes the fields away.
    if (FListBoxLang->count() == 0)
        FWorkingRecords.clear();
    SetupFields();
    if (FDataset->Active())
        Refresh();
}

void TEzLocalizerDictionaryForm::LanguageClicked()
{
    // The selection is already on the clicked language; the pending text still goes to the one the
    // edit began with. Only then are the title and the texts changed over.
    PostPending();
    SetupFields();
    Refresh();
}
