#pragma once

// A control that shows a document element (the decorator's elements implement
// it): it reads the element's value again when the element changes.
class TDocumentView {
public:
    virtual ~TDocumentView() = default;
    virtual void DisplayValue() = 0;
};
