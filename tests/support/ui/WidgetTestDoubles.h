#pragma once

#include "platform/ui/app/Application.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/app/ModalRunner.h"
#include "platform/ui/app/Terminate.h"
#include "support/core/TestDoubles.h"
#include "support/ui/ScriptedDialogs.h"

#include <gtest/gtest.h>

namespace lw::test {

// The current widget test's modal runner (Boxes() and Terminations() come from the core support).
ScriptedDialogs& Dialogs();

// Around every widget test: the widget screen services, with boxes, modal windows and
// the process end scripted (the widget test main adds it).
class WidgetTestDoubles : public ::testing::EmptyTestEventListener {
public:
    void OnTestStart(const ::testing::TestInfo& test) override;
    void OnTestEnd(const ::testing::TestInfo& test) override;

private:
    ui::MessageBox::Presenter FPreviousPresenter;
    ui::ModalRunner::Runner FPreviousRunner;
    ui::TerminateHandler FPreviousTerminate;
    ExceptionHandler FPreviousExceptionHandler;
    std::function<void()> FPreviousBeeper;
};

}  // namespace lw::test
