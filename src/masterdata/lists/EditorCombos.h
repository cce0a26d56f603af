#pragma once

#include <QString>
#include <QStringList>

class TEZComboBoxEx;

// How an editor's object combo box shows its collection; the value is "ObjectID".
struct TComboSetup {
    QStringList Shown;            // display properties
    QString Sort;
    QString Filter;               // empty: none
    QString TreeParent;           // self-referencing link and its children: shown as a tree
    QString TreeChildren;
    bool EmptyFirstItem = false;  // an extra empty item that stands for none
};

// Applies the setup (before the collection is given).
void SetupCombo(TEZComboBoxEx* combo, const TComboSetup& setup);
// Colours the items by the account-type code in the property.
void ColorByAccountType(TEZComboBoxEx* combo, const QString& property);
