/*
 * Wraps one database row as an object whose fields, linked objects and detail collections become
 * properties when they are first asked for. GetPropertyByName builds a property from the loaded
 * row and keeps it in the object's own list, and PropertyChanged carries a change of such a
 * property back into the row and the link's key field. The state (created, stored, modified,
 * deleted) decides what DoSave writes: linked objects first, then the own row, then collections
 * and references. Records handed over by AttachRecord wait unbuilt until their link is used, and
 * the Peek methods read values without building properties. Apart from CreateOwned, the factories
 * give the object a row, which nearly all other methods need.
 */
#include "objmodel/collections/EzAggregableObject.h"

#include "objmodel/core/EZDataProvider.h"
#include "objmodel/core/EZObject.h"
#include "objmodel/collections/EZRecordStore.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/collections/EzAggregableObjectReference.h"
#include "platform/core/Exception.h"

namespace {

// Tells a usable key from a missing one: unassigned and null both count as missing. DoSave inserts
// a modified row without a key and updates one that has it.
bool HasValue(const Variant& v)
{
    return !v.IsUnassigned() && !v.IsNull();
}

// NewClassDispatch opens this class to read how a class is described: its fields, master links and
// detail links.
const QString ClassDispatch = QStringLiteral("CAEClassDispatch");

bool IsWhole(const Variant& v)
{
    return v.Type() == VarType::Byte || v.Type() == VarType::Int32 || v.Type() == VarType::Int64;
}

// Whether an owner's key still leads to the record kept for its link: keys compare as texts
// (a key read as a number and one read as a text alike), whole numbers without making them.
bool KeyLeadsTo(const Variant& key, const Variant& recordKey)
{
    if (IsWhole(key) && IsWhole(recordKey))
        return key.ToInt64() == recordKey.ToInt64();
    return recordKey.ToString() == key.ToString();
}

}  // namespace

TEzAggregableObject::TEzAggregableObject(TEzAggregableObject* owner) : TEzPropertyValue(owner)
{
    Init();
}

void TEzAggregableObject::Init()
{
    FState = StateCreated;
}

// Made on first use and kept for the object's lifetime, so repeated calls return the same
// reference. The caller gets a plain pointer and does not own it.
TEzAggregableObjectReference* TEzAggregableObject::GetReference() const
{
    if (!FSelfReference) {
        FSelfReference = TEzAggregableObjectReference::CreateOwned(nullptr);
        FSelfReference->SetReferencedObject(const_cast<TEzAggregableObject*>(this));
    }
    return FSelfReference.get();
}

TEzPropertyValue* TEzAggregableObject::ResultValue() const
{
    if (!FResultValue)
        FResultValue = TEzPropertyValue::CreateOwned(nullptr);   // no owner: a result does not modify the object
    return FResultValue.get();
}

// The token expires when the object is destroyed, so a holder can test it before using a plain
// pointer to the object. The shared value itself carries no meaning; only its lifetime does.
std::weak_ptr<void> TEzAggregableObject::LivenessToken() const
{
    if (!FAlive)
        FAlive = std::make_shared<int>(0);
    return FAlive;
}

// The new object has an empty row of the class and the state "Created", so saving it untouched
// writes nothing of its own. The caller owns it until it is added to a property list.
std::unique_ptr<TEzAggregableObject> TEzAggregableObject::Create(TEZDataProvider* provider, const QString& className)
{
    std::unique_ptr<TEzAggregableObject> object(new TEzAggregableObject(nullptr));
    object->FProvider = provider;
    object->FRow = TEZObject::Create(provider, className);
    return object;
}

// Leaves the object without provider and row. Assign fills both from another object; until then
// only calls that do not touch the row, such as GetObjectID, may be used.
std::unique_ptr<TEzAggregableObject> TEzAggregableObject::CreateOwned(TEzAggregableObject* owner)
{
    return std::unique_ptr<TEzAggregableObject>(new TEzAggregableObject(owner));
}

// Copies the row, so the caller's row stays independent. The state stays "Created" although the
// row may have a key; DoSave then writes no row and SaveDependents turns the state to "Stored".
std::unique_ptr<TEzAggregableObject> TEzAggregableObject::CreateFromRow(const TEZObject& row)
{
    std::unique_ptr<TEzAggregableObject> object(new TEzAggregableObject(nullptr));
    object->FProvider = row.Provider();
    object->FRow = TEZObject::CreateCopy(row);
    return object;
}

