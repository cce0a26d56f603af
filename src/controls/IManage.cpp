#include "controls/IManage.h"

namespace {
IManage* gManage = nullptr;
}

IManage* Manage()
{
    return gManage;
}

IManage* SetManage(IManage* manage)
{
    IManage* previous = gManage;
    gManage = manage;
    return previous;
}
