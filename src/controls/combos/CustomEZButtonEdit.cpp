#include "controls/combos/CustomEZButtonEdit.h"

#include "controls/combos/frmEZCollectionLookup.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/core/EzPropertyPath.h"

#include <QCompleter>
#include <QLineEdit>
#include <algorithm>

TCustomEZButtonEdit::TCustomEZButtonEdit(QWidget* parent) : lw::ui::FlatComboBox(parent)
{
    // Editable through a line edit of our own that brings an empty completer: the box
    // lists no items of its own (the lookup window does), and made editable this way it
    // builds neither a completer over its items nor their list until something asks.
    // A document window places several of these; setEditable cost five times as much.
    auto* edit = new QLineEdit(this);
    edit->setPalette(palette());
    edit->setCompleter(new QCompleter(edit));
    setLineEdit(edit);
    edit->setReadOnly(true);
    if (!testAttribute(Qt::WA_Resized))
        adjustSize();
    SetDropDownHandler([this]() { DropDown(); });
}

TCustomEZButtonEdit::~TCustomEZButtonEdit()
{
    // An open lookup cancels itself when its edit goes (it holds it guarded).
}

void TCustomEZButtonEdit::SetSelectedObject(TEzAggregableObject* object)
{
    FSelectedObject = object;
    setEditText(object ? GetRepresentation(object) : QString());
}

void TCustomEZButtonEdit::SelectObject(TEzAggregableObject* object)
{
    SetSelectedObject(object);
    if (FOnObjSelect)
        FOnObjSelect(this);
}

void TCustomEZButtonEdit::DropDown()
{
    Variant value = currentText();
    if (FOnBeforeDropDown)
        FOnBeforeDropDown(this, value);
    if (!FCollection) {
        SetDroppedDown(false);
        return;
    }
    auto lookup = std::make_unique<TfrmEZCollectionLookup>();
    lookup->resize(std::max(width(), 450), FLookupHeight);
    lookup->SetEdit(this);
    try {
        lookup->Setup(FCollection, FShowAsTree);
    } catch (...) {
        lookup.reset();
        SetDroppedDown(false);
        throw;
    }
    FLookup = lookup.release();   // frees itself when it closes
    FLookup->Select(FSelectedObject);
}
