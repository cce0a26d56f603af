#pragma once

class TEzAggregableObject;

// What a listed object allows: deletion, editing, printing. Class functions only.
class TListEditProperties {
public:
    TListEditProperties() = delete;

    // 3 for an account, 2 for one of the eight document classes, 1 for anything else.
    static int GetObjectKind(TEzAggregableObject* object);
    // False for the logged-in employee and employee 1, and for a document whose
    // common record is approved (DocStatusID 2); true otherwise.
    static bool CanDelete(TEzAggregableObject* object);
    static bool CanEdit(TEzAggregableObject* object);
    static bool IsDocument(TEzAggregableObject* object);
};
