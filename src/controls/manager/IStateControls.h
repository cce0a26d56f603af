#pragma once

#include <QString>
#include <QStringList>

// What the application manager needs of a grid to keep its column layout: the
// layout is a list of entries "field TAB width TAB title TAB read-only flag"
// (the later parts optional), as the designer set it or as restored.
class IStateGrid {
public:
    virtual ~IStateGrid() = default;
    virtual QString GridName() const = 0;
    // The columns as designed (the list the grid started with).
    virtual QStringList DesignedColumns() const = 0;
    // The columns shown now, in order.
    virtual QStringList Columns() const = 0;
    virtual void ApplyColumns(const QStringList& columns) = 0;
    // Designed fields missing from a restored layout are appended.
    virtual bool CheckForNewFields() const = 0;
    // Columns come from field objects (designed ones are not put back after a bad value).
    virtual bool UsesFieldObjects() const = 0;
    // Moving between cells with the Tab key.
    virtual void SetTabMovesCells(bool on) = 0;
};

// What the application manager needs of a universal combo box to keep its display
// fields.
class IStateComboFields {
public:
    virtual ~IStateComboFields() = default;
    virtual QString ComboName() const = 0;
    virtual QStringList DisplayFields() const = 0;
    // The user changed the display fields in the lookup dialog.
    virtual bool DisplayFieldsChanged() const = 0;
    // The fields read from the registry (applied by the box itself when it uses the registry).
    virtual void AddRegistryField(const QString& field) = 0;
};
