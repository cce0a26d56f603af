#pragma once

#include "documents/model/DocumentProperty.h"

// A plain value: text, money, integer or date.
class TDocumentSimpleProperty : public TDocumentProperty {
public:
    using TDocumentProperty::TDocumentProperty;

    QString ClassName() const override { return QStringLiteral("TDocumentSimpleProperty"); }
    void Clear() override;
    void LoadFromEntity(TDOMEntity& entity) override;
    void SaveToEntity(TDOMEntity& entity) override;
    void Changed(int kind) override;

    const QString& SimpleType() const { return FSimpleType; }   // "String", "Money", "Integer" or "Date"
    bool MultiLine() const { return FMultiLine; }
    int MaxLength() const { return FMaxLength; }
    const QString& ExpressionString() const { return FExpressionString; }   // kept; nothing uses it

private:
    QString FSimpleType = QStringLiteral("String");
    bool FMultiLine = false;
    int FMaxLength = 0;
    QString FExpressionString;
};
