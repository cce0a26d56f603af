/*
 * Creates an action's parameters and hands them out as an array of object references.
 */
#include "objmodel/core/DynaMethod.h"

TDynaParam* TDynaMethod::AddParam()
{
    // Parameters are held by pointer, so addresses returned earlier survive the vector's growth.
    FParams.push_back(std::make_unique<TDynaParam>(this));
    return FParams.back().get();
}

void TDynaMethod::GetParams(Variant& params) const
{
    if (FParams.empty()) {
        params = Variant();
        return;
    }
    QVector<Variant> items;
    items.reserve(qsizetype(FParams.size()));
    for (const auto& param : FParams)
        items.append(Variant::FromObject(param.get()));
    params = Variant(items);
}
