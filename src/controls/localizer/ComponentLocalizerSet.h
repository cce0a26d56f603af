#pragma once

#include "controls/localizer/LocalizerManager.h"

class QAbstractItemModel;

// The component localizers: which texts of each kind of component are translated.

// The "Caption" of labels, buttons, group boxes, windows, tab pages and menu items.
class TEzStandartLocalizer : public TEzComponentLocalizer {
public:
    void Localize(QObject* component, const QString& from, const QString& to) override;
};

// Every column title of a data grid.
class TEzDBGridLocalizer : public TEzComponentLocalizer {
public:
    void Localize(QObject* component, const QString& from, const QString& to) override;
};

// Every action's caption and hint, then the captions of the bars' items, depth first.
class TEzActionManagerLocalizer : public TEzComponentLocalizer {
public:
    void Localize(QObject* component, const QString& from, const QString& to) override;
};

// The header texts of a list view.
class TEzListViewLocalizer : public TEzComponentLocalizer {
public:
    void Localize(QObject* component, const QString& from, const QString& to) override;
};

// The text of every node of a tree view.
class TEzTreeViewLocalizer : public TEzComponentLocalizer {
public:
    void Localize(QObject* component, const QString& from, const QString& to) override;
};

// Every item's text (its data stays), then the editable text.
class TEzComboBoxLocalizer : public TEzComponentLocalizer {
public:
    void Localize(QObject* component, const QString& from, const QString& to) override;
};

// The grid of the transaction windows: its column list is set again with only the
// titles translated (widths, fields and kinds stay).
class TEzWWDBGridLocalizer : public TEzDBGridLocalizer {};

// As the list view's; inside the navigator window also the items' captions (the folder lists).
class TEzLWListViewLocalizer : public TEzListViewLocalizer {
public:
    void Localize(QObject* component, const QString& from, const QString& to) override;
};

// The registrations every manager makes when created.
void RegisterStandardLocalizers(TEzLocalizerManager& manager);
// Those the main window adds when its manager is created.
void RegisterProgramLocalizers(TEzLocalizerManager& manager);
