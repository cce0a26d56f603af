#pragma once

#include "platform/core/Variant.h"
#include "platform/script/ScriptError.h"
#include "platform/script/Resolver.h"

#include <QString>
#include <memory>

namespace lw::script {

struct Code;

// A parsed expression: immutable and cheap to copy, so one parse can serve any
// number of runs, nested ones included.
class Program {
public:
    Program() = default;                // no expression; evaluating it fails
    bool IsEmpty() const { return !FCode; }
    QString Text() const;               // the text it was parsed from
    const Code* Compiled() const { return FCode.get(); }

private:
    explicit Program(std::shared_ptr<const Code> code) : FCode(std::move(code)) {}
    friend Program Parse(const QString& text);

    std::shared_ptr<const Code> FCode;
};

struct Options {
    // Dependency runs: an operator the values cannot take yields Null instead of
    // failing, and a member of any value (not only of an object) goes to the
    // resolver, so that every name of the text reaches the resolver. Names the
    // resolver leaves unanswered still fail the run.
    bool Tolerant = false;
};

// Parses one expression; an optional ";" may follow it. Throws ParseError.
Program Parse(const QString& text);

// Runs a program. Throws EvalError for a name the resolver leaves unanswered, a
// member of a non-object and (unless tolerant) an operator error; whatever the
// resolver throws passes through unchanged. Keeps no state between runs.
Variant Evaluate(const Program& program, Resolver& resolver, const Options& options = {});

}  // namespace lw::script
