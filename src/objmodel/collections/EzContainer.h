/*
 * Holds one object pointer for a place in an iterator's view, with a link back to the iterator.
 */
#pragma once

class TEzAggregableObject;
class TEzIterator;

// One place of an iterator's flattened view: the business object shown there.
class TEzContainer {
public:
    explicit TEzContainer(TEzIterator* iterator) : FIterator(iterator) {}
    virtual ~TEzContainer() = default;
    TEzContainer(const TEzContainer&) = delete;
    TEzContainer& operator=(const TEzContainer&) = delete;

    // Forgets the object without freeing it, since the container doesn't own it.
    virtual void Clear() { FObject = nullptr; }

    TEzAggregableObject* Object() const { return FObject; }
    void SetObject(TEzAggregableObject* object) { FObject = object; }
    TEzIterator* Iterator() const { return FIterator; }

private:
    TEzAggregableObject* FObject = nullptr;
    // Not owned; set once at construction.
    TEzIterator* FIterator;
};