std::unique_ptr<TEzAggregableObject> TEzAggregableObject::CreateWithRow(std::unique_ptr<TEZObject> row)
{
    std::unique_ptr<TEzAggregableObject> object(new TEzAggregableObject(nullptr));
    // The provider has to be read before the row is moved away, and the row must not be null.
    object->FProvider = row->Provider();
    object->FRow = std::move(row);
    return object;
}

// Adds a value that has no field in the row. If the name is already a property or a field, the
// value goes there by the usual way instead, and so counts as a change of the object.
void TEzAggregableObject::SetComputed(const QString& name, const Variant& value)
{
    // Asked for its side effect: it loads the row, so that the field list is filled before the
    // name is looked up in it.
    GetPropertyByName(QStringLiteral("ObjectID"));
    if (IndexOfProperty(name) >= 0 || (FRow && FRow->Fields().FindField(name))) {
        GetPropertyByName(name)->SetValue(value);
        return;
    }
    // Built without an owner and given one only after its value is set, so that setting the value
    // does not mark this object as modified.
    auto computed = TEzPropertyValue::CreateOwned(nullptr);
    computed->SetName(name);
    computed->SetValue(value);
    computed->SetOwner(this);
    AddProperty(std::move(computed));
}

TEzAggregableObject::~TEzAggregableObject()
{
    // The journal holds a plain pointer to this object, which must be gone before the object is.
    if (FJournal)
        FJournal->Forget(this);
    // Tokens expire before the properties are freed, so code run by their destructors already sees
    // this object as gone.
    FAlive.reset();
    // The row goes with the object: clearing its values first would be wasted work.
    FreeProperties();
}

void TEzAggregableObject::FreeProperties()
{
    // Free one by one from a moved-out list: a property's destructor may look
    // at this object's list.
    std::vector<std::unique_ptr<TEzPropertyValue>> properties = std::move(FProperties);
    FProperties.clear();
    properties.clear();
    // Waiting records belong to the row's old key values, so they go together with the properties.
    FWaitingLinks.reset();
}

// Drops the row's values and the properties built from them, unsaved changes included. Pointers
// got earlier from GetPropertyByName or Linked are invalid afterwards.
void TEzAggregableObject::Refresh()
{
    if (FRow)
        FRow->Unload();
    FreeProperties();
}

// Compares names exactly, case included, and returns -1 when the property has not been built yet,
// which does not mean that the class lacks it.
int TEzAggregableObject::IndexOfProperty(const QString& name) const
{
    for (size_t i = 0; i < FProperties.size(); ++i)
        if (FProperties[i]->Name() == name)
            return int(i);
    return -1;
}

// Does not check for a duplicate name; callers look with IndexOfProperty first. The returned
// pointer stays valid when the list grows, because the list moves the owning pointers and not the
// objects.
TEzPropertyValue* TEzAggregableObject::AddProperty(std::unique_ptr<TEzPropertyValue> value)
{
    FProperties.push_back(std::move(value));
    return FProperties.back().get();
}

// Looks among built properties, then fields, then master links, then detail links, and keeps what
// it builds, so the second call for a name returns the same pointer. A name found nowhere throws.
// The list may grow during the call, even by more than one property, so callers that walk it must
// use an index and not an iterator.
TEzPropertyValue* TEzAggregableObject::GetPropertyByName(const QString& name)
{
    FRow->Load();
    const int index = IndexOfProperty(name);
    if (index >= 0)
        return FProperties[size_t(index)].get();

    if (TEZField* field = FRow->Fields().FindField(name)) {
        auto value = TEzPropertyValue::CreateOwned(this);
        value->StoreValue(field->Value());
        value->SetName(name);
        return AddProperty(std::move(value));
    }
    // A master link gives one linked object, found by the key in this row's master field.
    if (TEZLink* link = FRow->FindMasterLink(name)) {
        const QString detailClass = link->DetailClassName();
        const QString masterField = link->MasterFieldName();
        const QString reverseName = link->ReverseLinkName();
        // Read as a property and not from the link, so that a key changed but not yet saved is
        // followed. This call may add the key field to the property list.
        const Variant key = GetPropertyByName(masterField)->GetValue();
        // A record attached earlier saves a read from the database, but it is taken only if its
        // key still fits.
        if (std::unique_ptr<TEzAggregableObject> object = TakeWaitingLink(name, key)) {
            object->SetOwner(this);
            object->SetName(name);
            return AddProperty(std::move(object));
        }
        std::unique_ptr<TEzAggregableObject> object = Create(FProvider, detailClass);
        object->SetOwner(this);
        // Only the key is set here; the linked row is read when one of its properties is first
        // asked for.
        object->SetObjectID(key);
        object->SetName(name);
        SetReverseLink(object.get(), this, reverseName);
        return AddProperty(std::move(object));
    }
    // One leading underscore is dropped for the lookup only. "_Items" finds the detail link
    // "Items", but the collection is kept as "_Items", so asking for "Items" as well builds a
    // second, separate collection.
    const QString linkName = name.startsWith(QLatin1Char('_')) ? name.mid(1) : name;
    TEZLink* link = FRow->FindDetailLink(linkName);
    if (!link)
        throw lw::Exception(
            QStringLiteral("Invalid Object Property \"%1\", Class \"%2\"").arg(name, FRow->ClassName()));
    const QString reverseName = link->ReverseLinkName();
    std::unique_ptr<TEzAggregableObjectCollection> collection =
        TEzAggregableObjectCollection::Create(FProvider, link->DetailClassName());
    collection->SetDetailLinkName(linkName);
    collection->SetOwner(this);
    collection->SetName(name);
    // Has to follow the link name and owner set above and come before the reverse links are put on
    // the items. GetDetailCollectionNoLoad leaves out both steps.
    collection->Save(1);
    SetReverseLinksOfItems(collection.get(), this, reverseName);
    return AddProperty(std::move(collection));
}

