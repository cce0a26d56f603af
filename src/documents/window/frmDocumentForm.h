#pragma once

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QToolBar;
class TDocument;
class TDocumentDecorator;
class TEzAggregableObject;

// The one window of every template-driven document: it loads the class's
// template, binds it to a copy of the object, lays it out and saves, approves,
// re-opens and prints it. Top-level with its own taskbar entry; it frees itself
// when closed.
class TfrmDocumentForm : public QMainWindow {
    Q_OBJECT
public:
    // Takes the object over (nullptr: a new document of the class) and shows itself.
    static TfrmDocumentForm* CreateForDocument(QWidget* owner, const QString& documentClassName,
                                               std::unique_ptr<TEzAggregableObject> object);
    ~TfrmDocumentForm() override;

    // The warning dialog's text: the numbered messages and the approve or save question.
    static QString WarningText(const QStringList& messages, bool approve);
    // Bills and journal entries have no printed form.
    static bool CanPrint(const QString& className);

    const QString& DocumentClassName() const { return FDocumentClassName; }
    TDocument* Document() const { return FDocument.get(); }
    TEzAggregableObject* WorkingCopy() const { return FWorkingCopy.get(); }
    TDocumentDecorator* Decorator() const { return FDecorator.get(); }
    QAction* Action(const QString& name) const;
    QString StatusText() const;
    bool AutoCommit() const { return FAutoCommit; }
    bool AllowUncommit() const { return FAllowUncommit; }
    bool Saved() const { return FSaved; }
    const QString& NumberText() const { return FNumberText; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TfrmDocumentForm(QWidget* owner, const QString& documentClassName, std::unique_ptr<TEzAggregableObject> object);

    void BuildForm();
    QAction* AddAction(const char* name, const char* caption, const char* hint);
    void PlaceDocumentPanel();
    void FormCreate();
    void ReadDocType();

    // (Re)loads the window from the object; on failure the window holds no document.
    void Load(TEzAggregableObject* object);
    void LoadTemplate();
    void ShowDocument();
    void ShowStatus();
    // Frees the decoration, the document and the working copy, in that order.
    void DropDocument();
    // The document is gone after a failure: only closing is left.
    void Disable();
    int Validate();
    // Yes when there are no warnings, or the user accepts them.
    bool AcceptWarnings(int flags, bool approve);
    // Validate, the warnings accepted, Save: whether the document was saved.
    bool ValidateAndSave(bool approve);
    bool Save();
    // Whether the shown document holds entries not saved.
    bool Modified();
    // Asks before entries not saved are lost: whether the window may close.
    bool ConfirmClose();
    void Commit();
    void Uncommit();
    void PerformAction(const QString& action);
    void Reload();
    bool CheckReopen();
    void UpdateActions();
    TEzAggregableObject* CommonRecord() const;

    // Runs an action's work; an exception goes to the application's handler.
    void Run(const std::function<void()>& work);
    void Approve();
    void ReOpen();
    void SaveAndClose();
    void SaveAndNew();
    void FinalizeAndClose();
    void Print();

    QString FDocumentClassName;
    std::unique_ptr<TEzAggregableObject> FGivenObject;
    std::unique_ptr<TEzAggregableObject> FWorkingCopy;
    std::unique_ptr<TDocument> FDocument;
    std::unique_ptr<TDocumentDecorator> FDecorator;
    int FNumberValue = 0;
    QString FNumberText;
    bool FAutoCommit = false;
    bool FAllowUncommit = false;
    bool FSaved = false;
    bool FBroken = false;
    // What the document held when it was shown or saved last.
    QString FSavedContent;

    QWidget* FTop = nullptr;
    QMenuBar* FMenuBar = nullptr;
    QLabel* FStatus = nullptr;
    QToolBar* FToolBar = nullptr;
    QFrame* FPanel = nullptr;
    QFrame* FShape = nullptr;
    QWidget* FShadow = nullptr;
    QWidget* FDocumentPanel = nullptr;
    QLabel* FHint = nullptr;
};

// Registers "TfrmDocumentForm" with the window-factory registry.
void RegisterDocumentWindows();
