#pragma once

#include <QMainWindow>

class QMdiArea;
class TIPCConnector;

// The main window as far as the start needs it: an MDI frame whose document windows
// the manager opens, the receiving end of the instance IPC (socket "Ledgerwick",
// made with the window) and its state kept through the manager.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmMain(QWidget* parent = nullptr);
    ~TfrmMain() override;

    QMdiArea* MdiArea() const { return FMdiArea; }
    TIPCConnector* IPCConnector() const { return FIPCConnector; }
    // The document window of that object name, brought to the front; nullptr when none.
    QWidget* FindMDIChild(const QString& name) const;

    // The commands that create a new document of a class, by action name.
    struct TCreateCommand {
        const char* Name;
        const char* Caption;
        const char* ClassName;
    };
    static const TCreateCommand CreateCommands[];

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateActions();

    QMdiArea* FMdiArea;
    TIPCConnector* FIPCConnector;
};
