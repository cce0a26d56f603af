#pragma once

#include "masterdata/lists/EditorDialog.h"

#include <QVector>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class TEZComboBoxEx;
class TEzAggregableObjectCollection;

// One text edit of a simple list editor and the property it binds.
struct TTextBinding {
    const char* Control;
    const char* Caption;
    int MaxLength;
    const char* Property;
    const char* EmptyMessage;   // shown when the edit is empty
};

// What one simple list editor is: its class, captions, text edits in order,
// how texts are treated, its uniqueness method and its close style.
struct TSimpleEditorSpec {
    const char* FormName;
    const char* ClassName;
    const char* NewCaption;
    const char* EditCaption;
    QVector<TTextBinding> Texts;
    const char* ActiveControl;     // the "&Active" box bound to "Status"
    bool Trimmed;                  // emptiness tested and texts saved without blanks around
    bool WritesCompany;            // "CompanyID" written on every save
    const char* UniqueMethod;
    const char* UniqueMessage;     // focus: the first text edit
    const char* DiagnosticsName;
    TEditorDialog::TCloseStyle Style;
    bool CenteredOnMainWindow;     // else on the screen
};

// A list editor of text edits, an "&Active" box and the few extra controls a
// subclass adds (combo boxes, check boxes) between AddTexts and Finish.
class TSimpleEditor : public TEditorDialog {
    Q_OBJECT
public:
    TSimpleEditor(QWidget* owner, TEzAggregableObject* row, const TSimpleEditorSpec& spec);
    ~TSimpleEditor() override;

    QLineEdit* Edit(int index) const { return FEdits.at(index); }
    QCheckBox* ActiveBox() const { return FActive; }

protected:
    void AddTexts();
    QCheckBox* AddCheck(const char* name, const char* caption);
    // A combo box over an object collection (ObjectID as value); the combo owns the collection.
    TEZComboBoxEx* AddCombo(const char* name, const char* caption);
    static void ShowCollection(TEZComboBoxEx* combo, std::unique_ptr<TEzAggregableObjectCollection> collection,
                               const QStringList& shown, const QString& filter);
    // Adds the "&Active" box and the buttons, sets the caption and loads the object.
    void Finish();

    // The extra controls' share of loading, validating (before the texts) and writing.
    virtual void LoadExtra() {}
    virtual void ValidateExtra() {}
    virtual void WriteExtra() {}
    // The linked object's key of a link property.
    Variant LinkID(const char* link) const;
    void SetLinkID(const char* link, const Variant& id);

    void Validate() override;
    void WriteProperties() override;
    void CheckUniqueness() override;
    QWidget* FirstEdit() const override;

    QGridLayout* Grid() const { return FGrid; }

private:
    QString Text(int index) const;

    const TSimpleEditorSpec& FSpec;
    QGridLayout* FGrid;
    QVector<QLineEdit*> FEdits;
    QCheckBox* FActive = nullptr;
};
