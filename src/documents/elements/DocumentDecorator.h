#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class TDecorativeElement;
class TDocument;
class TDocumentElement;
class TDocumentValidator;
class TEZDataProvider;

// Lays a bound document out as controls in the document panel: one container
// per section (header, each details section, footer) and one control per
// shown element, placed from the template's layout. The host sizes the panel
// before Decorate and calls Clear before it frees or replaces the document.
class TDocumentDecorator {
public:
    TDocumentDecorator(QWidget* panel, TEZDataProvider* provider);
    ~TDocumentDecorator();
    TDocumentDecorator(const TDocumentDecorator&) = delete;
    TDocumentDecorator& operator=(const TDocumentDecorator&) = delete;

    // Throws the previous controls away and builds the document's; raises
    // "Cannot Add SubElement Owner Is Not WinControl" for an element nested
    // under one that cannot hold controls.
    void Decorate(TDocument* document);
    void DisplayAll();
    void StoreAll();
    void SetReadOnly(bool flag);
    // Unhooks every control, releases the grids' editors, deletes the controls
    // and frees the decorative elements.
    void Clear();

    QWidget* Panel() const { return FPanel; }
    TEZDataProvider* Provider() const { return FProvider; }
    TDocument* Document() const { return FDocument; }
    bool ReadOnly() const { return FReadOnly; }
    int SectionCount() const { return int(FSections.size()); }
    TDecorativeElement* Section(int index) const { return FSections.at(size_t(index)).get(); }
    // The decorative element shown for a document element (nil when not shown).
    TDecorativeElement* Find(const TDocumentElement* element) const;

    // What the user can change, as text: the editable values of the header and footer and
    // every line's, in order. Equal texts mean nothing was changed; a blank line just
    // added counts for nothing. Read after StoreAll.
    QString ContentDigest() const;
    // Removes the blank lines just added in the grids: a save stores only real lines.
    void DropBlankLines();
    // Selects the line of the first error of the validator in its grid and shows that
    // line's messages; false when no error is about a line.
    bool ShowFirstFailingLine(const TDocumentValidator* validator);

private:
    void Build();
    TDecorativeElement* DecorateElement(TDocumentElement* element, TDecorativeElement* parent);
    void AlignAll();

    QPointer<QWidget> FPanel;
    TEZDataProvider* FProvider;
    TDocument* FDocument = nullptr;
    std::vector<std::unique_ptr<TDecorativeElement>> FSections;
    bool FReadOnly = false;
};
