#pragma once

#include <QString>

#include <functional>

namespace lw::notificator {

enum class LogLevel { Error, Warning, Info };

// The service's log. By default each line goes to stderr with the priority prefix
// the journal understands ("<3>" error, "<4>" warning, "<6>" info). Never give it
// a password.
void Log(LogLevel level, const QString& text);

using LogSink = std::function<void(LogLevel, const QString&)>;
// Replaces the sink (an empty one restores stderr); answers the previous one.
LogSink SetLogSink(LogSink sink);

}  // namespace lw::notificator
