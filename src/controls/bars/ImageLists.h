#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <QStyle>
#include <functional>

// An icon made by `load` when it is first drawn or measured, so that pictures never shown
// are never read.
QIcon DeferredIcon(std::function<QIcon()> load);
// The icon of an image file, read as DeferredIcon reads; it answers whether it is null
// from the file's presence, without reading it.
QIcon DeferredFileIcon(const QString& file);
// The style's standard picture, made once per style: a style reads every size of it from
// files, and every list window shows the same few.
QIcon SharedStandardIcon(const QStyle* style, QStyle::StandardPixmap picture);
// The navigator image list: the program's 95 pictures (16 by 16, indexes 0 to 94) that
// the image table names; compiled in as a resource.
QList<QIcon> imNavigator();
// The sort arrows of list headers and grid titles, 12 by 12: 0 ascending, 1 descending.
QList<QIcon> imlSort();