QString TEzAggregableObject::Text(QAnyStringView name)
{
    return GetPropertyByName(name.toString())->GetAsString();
}

Variant TEzAggregableObject::Value(QAnyStringView name)
{
    return GetPropertyByName(name.toString())->GetValue();
}

// An empty or null value reads as false and is never converted.
bool TEzAggregableObject::Flag(QAnyStringView name)
{
    const Variant value = Value(name);
    return !value.IsEmptyOrNull() && value.ToBool();
}

TEzAggregableObject* TEzAggregableObject::Linked(QAnyStringView name)
{
    return GetPropertyByName(name.toString())->GetAsObject();
}

// Reads a field without building a property for it. A built property wins over the row, and one
// that is not a plain value gives nullptr, as does an unknown name. The pointer leads into the
// property or row, so use it before either changes.
const Variant* TEzAggregableObject::PeekFieldValue(const QString& name, int place)
{
    FRow->Load();
    const int index = IndexOfProperty(name);
    if (index >= 0) {
        const TEzPropertyValue* property = FProperties[size_t(index)].get();
        return property->Kind() == TKind::Value ? &property->Value() : nullptr;
    }
    const TEZFieldList& fields = FRow->Fields();
    // The place is only a hint and the name decides. If place 3 holds another field, or is out of
    // range, the field is searched by name, so a stale place costs time but not correctness.
    if (place >= 0 && place < fields.Count() && fields.Field(place)->Name() == name)
        return &fields.Field(place)->Value();
    const TEZField* field = fields.FindField(name);
    return field ? &field->Value() : nullptr;
}

// Gives the attached record only while the linked object has not been built; after that the object
// may hold changes the record does not know. An empty result has no store. The store pointer is
// plain: it lives as long as the waiting entry or another owner keeps it.
TEzAggregableObject::TLinkedRecord TEzAggregableObject::LinkedRecord(const QString& linkName)
{
    if (!FWaitingLinks || IndexOfProperty(linkName) >= 0)
        return {};
    for (const TWaitingLink& waiting : *FWaitingLinks) {
        if (waiting.Name != linkName)
            continue;
        // As TakeWaitingLink: a key changed since leads elsewhere.
        const Variant* key = PeekFieldValue(waiting.KeyField, waiting.KeyPlace);
        if (!key || !KeyLeadsTo(*key, waiting.Store->Key(waiting.Record)))
            return {};
        return {waiting.Store.get(), waiting.Record};
    }
    return {};
}

// Handles a field ("A") or a field of a linked record ("A", "B"). The result nullptr means that
// the value cannot be peeked, not that it is null: longer paths and links without a waiting record
// end here too.
const Variant* TEzAggregableObject::PeekPathValue(const QStringList& names)
{
    if (names.size() == 1)
        return PeekFieldValue(names.first());
    if (names.size() != 2)
        return nullptr;
    const TLinkedRecord linked = LinkedRecord(names.first());
    return linked.Store ? linked.Store->Peek(linked.Record, names.last()) : nullptr;
}

// Goes through the key field's property, so the change comes back to PropertyChanged under the
// field's name and reaches the row. A name that is not a master link is ignored, which lets
// callers pass property names unchecked.
void TEzAggregableObject::WriteLinkKey(const QString& linkName, const Variant& key)
{
    TEZLink* link = FRow->FindMasterLink(linkName);
    if (!link)
        return;
    const QString masterField = link->MasterFieldName();
    GetPropertyByName(masterField)->SetValue(key);
}

