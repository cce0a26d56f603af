#pragma once

#include "masterdata/company/CustomFieldLayout.h"

#include "platform/core/Variant.h"

#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QMenu;
class QPushButton;
class TCustomFields;
class TEZDataProvider;
class TEzAggregableObject;
class TEzAggregableObjectCollection;

// A field's labelled editor on the panel: the field name, then a 96-pixel editor of the
// field's type ("D" date, "M" money, "N" number, "S" text). In design mode the editor is
// disabled and the control itself is moved, resized and focused.
class TLabeledControl : public QFrame {
    Q_OBJECT
public:
    TLabeledControl(QWidget* parent, const QString& caption, const QString& type);

    const QString& Type() const { return FType; }
    QWidget* Editor() const { return FEditor; }
    int LabelWidth() const { return FLabelWidth; }
    int EditorLeft() const { return x() + FLabelWidth; }
    bool DesignMode() const { return FDesign; }
    void SetDesignMode(bool design);
    void SetCaption(const QString& caption);
    // The editor's value (Null for an empty text); a Null value leaves the editor as it is.
    Variant Value() const;
    void SetValue(const Variant& value);

signals:
    void ValueEdited();
    void DesignPressed(TLabeledControl* control, QMouseEvent* event);
    void DesignMoved(TLabeledControl* control, QMouseEvent* event);
    void DesignKey(TLabeledControl* control, QKeyEvent* event);
    void DesignFocus(TLabeledControl* control, bool focused);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString FType;
    QLabel* FLabel;
    QWidget* FEditor;
    int FLabelWidth = 0;
    bool FDesign = false;
};

// One custom field: its definition, its value record of the edited object (or none) and its control.
struct TCustField {
    TEzAggregableObject* Definition = nullptr;
    TEzAggregableObject* ValueRecord = nullptr;
    TLabeledControl* Control = nullptr;
    QString Name() const;
};

// The fields of the panel, built from the definitions in order.
class TCustFields {
public:
    std::vector<TCustField>& Items() { return FItems; }
    TCustField* Find(const QString& name);
    bool Loading() const { return FLoading; }
    void SetLoading(bool loading) { FLoading = loading; }
    void Clear();

private:
    std::vector<TCustField> FItems;
    bool FLoading = false;
};

// The "Custom Fields" panel of the person and item editors: one labelled editor per
// custom field of the edited object's class, its values kept in the object's
// "CustomFieldValues" (saved with the object), and a design mode that adds, removes,
// renames, retypes, moves, resizes, aligns and orders the fields. The definitions are
// saved, in one transaction, when design mode ends with "Yes".
class TCustomFields : public QGroupBox {
    Q_OBJECT
public:
    explicit TCustomFields(QWidget* owner);
    ~TCustomFields() override;

    void SetObject(TEzAggregableObject* object);
    // The "Design" button: enters design mode, or leaves it asking whether to save.
    void ToggleDesign();
    bool DesignMode() const { return FDesign; }
    TCustFields& Fields() { return FFields; }
    int Selected() const { return FSelected; }
    void Select(int index);
    QPushButton* DesignButton() const { return FDesignButton; }
    QMenu* PopupMenu() const { return FMenu; }
    CustomFieldLayout::TArea Area() const;

    // The design actions (the popup menu's items).
    void AddField();
    void RemoveField();
    void EditField();
    void AutoAlign();
    void TabOrder();
    // The position "Add Field..." places a new field at (snapped), as a right click sets it.
    void SetClickPosition(QPoint position);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void Load(bool reload);
    TCustField& AddControl(TEzAggregableObject* definition, const QString& type);
    void BindValue(TCustField& field);
    void ValueEdited(TCustField& field);
    void WriteLayout(TCustField& field);
    // The fields by their stored "TabOrder" (none set: last), and their boxes on the panel.
    std::vector<TCustField*> InTabOrder();
    QVector<CustomFieldLayout::TFieldBox> FieldBoxes();
    void SaveDesign();
    void EnterDesign();
    void FocusFirst();
    int IndexOf(TLabeledControl* control) const;
    void Pressed(TLabeledControl* control, QMouseEvent* event);
    void Moved(TLabeledControl* control, QMouseEvent* event);
    void Key(TLabeledControl* control, QKeyEvent* event);

    TEzAggregableObject* FObject = nullptr;
    TEZDataProvider* FProvider = nullptr;
    QString FClassName;
    std::unique_ptr<TEzAggregableObject> FMeta;
    TEzAggregableObjectCollection* FDefinitions = nullptr;
    TEzAggregableObjectCollection* FValues = nullptr;
    TCustFields FFields;
    QWidget* FBottom;
    QPushButton* FDesignButton;
    QMenu* FMenu;
    bool FDesign = false;
    int FSelected = -1;
    std::optional<QPoint> FClick;
    QPoint FDragStart;
    int FResizeMode = 0;
};

// The field dialog of design mode: a name and a type ("String", "Date", "Number", "Money").
class TfrmEditCustField : public QDialog {
    Q_OBJECT
public:
    // existing: the panel's field names (adding refuses one of them); editing: the type change is confirmed.
    TfrmEditCustField(QWidget* owner, bool adding, const QStringList& existing);
    void SetField(const QString& name, const QString& type);
    QString FieldName() const;
    QString TypeLetter() const;
    bool TypeChanged() const { return FTypeChanged; }
    void accept() override;

private:
    class QLineEdit* edtName;
    class QComboBox* cbType;
    bool FAdding;
    QStringList FExisting;
    QString FShownType;
    bool FTypeChanged = false;
};

// Orders the fields: the list in tab order, "&Up" and "&Down" move the selected entry.
class TfrmTabOrder : public QDialog {
    Q_OBJECT
public:
    TfrmTabOrder(QWidget* owner, const QStringList& names);
    QStringList Order() const;
    void MoveSelected(int by);

private:
    class QListWidget* lbFields;
};
