#pragma once

#include "documents/elements/DocumentElement.h"

#include <QStringList>

class TDocumentValidatorElement;

// The base of the elements bound to a property of the document's objects: a
// caption, an optional source expression and the validator element that shows
// the messages about the property.
class TDocumentProperty : public TDocumentElement {
public:
    explicit TDocumentProperty(TDocument* document);
    ~TDocumentProperty() override;

    QString ClassName() const override { return QStringLiteral("TDocumentProperty"); }
    bool IsPropertyElement() const override { return true; }

    void ResetValue() override;
    void Bind() override;
    void Clear() override;
    void LoadFromEntity(TDOMEntity& entity) override;
    void SaveToEntity(TDOMEntity& entity) override;
    void Unbind() override;

    const QString& Caption() const { return FCaption; }
    void SetCaption(const QString& caption) { FCaption = caption; }
    const QString& PropertySource() const { return FPropertySource; }
    void SetPropertySource(const QString& source) { FPropertySource = source; }
    TDocumentValidatorElement* ValidatorElement() const { return FValidatorElement; }
    bool OwnsValue() const { return bool(FOwnedValue); }

protected:
    // A failed evaluation of text whose cause is the data layer: logged once per element and text.
    void LogDataError(const QString& text, const QString& error);
    // The property source evaluated on the bound object, a data error logged.
    TEzPropertyValue* EvaluateSource();
    // The object a result stands for; nullptr for a plain value.
    static TEzAggregableObject* ResultObject(TEzPropertyValue* result);

private:
    QString FCaption;
    QString FPropertySource;
    TDocumentValidatorElement* FValidatorElement = nullptr;   // a sub-element
    std::unique_ptr<TEzPropertyValue> FOwnedValue;
    QStringList FLoggedTexts;
};
