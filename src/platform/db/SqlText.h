#pragma once

#include <QString>
#include <QStringList>

namespace lw::db {

// A SQL text with its ":Name" placeholders replaced by "?". A ":" outside quotes,
// brackets and comments followed by a name (letters, digits, "_", "$") is one
// parameter; they are numbered in order of appearance and a repeated name is a
// separate parameter.
struct SqlText {
    QString Text;          // with "?" in place of each placeholder
    QStringList Names;     // the placeholder names, in order

    static SqlText Scan(const QString& text);
};

}  // namespace lw::db
