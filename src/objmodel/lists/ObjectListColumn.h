#pragma once

#include <QString>

// One column of a list definition: its header, the property path (or expression)
// its cells show, its width and its sort state.
class TObjectListColumn {
public:
    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& value) { FCaption = value; }
    const QString& ObjectProperty() const { return FObjectProperty; }
    void SetObjectProperty(const QString& value) { FObjectProperty = value; }
    bool IsExpression() const { return FIsExpression; }
    void SetIsExpression(bool value) { FIsExpression = value; }
    int Width() const { return FWidth; }
    void SetWidth(int value) { FWidth = value; }
    bool Sorted() const { return FSorted; }
    void SetSorted(bool value) { FSorted = value; }
    // Direction of the next sort by this column: true when loaded, so the first click sorts ascending.
    bool Descending() const { return FDescending; }
    void SetDescending(bool value) { FDescending = value; }
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool value) { FAutoSize = value; }
    int Index() const { return FIndex; }
    void SetIndex(int value) { FIndex = value; }
    bool Calculated() const { return FCalculated; }
    void SetCalculated(bool value) { FCalculated = value; }
    // The document-template property shown (document definitions only; not owned).
    void* DocumentProperty() const { return FDocumentProperty; }
    void SetDocumentProperty(void* value) { FDocumentProperty = value; }

private:
    QString FCaption;
    QString FObjectProperty;
    bool FIsExpression = false;
    int FWidth = 0;
    bool FSorted = false;
    bool FDescending = true;
    bool FAutoSize = false;
    int FIndex = 0;
    bool FCalculated = false;
    void* FDocumentProperty = nullptr;
};
