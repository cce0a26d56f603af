#pragma once

#include <QString>
#include <memory>

class TEzAggregableObjectReference;

// One finding of a validator: what object and which of its values it is about,
// whether it stops the save (error) or only asks first (warning), and the texts.
class TValidationMessage {
public:
    static constexpr int mkError = 1;
    static constexpr int mkWarning = 2;

    // The self-reference of the object the message is about; nil for the
    // document as a whole, and nil once that object is freed.
    TEzAggregableObjectReference* ObjectReference() const;
    void SetObjectReference(TEzAggregableObjectReference* reference);

    int Kind() const { return FKind; }
    void SetKind(int kind) { FKind = kind; }
    // Dotted path relative to the object, matched against the elements' PropertyName.
    const QString& PropertyPath() const { return FPropertyPath; }
    void SetPropertyPath(const QString& path) { FPropertyPath = path; }
    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& title) { FTitle = title; }
    const QString& Text() const { return FText; }
    void SetText(const QString& text) { FText = text; }

private:
    TEzAggregableObjectReference* FObjectReference = nullptr;
    std::weak_ptr<void> FObjectAlive;
    int FKind = 0;
    QString FPropertyPath;
    QString FTitle;
    QString FText;
};
