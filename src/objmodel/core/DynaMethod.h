#pragma once

#include "objmodel/core/DynaParam.h"

#include <QString>
#include <memory>
#include <vector>

// One menu action or report item of a list definition. The menu item made for
// it carries it (see IListMenuSink); the definition removes that item before
// it frees the action.
class TDynaMethod {
public:
    TDynaMethod() = default;
    TDynaMethod(const TDynaMethod&) = delete;
    TDynaMethod& operator=(const TDynaMethod&) = delete;

    int MethodType() const { return FMethodType; }
    void SetMethodType(int value) { FMethodType = value; }
    const QString& MethodName() const { return FMethodName; }
    void SetMethodName(const QString& value) { FMethodName = value; }
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& value) { FCaption = value; }
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value) { FImageIndex = value; }

    TDynaParam* AddParam();
    int ParamCount() const { return int(FParams.size()); }
    TDynaParam* Param(int index) const { return FParams.at(size_t(index)).get(); }

    // params becomes an array with one object reference per parameter, in
    // order; Unassigned when the action has none.
    void GetParams(Variant& params) const;

private:
    int FMethodType = 0;
    QString FMethodName;
    QString FCaption;
    int FImageIndex = -1;
    std::vector<std::unique_ptr<TDynaParam>> FParams;
};
