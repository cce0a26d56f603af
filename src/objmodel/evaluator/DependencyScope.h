#pragma once

#include <QString>

// What the evaluator's dependency mode needs of a document element: the
// elements of a scope (an element and its sub-elements) whose property name
// equals a path record a dependent, and the last one found answers. The
// document elements implement it; the evaluator sees nothing else of them.
class TDependencyScope {
public:
    virtual ~TDependencyScope() = default;
    virtual TDependencyScope* RegisterDependent(const QString& path, TDependencyScope* dependent) = 0;
};
