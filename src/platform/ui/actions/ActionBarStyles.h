#pragma once

#include <QString>
#include <QStringList>
#include <memory>

class QStyle;

namespace lw::ui {

// The named action-bar styles, registered at start and emptied when the application
// ends (before the widgets' style objects would outlive it). Action managers pick
// a style up by name.
class ActionBarStyles {
public:
    // Keeps the style (owned) under that name and answers it; a name already taken
    // keeps its first style and the new one is freed.
    static QStyle* Register(const QString& name, std::unique_ptr<QStyle> style);
    static void Unregister(const QString& name);
    // nullptr when no style has that name.
    static QStyle* Find(const QString& name);
    static QStringList Names();
    static void Clear();
};

}  // namespace lw::ui
