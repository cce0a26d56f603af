#include "objmodel/FilterParser.h"

#include "platform/core/Exception.h"

// Evaluation against business objects arrives with the object model.
bool TPredicate::Evaluate(TEzAggregableObject*) const
{
    throw lw::Exception(QStringLiteral("Filter evaluation is not available"));
}

bool IsLinkEmpty(TEzAggregableObject*, const QString&)
{
    throw lw::Exception(QStringLiteral("Filter evaluation is not available"));
}
