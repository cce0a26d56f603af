#pragma once

#include <QIcon>
#include <QList>
#include <functional>

// An icon made by `load` when it is first drawn or measured, so that pictures never shown
// are never read.
QIcon DeferredIcon(std::function<QIcon()> load);
// The navigator image list: the program's 95 pictures (16 by 16, indexes 0 to 94) that
// the image table names; compiled in as a resource.
QList<QIcon> imNavigator();
// The sort arrows of list headers and grid titles, 12 by 12: 0 ascending, 1 descending.
QList<QIcon> imlSort();
