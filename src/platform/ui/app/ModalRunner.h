#pragma once

#include <functional>

class QDialog;

namespace lw::ui {

// Every modal window runs through here, so tests can script what the user does in it.
class ModalRunner {
public:
    using Runner = std::function<int(QDialog&)>;

    // Shows the dialog modally and answers its result code.
    static int Exec(QDialog& dialog);
    // Replaces the runner (empty: the dialog's own exec()); answers the previous one.
    static Runner SetRunner(Runner runner);
};

}  // namespace lw::ui
