/*
 * Turns a page address into a command for the application manager. Open reduces the URL's document
 * to an action name, and Show compares that name with the known forms and makes the matching
 * manager call. Show works from what the last Open stored, so Open has to run first. Nothing is
 * built in the pane.
 */
#include "shell/navigator/ActionContentHandler.h"

#include "shell/manage/Manage.h"

#include "platform/core/DelimitedText.h"
#include "platform/core/Url.h"
#include "platform/ui/app/MessageBox.h"

TActionContentHandler::TActionContentHandler(TContentPane* pane) : TContentHandler(pane)
{
    SetTransient(true);
}

void TActionContentHandler::Open()
{
    Close();
    const QString document = lw::UrlParts::Parse(URL()).Document;
    const int dot = document.lastIndexOf(QLatin1Char('.'));
    // Cuts at the last dot: "CreateSO.acn" gives "CreateSO", and a document without a dot is kept
    // whole.
    FActionName = dot < 0 ? document : document.left(dot);
}

void TActionContentHandler::Show()
{
    TManage* manage = TManage::Instance();
    if (!manage)
        return;
    const QStringList parts = lw::SplitDelimited(FActionName, QLatin1Char('_'));
    const bool isNew = !parts.isEmpty() && parts.first() == QLatin1String("aNew");
    // The number of parts picks the branch: "aNew_X" has two and opens an editor, "aNew_X_doc" has
    // three and opens a document.
    if (isNew && parts.size() == 2) {
        const QString& target = parts.at(1);
        if (target == QLatin1String("frmWriteCheck")) {
            manage->ShowWriteCheckForCheck(nullptr);
        } else if (target == QLatin1String("frmReceivePaymentsFromCustomer")) {
            manage->ShowReceivePaymentsForCheck(nullptr);
        } else {
            // A page address can come from a link, the address bar or another program:
            // it gets no editor the main window's own commands would refuse.
            QString refusal;
            if (!manage->CanManage(target, refusal)) {
                lw::ui::MessageBox::Show(QStringLiteral("Warning"), refusal, lw::mtWarning, lw::mbOK);
                return;
            }
            // The address names only a class, so the id passed on is empty.
            Variant id;
            manage->EditObject(target, nullptr, id);
        }
    } else if (isNew && parts.size() == 3 && parts.at(2) == QLatin1String("doc")) {
        Variant result;
        manage->OpenDocument(nullptr, parts.at(1), result);
    } else if (FActionName == QLatin1String("ReceivePayments")) {
        manage->ShowReceivePaymentsForCheck(nullptr);
    } else if (FActionName == QLatin1String("CreateInvoice") || FActionName == QLatin1String("CreateSO")) {
        Variant result;
        // Only two names get here, so anything but "CreateSO" is "CreateInvoice".
        manage->OpenDocument(nullptr, FActionName == QLatin1String("CreateSO") ? QStringLiteral("CDESO") : QStringLiteral("CDEInvoice"),
                             result);
    }
}
