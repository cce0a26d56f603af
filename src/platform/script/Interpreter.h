#pragma once

#include "platform/script/Program.h"

#include <QHash>
#include <QString>
#include <list>
#include <utility>

namespace lw::script {

// Parses and runs expression texts, keeping the most recently used parsed texts
// so that a text evaluated again (a line total for each line, a list column for
// each row) is not parsed again. The cache changes no result. One interpreter
// may serve nested runs (a resolver evaluating again); it is not thread-safe.
class Interpreter {
public:
    explicit Interpreter(int cacheCapacity = 256);

    Program Parse(const QString& text);     // throws ParseError; failures are not cached
    Variant Evaluate(const QString& text, Resolver& resolver, const Options& options = {});

    int CacheCapacity() const { return FCapacity; }
    int CachedCount() const { return int(FIndex.size()); }

private:
    using Entry = std::pair<QString, Program>;
    int FCapacity;
    std::list<Entry> FRecent;                               // most recent first
    QHash<QString, std::list<Entry>::iterator> FIndex;
};

}  // namespace lw::script
