#pragma once

#include <functional>

class QWidget;

namespace lw::ui {

// Runs a window's creation step: an exception goes to the application's exception
// handler and the window is still made and opens (EAbort is dropped silently).
void RunCreationStep(QWidget* window, const std::function<void()>& step);

}  // namespace lw::ui
