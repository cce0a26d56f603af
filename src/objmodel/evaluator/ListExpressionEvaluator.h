#pragma once

#include "platform/core/Variant.h"

#include <QString>
#include <functional>
#include <memory>

class TEZDataProvider;
class TEzAggregableObject;

// Computes the cells of expression columns. The document framework supplies
// the implementation (its document evaluator) through SetListEvaluatorFactory;
// until one is installed, expression columns show empty cells.
class IListExpressionEvaluator {
public:
    virtual ~IListExpressionEvaluator() = default;
    virtual void SetCurrentObject(TEzAggregableObject* object) = 0;
    // Raises on a failing expression.
    virtual Variant Evaluate(const QString& expression) = 0;
};

using TListEvaluatorFactory = std::function<std::unique_ptr<IListExpressionEvaluator>(TEZDataProvider*)>;
// Installs the factory the object-list providers use; answers the previous one.
TListEvaluatorFactory SetListEvaluatorFactory(TListEvaluatorFactory factory);
const TListEvaluatorFactory& ListEvaluatorFactory();
