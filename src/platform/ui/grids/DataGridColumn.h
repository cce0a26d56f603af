#pragma once

#include "platform/core/Variant.h"

#include <QColor>
#include <QPair>
#include <QString>
#include <QVector>

namespace lw::ui {

// One column of a data-aware grid: the field it shows and how.
struct DataGridColumn {
    enum class Kind { Text, CheckBox, Lookup };

    QString FieldName;       // for a lookup column: the key field it writes
    QString Title;
    int Width = 80;
    bool ReadOnly = false;
    Kind ColumnKind = Kind::Text;
    QColor Color{};          // cell background; invalid = the grid's
    QColor TitleColor{};
    // Lookup columns: the keys with the texts shown for them.
    QVector<QPair<Variant, QString>> LookupItems{};
};

}  // namespace lw::ui
