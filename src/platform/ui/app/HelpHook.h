#pragma once

#include <QVariant>
#include <functional>

namespace lw::ui {

// The application's help handler: takes a help command and its data and answers
// whether it handled it. Commands: 8 context pop-up (data: the topic number),
// 9 force file (open the help), 13 set pop-up position (data: a QPoint).
using ApplicationHelpHandler = std::function<bool(int command, const QVariant& data)>;

// Installs the handler (empty: none); answers the previous one.
ApplicationHelpHandler SetApplicationHelpHandler(ApplicationHelpHandler handler);
// Hands the command to the installed handler; false when none is installed or it
// does not handle the command.
bool CallApplicationHelp(int command, const QVariant& data = {});

inline constexpr int HELP_CONTEXTPOPUP = 8;
inline constexpr int HELP_FORCEFILE = 9;
inline constexpr int HELP_SETPOPUP_POS = 13;

}  // namespace lw::ui
