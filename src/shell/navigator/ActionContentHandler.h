#pragma once

#include "shell/navigator/ContentHandler.h"

// An "acn" page: runs the command its document names (opens an editor, a document or
// a payment window) every time it is requested, and keeps no view.
class TActionContentHandler : public TContentHandler {
public:
    explicit TActionContentHandler(TContentPane* pane);

    // The action name: the URL's document up to its extension.
    void Open() override;
    // "aNew_<class>" opens the class's editor for a new object (after the manager's
    // rights check, whose refusal is shown as a warning); "aNew_frmWriteCheck",
    // "aNew_frmReceivePaymentsFromCustomer" and "ReceivePayments" the payment windows;
    // "aNew_<class>_doc", "CreateInvoice" and "CreateSO" a new document. Any other
    // name does nothing.
    void Show() override;

    const QString& ActionName() const { return FActionName; }

private:
    QString FActionName;
};
