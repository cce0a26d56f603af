#pragma once

#include "platform/core/HeapThresholds.h"

#include <QApplication>

namespace bench {

// The offscreen application of the widget benchmarks, made on first use.
inline QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    // The process is set up as the program sets up its own.
    static const bool heap = (lw::SetHeapThresholds(), true);
    (void)heap;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: the platform's devices outlive static destruction otherwise.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace bench
