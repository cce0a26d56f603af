#pragma once

#include "documents/elements/DocumentElement.h"

// Shows the validation message about its parent property: never in a
// template, never saved, and a change stops here.
class TDocumentValidatorElement : public TDocumentElement {
public:
    explicit TDocumentValidatorElement(TDocument* document);

    QString ClassName() const override { return QStringLiteral("TDocumentValidatorElement"); }
    bool PassesChanges() const override { return false; }
    void Bind() override;
    void Changed(int kind) override;
    void CollectMessage();

    const QString& WatchedProperty() const { return FWatchedProperty; }
    void SetWatchedProperty(const QString& path) { FWatchedProperty = path; }
    int MessageKind() const { return FMessageKind; }   // 0 none, 1 error, 2 warning
    const QString& MessageTitle() const { return FMessageTitle; }
    const QString& MessageText() const { return FMessageText; }

private:
    QString FWatchedProperty;
    int FMessageKind = 0;
    QString FMessageTitle;
    QString FMessageText;
};
