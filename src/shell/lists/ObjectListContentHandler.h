#pragma once

#include "shell/navigator/ContentHandler.h"

#include <QPointer>

class TObjectListActionHandler;
class TfrmObjectListsContent;

// An "lst" page: the object-list window of the list named by the URL's document
// ("CDEBill.lst" lists "CDEBill"), embedded in the pane, and its share of the main
// window's commands.
class TObjectListContentHandler : public TContentHandler {
public:
    explicit TObjectListContentHandler(TContentPane* pane);
    ~TObjectListContentHandler() override;

    // Refused rights: the refusal in a warning box, then the company start page
    // (queued, after this navigation). Raises the conversion error of a "tree"
    // value that is no boolean text and the provider's errors while showing.
    void Open() override;
    void Close() override;

    const QString& ListName() const { return FListName; }
    TfrmObjectListsContent* Window() const;
    TObjectListActionHandler* ActionHandler() const;

    static inline const QString RefusedStartURL = QStringLiteral("acc://ledgerwick/company/company.fp");

private:
    void CloseWindow();

    QString FListName;
    QPointer<TfrmObjectListsContent> FWindow;
};
