#pragma once

#include <QString>
#include <QStringList>

namespace lw::notificator {

// An update script cut into the batches its "go" lines separate.
struct SqlBatches {
    QStringList Batches;   // in order; blank ones left out
    QString Rest;          // the text after the last "go" (never executed)
};

// One left-to-right scan. Outside '…' strings ('' inside), "…" and […] names,
// -- and /* */ comments, a "go" (any case) ends a batch when a separator (CR, LF,
// space or comma) stands on both sides of it, or when it opens the remaining text
// and a separator follows it; the batch is the text before it, and the text up to
// and including the separator after it is dropped. Nothing inside strings, names
// or comments is changed or split.
SqlBatches SplitSqlBatches(const QString& text);

// The first word of a statement in the batch that opens, ends or needs to run outside
// a transaction (BEGIN, COMMIT, END, ROLLBACK, SAVE, SAVEPOINT, RELEASE, VACUUM), in
// upper case; empty when there is none. Strings, quoted names, comments and the
// statements of a trigger's body are not statements of the batch.
QString TransactionStatement(const QString& batch);

}  // namespace lw::notificator
