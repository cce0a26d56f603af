#include "platform/script/Interpreter.h"

#include <algorithm>

namespace lw::script {

Interpreter::Interpreter(int cacheCapacity) : FCapacity(std::max(0, cacheCapacity)) {}

Program Interpreter::Parse(const QString& text)
{
    // The text run last again (a sum's text for each line) needs no lookup.
    if (!FRecent.empty() && (FRecent.front().first.isSharedWith(text) || FRecent.front().first == text))
        return FRecent.front().second;
    const auto found = FIndex.constFind(text);
    if (found != FIndex.cend()) {
        FRecent.splice(FRecent.begin(), FRecent, found.value());
        return FRecent.front().second;
    }
    Program program = script::Parse(text);
    if (FCapacity == 0)
        return program;
    if (int(FIndex.size()) >= FCapacity) {
        FIndex.remove(FRecent.back().first);
        FRecent.pop_back();
    }
    FRecent.emplace_front(text, program);
    FIndex.insert(text, FRecent.begin());
    return program;
}

Variant Interpreter::Evaluate(const QString& text, Resolver& resolver, const Options& options)
{
    // A copy of the program keeps it alive even if a nested run evicts it.
    const Program program = Parse(text);
    return script::Evaluate(program, resolver, options);
}

}  // namespace lw::script
