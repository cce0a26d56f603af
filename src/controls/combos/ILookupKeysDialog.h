#pragma once

#include "platform/core/Variant.h"

#include <QString>
#include <QStringList>
#include <memory>

class QWidget;
class TAEDataProvider;

namespace lw::db {
class RecordSet;
}

// The class name under which controls registers the "Lookup Keys" dialog (a form made
// from the owner alone).
inline constexpr char LookupKeysDialogClass[] = "TfrmCBUniversalLookup";

// What the "Lookup Keys" dialog is given besides its data set, gateway and key.
struct TLookupKeysSettings {
    QString BaseFilter;        // a Filter text of the data set; empty for none
    QString PersonTypes;       // ";"-separated CUSTOMER, VENDOR, PAYEE, EMPLOYEE, or "ALL"; empty: no advanced search
    QString PersonTypeField;   // the data set's field holding a row's person type; empty for none
    QString KeyField;
    QStringList ExtraFields;   // further searchable fields, shown after the display fields
    QStringList DisplayFields;
    QString PersonType;        // with KeyField, what the dialog positions on
};

// The "Lookup Keys" dialog as the application manager and the combo box drive it:
// made through the window-factory registry, given its settings, shown modally; after
// OK its answers are read.
class ILookupKeysDialog {
public:
    virtual ~ILookupKeysDialog() = default;

    // The construction steps. The data set (not owned) must outlive the dialog; the
    // gateway (not owned) is needed only for the advanced search.
    virtual void Setup(const TLookupKeysSettings& settings, TAEDataProvider* gateway, const Variant& key,
                       lw::db::RecordSet* dataSet) = 0;

    // Null when no row is chosen.
    virtual Variant SelectedKey() const = 0;
    // The chosen row's display fields joined by ", " (a source item: its person's name).
    virtual QString SelectedText() const = 0;
    virtual QString SelectedPersonType() const = 0;
    virtual QStringList GetFieldOrder() const = 0;
    virtual bool OrderChanged() const = 0;
};

// The key record SelectLookupKeys fills.
struct TLookupKeyRecord {
    Variant Key = Variant::Null();
    QString Text;
};

// Shows the "Lookup Keys" dialog (made through the registry) modally over the data set,
// positioned on key. The record is cleared first; OK gives it the chosen key and text, and
// fields a new list of the display fields when the user reordered them. Any error shows its
// message in an error box and leaves the record with a Null key.
void SelectLookupKeys(QWidget* owner, lw::db::RecordSet* dataSet, const Variant& key, TLookupKeyRecord& keyRecord,
                      TAEDataProvider* gateway, const TLookupKeysSettings& settings,
                      std::unique_ptr<QStringList>& fields);

// Appends to target (made when absent), for every line holding a TAB, the text before the
// first TAB: the field names of a grid's column lines.
void CollectTabKeys(std::unique_ptr<QStringList>& target, const QStringList& lines);
