#pragma once

#include "platform/core/Variant.h"
#include "platform/ui/app/IDBInfo.h"

#include <QDialog>
#include <QString>
#include <memory>

class QDialogButtonBox;
class TEZComboBoxEx;
class TEzAggregableObject;
class TEZDataProvider;

// The convention every master-data editor follows: it edits its own object of one
// class (a new one, or a copy of the row it was opened for, loaded lazily by key)
// and saves it in one transaction: validate, write the properties, ask the class's
// uniqueness method, save, commit, hand back the id. A refusal is raised with
// Refuse(); a failed save rolls back whatever it had written and keeps the dialog
// open with the typed values. How failures show depends on the close style.
class TEditorDialog : public QDialog, public IDBInfo {
    Q_OBJECT
public:
    enum class TCloseStyle {
        // OK closes through the close query; every failure is one "Warning" box.
        CloseQuery,
        // OK's click saves; a refusal beeps and shows "Warning", an error goes on to
        // the application's handler.
        ResetModalResult,
        // OK's click saves; a refusal shows "Warning", an error "Error"; after either
        // the first edit takes the focus with its text selected.
        KeepOpen,
    };

    // row: the object the editor was opened for (nullptr: a new one); only its key is read.
    TEditorDialog(QWidget* owner, const QString& className, TEzAggregableObject* row, TCloseStyle style,
                  const QString& diagnosticsName);
    ~TEditorDialog() override;

    TEzAggregableObject* EditedObject() const { return FObject.get(); }
    bool IsNew() const { return FIsNew; }
    // The saved object's id; Null until a save succeeded.
    const Variant& SavedID() const { return FSavedID; }
    // False when the editor refused to open (it showed why).
    bool Opened() const { return FOpened; }

    // Saves; true when the object was stored. Failures are shown (or handed on) here.
    bool Save();
    void accept() override;

    // The edited object under the diagnostics name, for the error report.
    QString GetDBInfo() override;

protected:
    // The save steps of each editor, in order. Validate and WriteProperties raise
    // through Refuse(); Store runs inside the transaction.
    virtual void Validate() = 0;
    virtual void WriteProperties() = 0;
    // Asks the uniqueness method (empty name: none); answer 0 refuses with the text at the control.
    void CheckUnique(const QString& method, const QString& text, QWidget* focus);
    virtual void CheckUniqueness() {}
    virtual void Store();
    // The control that takes the focus after a failed save in the keep-open style.
    virtual QWidget* FirstEdit() const { return nullptr; }

    // Moves the focus to the control and raises the refusal.
    [[noreturn]] void Refuse(const QString& text, QWidget* focus = nullptr);
    TEZDataProvider* Provider() const;
    // The current company's ObjectID.
    static Variant CompanyID();
    TCloseStyle Style() const { return FStyle; }
    const QString& DiagnosticsName() const { return FDiagnosticsName; }
    // Centres the dialog on the main window (else on the screen).
    void CenterOnMainWindow();
    void SetOpened(bool opened) { FOpened = opened; }
    // Edits a copy of an object someone else keeps (a collection's item, a new record not
    // yet stored); the owner takes the copy back after OK.
    void EditCopyOf(TEzAggregableObject& item, bool isNew);
    // The "OK" (named okName, default) and "Cancel" buttons, wired to accept and reject.
    QDialogButtonBox* NewOkCancel(QWidget* parent, const char* okName);
    // After a parent was chosen in the tree combo: a stored object refuses itself and
    // what lies below it (the class's cyclic method answers 1), puts the previous
    // choice back and says so in a "Warning" box. previous follows the choice.
    // methodOwner: the object whose class has the method (nullptr: the edited object).
    void GuardParent(TEZComboBoxEx* combo, Variant& previous, const QString& cyclicMethod, const QString& refusal,
                     TEzAggregableObject* methodOwner = nullptr);

private:
    void RunSave();
    void RollbackOpenTransaction();
    void ShowRefusal(const QString& text);
    void AfterFailure();

    std::unique_ptr<TEzAggregableObject> FObject;
    bool FIsNew = true;
    Variant FSavedID;
    TCloseStyle FStyle;
    QString FDiagnosticsName;
    int FLevelBefore = 0;
    bool FOpened = true;
};
