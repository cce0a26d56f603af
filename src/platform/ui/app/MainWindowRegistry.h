#pragma once

class QWidget;

namespace lw::ui {

// The program's main window, the receiver of messages sent "to the main window".
class MainWindowRegistry {
public:
    // nullptr while there is none (also after it was destroyed).
    static QWidget* MainWindow();
    // Not owned; answers the previous main window.
    static QWidget* SetMainWindow(QWidget* window);
};

}  // namespace lw::ui
