#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

class INavigatorHost;
class QLabel;
class QLineEdit;
class QMdiArea;
class QMdiSubWindow;
class TNavigator;
namespace lw::ui {
class ActionManager;
}

// A document window of the main window holding one navigator: the content tree with
// its section buttons, the content pane and a hidden address bar (Alt+U). Opens on the
// company start page; its placement is kept per user.
class TfrmNavigator : public QWidget {
    Q_OBJECT
public:
    static constexpr unsigned WM_CHILD_FORM = 0x800;
    static inline const QString StartURL = QStringLiteral("acc://ledgerwick/company/company.fp");

    // Made inside the host's MDI area and shown at once (which opens the start page).
    explicit TfrmNavigator(INavigatorHost* host);
    // Frees the navigator.
    ~TfrmNavigator() override;

    TNavigator* Navigator() const { return FNavigator; }
    lw::ui::ActionManager* amDomains() const { return FDomains.get(); }
    QMdiSubWindow* SubWindow() const;

    QWidget* Panel1;
    QWidget* Panel2;
    QWidget* CoolBar;
    QWidget* Panel3;
    QLabel* Label1;
    QLineEdit* Edit1;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void Edit1Enter();
    void AddSectionActions();

    INavigatorHost* FHost;
    QPointer<QObject> FActivation;
    std::unique_ptr<lw::ui::ActionManager> FDomains;
    TNavigator* FNavigator = nullptr;
    bool FShown = false;
    bool FStateSaved = false;
};