namespace {

// A reference without a target gives null, so that writing it clears the link's key field.
Variant TargetKey(TEzPropertyValue& value)
{
    TEzAggregableObject* target = value.GetAsObject();
    return target ? target->GetObjectID() : Variant::Null();
}

}  // namespace

// Takes over a value set on the property of this name, whether that property exists yet or not.
// The row follows in both cases: a field gets the value itself, a link gets the key of its new
// target. Kinds that do not fit the name, such as an object given to a plain field, leave the row
// and properties as they were, though the state is already "Modified".
void TEzAggregableObject::PropertyChanged(const QString& propertyName, TEzPropertyValue& newValue)
{
    // A copy: the name may belong to the property value this call replaces.
    const QString name = propertyName;
    FState = StateModified;
    FRow->Load();
    const int index = IndexOfProperty(name);
    if (index < 0) {
        if (FRow->Fields().FindField(name)) {
            if (newValue.Kind() == TKind::Value) {
                auto value = TEzPropertyValue::CreateOwned(this);
                value->StoreValue(newValue.Value());
                value->SetName(name);
                // Copied before the property is moved into the list, since the row needs the value
                // afterwards.
                const Variant v = value->Value();
                AddProperty(std::move(value));
                FRow->SetFieldValue(name, v);
            }
            return;
        }
        TEZLink* link = FRow->FindMasterLink(name);
        if (!link)
            return;
        if (newValue.Kind() == TKind::Reference) {
            auto reference = TEzAggregableObjectReference::CreateOwned(this);
            reference->SetName(name);
            reference->Assign(newValue);
            // The key has to be read while the local pointer still owns the reference; after the
            // move it is empty.
            const Variant key = TargetKey(*reference);
            AddProperty(std::move(reference));
            WriteLinkKey(name, key);
        } else if (newValue.Kind() == TKind::Object) {
            const QString detailClass = link->DetailClassName();
            // The object starts with the key now in the row, then Assign replaces its row and
            // state by those of the new value. The key written at the end is the new value's own.
            const Variant current = GetPropertyByName(link->MasterFieldName())->GetValue();
            std::unique_ptr<TEzAggregableObject> object = Create(FProvider, detailClass);
            object->SetOwner(this);
            object->SetObjectID(current);
            object->SetName(name);
            object->Assign(newValue);
            const Variant key = static_cast<TEzAggregableObject&>(newValue).GetObjectID();
            AddProperty(std::move(object));
            WriteLinkKey(name, key);
        }
        return;
    }

    TEzPropertyValue* existing = FProperties[size_t(index)].get();
    switch (existing->Kind()) {
    case TKind::Value:
        if (newValue.Kind() == TKind::Value) {
            // newValue may be the existing property itself, reporting its own change; the copy
            // keeps the value independent of both.
            const Variant v = newValue.Value();
            existing->StoreValue(v);
            FRow->SetFieldValue(name, v);
        }
        break;
    case TKind::Object:
        if (newValue.Kind() == TKind::Reference) {
            auto reference = TEzAggregableObjectReference::CreateOwned(this);
            reference->SetName(name);
            reference->Assign(newValue);
            const Variant key = TargetKey(*reference);
            // The old object may own newValue: replace it only after the copy.
            FProperties[size_t(index)] = std::move(reference);
            WriteLinkKey(name, key);
        } else if (newValue.Kind() == TKind::Object) {
            // They are the same when the linked object reports itself, as SetLinkedObjectID does.
            // Nothing needs copying then and only the key is passed on.
            if (existing != &newValue)
                existing->Assign(newValue);
            WriteLinkKey(name, static_cast<TEzAggregableObject&>(newValue).GetObjectID());
        }
        break;
    case TKind::Reference:
        if (newValue.Kind() == TKind::Reference) {
            existing->Assign(newValue);
            WriteLinkKey(name, TargetKey(*existing));
        }
        break;
    // A collection has no key field in this row, so there is nothing to write here.
    case TKind::Collection:
        break;
    }
}

Variant TEzAggregableObject::GetObjectID() const
{
    return FRow ? FRow->ObjectID() : Variant();
}

// Points the object at an existing record: earlier values and properties are dropped, the state
// becomes "Stored" and the new row is not read yet. The owner's key field is not touched;
// SetLinkedObjectID does that too.
void TEzAggregableObject::SetObjectID(const Variant& value)
{
    Refresh();
    FState = StateStored;
    FRow->SetObjectIDNoLoad(value);
}

