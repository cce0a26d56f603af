#pragma once

#include "controls/manager/IStateControls.h"
#include "platform/core/Variant.h"
#include "platform/ui/widgets/FlatComboBox.h"
#include "platform/ui/actions/NotifyEvent.h"

#include <QList>
#include <QPair>
#include <QStringList>
#include <QVector>
#include <vector>

class QStringListModel;

namespace lw::db {
class RecordSet;
}

// One item of the data-set combo box: the row's key and person type.
struct TSource {
    Variant Key;
    Variant PersonType;
};

// The drop-down list over the rows of a data set: each item shows the display
// fields of one row as columns, its value ID is the row's SearchField. The user
// types to search (the box's own keyboard search is off), F3 opens the "Lookup
// Keys" dialog, and OnSmartChange tells a changed value once the list is closed.
class TCBBaseUniversal : public lw::ui::FlatComboBox, public IStateComboFields {
    Q_OBJECT
public:
    enum TDisplayMode { dmBorderedColumns, dmNonborderedColumns, dmCells, dmDelimeter };

    explicit TCBBaseUniversal(QWidget* parent = nullptr);
    ~TCBBaseUniversal() override;

    // The data set (not owned; it must outlive the box or be set to nullptr first).
    lw::db::RecordSet* DataSource() const { return FDataSource; }
    void SetDataSource(lw::db::RecordSet* dataSet);
    QStringList DisplayFields() const override { return FDisplayFields; }
    void SetDisplayFields(const QStringList& fields);
    // The measured column widths in pixels, one per display field.
    const QVector<int>& ColumnWidths() const { return FColumnWidths; }
    const QString& SearchField() const { return FSearchField; }
    void SetSearchField(const QString& field);
    // The data set's field holding a row's person type (no window sets one).
    const QString& PersonTypeField() const { return FPersonTypeField; }
    void SetPersonTypeField(const QString& field) { FPersonTypeField = field; }
    TDisplayMode DisplayMethod() const { return FDisplayMethod; }
    void SetDisplayMethod(TDisplayMode mode);
    const QString& Delimeter() const { return FDelimeter; }
    void SetDelimeter(const QString& delimeter);
    Variant ID() const { return FID; }
    void SetID(const Variant& value);
    const QString& ColorField() const { return FColorField; }
    void SetColorField(const QString& field);
    // Colour key texts with their stored colour values (0x00BBGGRR or a system colour).
    const QList<QPair<QString, quint32>>& ColorValues() const { return FColorValues; }
    void SetColorValues(const QList<QPair<QString, quint32>>& values);
    // The colours of ColorValues as decimal texts; accepted only while the window is
    // being set up, and applied by Loaded when the counts match.
    QStringList Colors() const;
    void SetColors(const QStringList& colors);
    const QStringList& ExtraItem() const { return FExtraItem; }
    void SetExtraItem(const QStringList& columns);
    quint32 ExtraItemColor() const { return FExtraItemColor; }
    void SetExtraItemColor(quint32 color) { FExtraItemColor = color; }
    const QString& RegSectionName() const { return FRegSectionName; }
    void SetRegSectionName(const QString& name) { FRegSectionName = name; }
    bool UseRegistry() const { return FUseRegistry; }
    void SetUseRegistry(bool use) { FUseRegistry = use; }
    bool AutoComplete() const { return FAutoComplete; }
    void SetAutoComplete(bool on) { FAutoComplete = on; }
    const lw::ui::NotifyEvent& OnSmartChange() const { return FOnSmartChange; }
    void SetOnSmartChange(lw::ui::NotifyEvent event) { FOnSmartChange = std::move(event); }

    // The window calls this when its setup ends.
    virtual void Loaded();
    bool Loading() const { return FLoading; }

    virtual void FillItems();
    virtual void UpdateDropDownWidth();
    virtual void SaveOrder() {}
    virtual bool GetSavedOrder(QStringList&) { return true; }
    virtual void RefreshItems();
    virtual void ReapplySavedOrder();
    virtual void ApplySavedOrder(const QStringList& order);
    // Selects item i when there is one (-1: none), runs Change and answers ID.
    Variant SelectIndex(int i);
    static bool SamePersonType(const QString& a, const QString& b);
    // The "Lookup Keys" dialog over the data set; nothing without one.
    void ShowLookup();

    const std::vector<TSource>& Keys() const { return FKeys; }
    const QVector<Variant>& ColorKeys() const { return FColorKeys; }
    int ExtraRows() const { return FExtraRows; }
    const QStringList& SavedOrder() const { return FSavedOrder; }
    const QString& IncrementalText() const { return FIncrementalText; }
    const QString& LookupPersonType() const { return FLookupPersonType; }
    bool OrderChanged() const { return FOrderChanged; }
    int MaxTextWidth() const { return FMaxTextWidth; }
    int ColumnsWidth() const { return FColumnsWidth; }
    int DropDownWidth() const { return FDropDownWidth; }

    // Drawing: the colour of an item's text, where each column's text starts, and
    // the text of the edit part.
    QColor ItemTextColor(int index, bool selected) const;
    QVector<int> ColumnTextLefts(int index, int left) const;
    QString EditText(int index) const;
    void DrawItem(QPainter& painter, int index, const QRect& rect, bool selected) const;
    int ItemHeight() const;

    // IStateComboFields
    QString ComboName() const override { return objectName(); }
    bool DisplayFieldsChanged() const override { return FOrderChanged; }
    void AddRegistryField(const QString& field) override { FSavedOrder << field; }

    void showPopup() override;
    void hidePopup() override;

signals:
    // OnChange: after every Change.
    void Changed();

protected:
    // The platform's change notification; also runs after the user's pick.
    virtual void Change();
    // After the list closed.
    virtual void CloseUp();
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Incremental typing; true when the key was used.
    bool TypedKey(QKeyEvent* event);
    void FireSmartChange();
    int TextWidth(const QString& text) const;
    void MeasureColumns(const QString& text);

    lw::db::RecordSet* FDataSource = nullptr;
    QStringList FDisplayFields;
    QVector<int> FColumnWidths;
    QString FSearchField;
    QString FPersonTypeField;
    TDisplayMode FDisplayMethod = dmDelimeter;
    QString FDelimeter = QStringLiteral(", ");
    Variant FID;
    QString FColorField;
    QList<QPair<QString, quint32>> FColorValues;
    QStringList FLoadedColors;
    QStringList FExtraItem;
    quint32 FExtraItemColor;
    QString FRegSectionName;
    bool FUseRegistry = true;
    bool FAutoComplete = true;
    lw::ui::NotifyEvent FOnSmartChange;
    bool FLoading = true;

    std::vector<TSource> FKeys;
    QVector<Variant> FColorKeys;
    int FExtraRows = 0;
    QStringList FSavedOrder;
    bool FFirstRefresh = true;
    QString FIncrementalText;
    Variant FSavedID;
    Variant FNotifiedID;
    QString FLookupPersonType;
    bool FOrderChanged = false;
    int FMaxTextWidth = 0;
    int FColumnsWidth = 0;
    int FDropDownWidth = 0;
    QStringListModel* FItemTexts;
};

// The box windows place; the properties are the base's.
class TCBUniversal : public TCBBaseUniversal {
    Q_OBJECT
public:
    using TCBBaseUniversal::TCBBaseUniversal;
};
