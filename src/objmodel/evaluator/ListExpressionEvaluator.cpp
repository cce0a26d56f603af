/*
 * Keeps one process-wide factory slot in a function-local static, built on first use, so
 * installing works even during static initialisation elsewhere.
 */
#include "objmodel/evaluator/ListExpressionEvaluator.h"

namespace {

TListEvaluatorFactory& Factory()
{
    static TListEvaluatorFactory factory;
    return factory;
}

}  // namespace

TListEvaluatorFactory SetListEvaluatorFactory(TListEvaluatorFactory factory)
{
    TListEvaluatorFactory previous = std::move(Factory());
    Factory() = std::move(factory);
    return previous;
}

const TListEvaluatorFactory& ListEvaluatorFactory()
{
    return Factory();
}