// With key 7, this object first turns to record 7, then the owner's PropertyChanged writes 7 into
// the link's master field and becomes "Modified". Without an owner it equals SetObjectID.
void TEzAggregableObject::SetLinkedObjectID(const Variant& value)
{
    SetObjectID(value);
    if (TEzAggregableObject* owner = Owner())
        owner->PropertyChanged(Name(), *this);
}

// Unlike SetObjectID, this keeps the row's values, the properties and the state.
void TEzAggregableObject::SetExplicitObjectID(const Variant& value)
{
    FRow->SetExplicitObjectID(value);
}

// Nothing is deleted yet; the next Save(0) deletes the row and what it contains.
void TEzAggregableObject::MarkDeleted()
{
    FState = StateDeleted;
}

// Mode 0 writes and mode 1 loads; other modes do nothing.
void TEzAggregableObject::Save(int mode)
{
    if (mode == 0)
        DoSave();
    else if (mode == 1)
        Reload();
}

void TEzAggregableObject::Reload()
{
    if (!FRow->ObjectID().IsUnassigned())
        FRow->Load();
}

// Called just before a row is written or deleted, so the journal gets the object with the state it
// had until then. Outside a transaction nothing is recorded.
void TEzAggregableObject::RecordInJournal()
{
    if (FProvider && FProvider->InTransaction())
        FProvider->Journal().RecordObject(this, FProvider->TransactionLevel());
}

// The row's class name gives the class ID, which is the key of the describing object. The caller
// must keep the result while using its collections, since it owns them and their items.
std::unique_ptr<TEzAggregableObject> TEzAggregableObject::NewClassDispatch()
{
    std::unique_ptr<TEzAggregableObject> dispatch = Create(FProvider, ClassDispatch);
    dispatch->SetObjectID(FProvider->GetClassID(FRow->ClassName()));
    return dispatch;
}

void TEzAggregableObject::SaveLinkedObjects()
{
    // Goes by index and asks for the size again each time, because GetPropertyByName below may
    // append key fields to this list.
    for (size_t i = 0; i < FProperties.size(); ++i) {
        TEzPropertyValue* property = FProperties[i].get();
        if (property->Kind() != TKind::Object)
            continue;
        auto* linked = static_cast<TEzAggregableObject*>(property);
        linked->Save(0);
        // Only a key that changed is written: writing makes this row modified.
        const Variant key = linked->GetObjectID();
        TEZLink* link = FRow->FindMasterLink(linked->Name());
        if (link && IsParentRowLink(*link)) {
            TakeParentRow(*linked);
            continue;
        }
        // Without a master link the key is compared with itself, so nothing is written. With one,
        // a key field of null and a linked object just inserted as 12 differ: 12 is written and
        // this row becomes "Modified" before DoSave looks at its state.
        const Variant current = link ? GetPropertyByName(link->MasterFieldName())->GetValue() : key;
        if ((current.IsEmptyOrNull() && key.IsEmptyOrNull()) || current.Equals(key))
            continue;
        WriteLinkKey(linked->Name(), key);
    }
}

// A link by the key to the parent class: the same row as this object's parent part
// (a kind's "Person").
bool TEzAggregableObject::IsParentRowLink(const TEZLink& link) const
{
    // The parent name must not be empty, or a class without a parent would match a link that has
    // an empty detail class.
    return link.MasterFieldName() == QLatin1String("ObjectID") && link.DetailFieldName() == QLatin1String("ObjectID")
           && !FRow->ParentClassName().isEmpty() && link.DetailClassName() == FRow->ParentClassName();
}

// The parent row was just written through the link: this row takes its values, so
// that its own write repeats them instead of overwriting them with older ones, and a
// new row takes its key.
void TEzAggregableObject::TakeParentRow(TEzAggregableObject& part)
{
    const TEZFieldList& fields = part.FRow->Fields();
    for (int i = 0; i < fields.Count(); ++i) {
        const TEZField* field = fields.Field(i);
        // Read-only fields are the database's to compute, never copied.
        if (field->Name() == QLatin1String("ObjectID") || field->FieldType() == QLatin1String("T") || field->Value().IsUnassigned())
            continue;
        TEZField* mine = FRow->Fields().FindField(field->Name());
        if (!mine || mine == field || mine->FieldType() == QLatin1String("T") || mine->Value().Equals(field->Value()))
            continue;
        // Set on the field and not through a property, so the copying itself does not change this
        // object's state.
        mine->SetValue(field->Value());
    }
    const Variant key = part.GetObjectID();
    // A key this row already has is kept.
    if (!HasValue(FRow->ObjectID()) && HasValue(key))
        FRow->SetExplicitObjectID(key);
}

