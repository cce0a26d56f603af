#pragma once

#include <QMainWindow>

class QMdiArea;
class TIPCConnector;
class TManage;

// The main window as far as the start needs it: an MDI frame whose document windows
// the manager opens, the receiving end of the instance IPC (socket "Ledgerwick",
// made with the window) and its state kept through the manager it serves.
class TfrmMain : public QMainWindow {
    Q_OBJECT
public:
    // manage: the manager the window serves (not owned; nullptr: none).
    explicit TfrmMain(TManage* manage, QWidget* parent = nullptr);
    ~TfrmMain() override;

    QMdiArea* MdiArea() const { return FMdiArea; }
    TIPCConnector* IPCConnector() const { return FIPCConnector; }
    // The document window of that object name, brought to the front; nullptr when none.
    QWidget* FindMDIChild(const QString& name) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TManage* FManage;
    QMdiArea* FMdiArea;
    TIPCConnector* FIPCConnector;
};