// Deleted objects skip the linked ones here, since SaveDependents decides which of those go too.
// The state turns to "Stored" only after a write has succeeded, so a failed insert or update
// leaves "Modified" and can be tried again.
void TEzAggregableObject::DoSave()
{
    // Linked objects first: their keys go into this row. A stored object saves
    // them too, and its lines below: a change may lie there alone.
    if (FState != StateDeleted)
        SaveLinkedObjects();
    // Tested after the linked objects are saved, not before: a new key from one of them may just
    // have turned this object from "Stored" to "Modified".
    if (FState == StateStored) {
        SaveCollections();
        return;
    }

    if (FState != StateDeleted) {
        // Modified without a key is inserted, modified with a key is updated. "Created" matches
        // neither, so an untouched new object or one made from a row writes nothing here.
        if (!HasValue(FRow->ObjectID()) && FState != StateCreated) {
            RecordInJournal();
            FRow->Insert();
            FState = StateStored;
        } else if (FState == StateModified) {
            RecordInJournal();
            FRow->Update();
            FState = StateStored;
        }
    }

    try {
        SaveDependents();
    } catch (...) {
        // The own row is written but what hangs on it is not: stay "Modified"
        // so that saving again completes the save instead of stopping at once.
        if (FState == StateStored)
            FState = StateModified;
        throw;
    }
}

void TEzAggregableObject::SaveCollections()
{
    for (size_t i = 0; i < FProperties.size(); ++i)
        if (FProperties[i]->Kind() == TKind::Collection)
            static_cast<TEzAggregableObjectCollection*>(FProperties[i].get())->Save(0);
}

// Runs after the own row is written, because items and targets may need its key. For a deleted
// object it also does the deletion, in an order that leaves no row pointing to a missing one:
// contained detail items, then the own row, then contained linked objects.
void TEzAggregableObject::SaveDependents()
{
    SaveCollections();

    if (FState == StateDeleted) {
        std::unique_ptr<TEzAggregableObject> dispatch = NewClassDispatch();
        std::vector<TEzAggregableObject*> linkedObjects;
        std::vector<TEzAggregableObject*> detailItems;
        // "V" marks a link whose target belongs to this object and is deleted with it. Others are
        // left alone.
        auto contained = [](TEzAggregableObject* item) {
            return item->GetPropertyByName(QStringLiteral("Containment"))->GetAsString() == QLatin1String("V");
        };
        auto* masterLinks = dispatch->GetPropertyByName(QStringLiteral("MasterLinks"))->GetAsCollection();
        for (int i = 0; masterLinks && i < masterLinks->GetCount(); ++i) {
            TEzAggregableObject* item = masterLinks->GetItem(i);
            if (!contained(item))
                continue;
            // Builds the linked object if nobody has used it yet, so that contained records are
            // deleted even when they were never opened.
            TEzPropertyValue* property = GetPropertyByName(item->GetPropertyByName(QStringLiteral("LinkName"))->GetAsString());
            if (property->Kind() != TKind::Object)
                continue;
            auto* linked = static_cast<TEzAggregableObject*>(property);
            // Objects already marked are not collected again. Marking before the first delete also
            // stops two objects that contain each other from deleting in a circle.
            if (linked->State() != StateDeleted) {
                linked->MarkDeleted();
                linkedObjects.push_back(linked);
            }
        }
        auto* detailLinks = dispatch->GetPropertyByName(QStringLiteral("DetailLinks"))->GetAsCollection();
        for (int i = 0; detailLinks && i < detailLinks->GetCount(); ++i) {
            TEzAggregableObject* item = detailLinks->GetItem(i);
            if (!contained(item))
                continue;
            TEzAggregableObjectCollection* collection =
                GetPropertyByName(item->GetPropertyByName(QStringLiteral("LinkName"))->GetAsString())->GetAsCollection();
            if (!collection)
                continue;
            for (int k = 0; k < collection->ItemCount(); ++k) {
                TEzAggregableObject* detail = collection->Item(k);
                if (detail->State() != StateDeleted) {
                    detail->MarkDeleted();
                    detailItems.push_back(detail);
                }
            }
        }
        // Detail items point to this row by key, so they go first; this row points to its linked
        // objects, so those go last.
        for (TEzAggregableObject* detail : detailItems)
            detail->DoSave();
        RecordInJournal();
        FRow->Delete();
        for (TEzAggregableObject* linked : linkedObjects)
            linked->DoSave();
    }

    // An untouched new object stays "Created": nothing of it was stored.
    if (FState != StateDeleted && !(FState == StateCreated && !HasValue(FRow->ObjectID())))
        FState = StateStored;

    if (FState != StateDeleted) {
        for (size_t i = 0; i < FProperties.size(); ++i) {
            TEzPropertyValue* property = FProperties[i].get();
            if (property->Kind() != TKind::Reference)
                continue;
            auto* reference = static_cast<TEzAggregableObjectReference*>(property);
            // A reverse link leads back to the object this one hangs on, and following it would
            // re-enter that object's save.
            if (reference->IsReverseLink())
                continue;
            // A target freed meanwhile is skipped, not saved through a dangling pointer.
            TEzAggregableObject* target = reference->GetReferencedObject();
            if (!target)
                continue;
            target->Save(0);
            // A target saved for the first time has its key only now, after the own row was
            // written. If it is 12, the key field becomes 12, the state turns to "Modified" and
            // the update below writes the row a second time.
            if (FRow->FindMasterLink(reference->Name()))
                WriteLinkKey(reference->Name(), target->GetObjectID());
        }
    }

    if (FState == StateModified) {
        RecordInJournal();
        FRow->Update();
    }
}

// The result lives in one value owned by this object, so the next call overwrites it. Read it or
// copy it before calling again.
TEzPropertyValue* TEzAggregableObject::CallMethod(const QString& methodName, const QString& paramNames,
                                                  const QVector<Variant>& values)
{
    Variant result;
    FRow->CallMethod(methodName, paramNames, values, result);
    ResultValue()->SetValue(result);
    return ResultValue();
}

// Makes this object a full copy: provider, row, state, waiting records and built properties, each
// remade by its class name and owned by this object. Name and owner stay its own. Sources of
// another kind, and the object itself, are ignored.
void TEzAggregableObject::Assign(const TEzPropertyValue& source)
{
    if (source.Kind() != TKind::Object || &source == this)
        return;
    const auto& other = static_cast<const TEzAggregableObject&>(source);
    FProvider = other.FProvider;
    if (other.FRow)
        FRow = TEZObject::CreateCopy(*other.FRow);
    FreeProperties();
    FState = other.FState;
    // Has to follow FreeProperties, which clears the waiting links. The entries are copied, but
    // both objects share the record stores.
    if (other.FWaitingLinks)
        FWaitingLinks = std::make_unique<std::vector<TWaitingLink>>(*other.FWaitingLinks);
    for (const auto& property : other.FProperties) {
        std::unique_ptr<TEzPropertyValue> copy = CreateByClassName(property->PropertyClassName(), this);
        copy->SetName(property->Name());
        copy->Assign(*property);
        AddProperty(std::move(copy));
    }
}

// Copies content by the class description and not by what happens to be built, as Assign does.
// Unlike Assign it does not take over the source's state.
void TEzAggregableObject::CopyFrom(const TEzPropertyValue& source)
{
    if (source.Kind() != TKind::Object || &source == this)
        return;
    // Reading the source may load its row and build properties in it, so it cannot stay const
    // here.
    auto& other = const_cast<TEzAggregableObject&>(static_cast<const TEzAggregableObject&>(source));
    FProvider = other.FProvider;
    if (other.FRow)
        FRow = TEZObject::CreateCopy(*other.FRow);

    // Needs the provider and row set just above, because both are used to find the class.
    std::unique_ptr<TEzAggregableObject> dispatch = NewClassDispatch();
    if (auto* fields = dispatch->GetPropertyByName(QStringLiteral("Fields"))->GetAsCollection()) {
        for (int i = 0; i < fields->GetCount(); ++i) {
            TEzAggregableObject* item = fields->GetItem(i);
            // Only fields plainly marked "False" are copied; an empty mark counts as a system
            // field and is skipped.
            if (item->GetPropertyByName(QStringLiteral("System"))->GetAsString() != QLatin1String("False"))
                continue;
            const QString fieldName = item->GetPropertyByName(QStringLiteral("FieldName"))->GetAsString();
            GetPropertyByName(fieldName)->CopyFrom(*other.GetPropertyByName(fieldName));
        }
    }
    if (auto* links = dispatch->GetPropertyByName(QStringLiteral("MasterLinks"))->GetAsCollection()) {
        for (int i = 0; i < links->GetCount(); ++i) {
            TEzAggregableObject* item = links->GetItem(i);
            const QString linkName = item->GetPropertyByName(QStringLiteral("LinkName"))->GetAsString();
            const QString containment = item->GetPropertyByName(QStringLiteral("Containment"))->GetAsString();
            TEzAggregableObject* mine = GetPropertyByName(linkName)->GetAsObject();
            TEzAggregableObject* theirs = other.GetPropertyByName(linkName)->GetAsObject();
            if (!mine || !theirs)
                continue;
            // "R" makes both objects point to the same record, while "V" copies the contents into
            // this object's own linked object. Other kinds of containment are left as they are.
            if (containment == QLatin1String("R"))
                mine->SetObjectID(theirs->GetObjectID());
            else if (containment == QLatin1String("V"))
                mine->CopyFrom(*theirs);
        }
    }
}

// Puts an already read row behind a master link, so that using the link needs no further read.
// Returns nullptr if there is no such link or if the property is not an object, for example a
// reference. The key is not compared here.
TEzAggregableObject* TEzAggregableObject::AttachRow(const QString& masterLinkName, const TEZObject& row)
{
    const int index = IndexOfProperty(masterLinkName);
    if (index < 0) {
        if (!FRow->FindMasterLink(masterLinkName))
            return nullptr;
        std::unique_ptr<TEzAggregableObject> object = CreateFromRow(row);
        object->SetOwner(this);
        object->SetName(masterLinkName);
        return static_cast<TEzAggregableObject*>(AddProperty(std::move(object)));
    }
    TEzPropertyValue* property = FProperties[size_t(index)].get();
    if (property->Kind() != TKind::Object)
        return nullptr;
    auto* object = static_cast<TEzAggregableObject*>(property);
    // The row is filled in place, so pointers to the linked object stay valid.
    object->FRow->CopyFrom(row);
    return object;
}

// Keeps only the store and the record number; the row and object are made when the link is first
// used, which spares them for links nobody opens. If the property already exists, the row is made
// at once and given to AttachRow.
bool TEzAggregableObject::AttachRecord(const QString& masterLinkName, const std::shared_ptr<TEZRecordStore>& store,
                                       int record, int keyPlace)
{
    if (IndexOfProperty(masterLinkName) >= 0)
        return AttachRow(masterLinkName, *store->MakeRow(record)) != nullptr;
    const TEZLink* link = FRow->FindMasterLink(masterLinkName);
    if (!link)
        return false;
    if (!FWaitingLinks)
        FWaitingLinks = std::make_unique<std::vector<TWaitingLink>>();
    // One entry is kept per link, so a second record for the same link replaces the first.
    for (TWaitingLink& waiting : *FWaitingLinks)
        if (waiting.Name == masterLinkName) {
            waiting.Store = store;
            waiting.Record = record;
            waiting.KeyPlace = keyPlace;
            return true;
        }
    FWaitingLinks->push_back({masterLinkName, link->MasterFieldName(), store, record, keyPlace});
    return true;
}

// Hands out a waiting record once: its entry is removed even when the key no longer fits. If the
// record has key 5 and the field now holds 8, nullptr comes back and GetPropertyByName makes an
// object for key 8.
std::unique_ptr<TEzAggregableObject> TEzAggregableObject::TakeWaitingLink(const QString& name, const Variant& key)
{
    if (!FWaitingLinks)
        return nullptr;
    for (auto it = FWaitingLinks->begin(); it != FWaitingLinks->end(); ++it) {
        if (it->Name != name)
            continue;
        // Moved out first, because erasing destroys the entry, and with it perhaps the last hold
        // on the store.
        const TWaitingLink waiting = std::move(*it);
        FWaitingLinks->erase(it);
        // A key changed since the aggregation leads to another row: that one is read.
        if (!KeyLeadsTo(key, waiting.Store->Key(waiting.Record)))
            return nullptr;
        return CreateWithRow(waiting.Store->MakeRow(waiting.Record));
    }
    return nullptr;
}

// Returns nullptr for an unknown link instead of throwing, and takes the name as it is, without
// dropping an underscore. The collection is kept under this name, so a later GetPropertyByName
// returns it as it stands and does not load it: whoever asks for it here has to fill it.
TEzPropertyValue* TEzAggregableObject::GetDetailCollectionNoLoad(const QString& detailLinkName)
{
    const int index = IndexOfProperty(detailLinkName);
    if (index >= 0)
        return FProperties[size_t(index)].get();
    TEZLink* link = FRow->FindDetailLink(detailLinkName);
    if (!link)
        return nullptr;
    std::unique_ptr<TEzAggregableObjectCollection> collection =
        TEzAggregableObjectCollection::Create(FProvider, link->DetailClassName());
    collection->SetDetailLinkName(detailLinkName);
    collection->SetName(detailLinkName);
    collection->SetOwner(this);
    return AddProperty(std::move(collection));
}
