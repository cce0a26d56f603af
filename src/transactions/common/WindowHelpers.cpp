/*
 * Gives the transaction windows their database gateway, a warning box and a guarded way to write.
 * ApplyInOneTransaction reports a refusal through Warn and answers false, so a caller can refresh
 * on true alone.
 */
#include "transactions/common/WindowHelpers.h"

#include "controls/manager/IManage.h"
#include "engine/actions/PaymentRows.h"
#include "engine/operations/AEDataProvider.h"
#include "objmodel/core/ScopedTransaction.h"
#include "platform/core/Exception.h"
#include "platform/core/ScreenServices.h"
#include "platform/ui/app/MessageBox.h"

TAEDataProvider* ManagerGateway()
{
    return Manage() ? Manage()->Gateway() : nullptr;
}

TAEDataProvider* RequiredGateway(const char* window)
{
    TAEDataProvider* gateway = ManagerGateway();
    if (!gateway)
        throw lw::Exception(QString::fromUtf8(window) + QStringLiteral(": no database connection."));
    return gateway;
}

void Warn(QWidget* owner, const QString& text)
{
    lw::ui::MessageBox::Show(QStringLiteral("Warning"), text, lw::mtWarning, lw::mbOK, std::nullopt, owner);
}

bool ApplyInOneTransaction(TAEDataProvider& gateway, QWidget* owner, const std::function<void()>& apply)
{
    try {
        // The transaction lives inside the try block, so an exception has already ended it before
        // a handler opens its box; none stays open while the user reads.
        ScopedTransaction transaction(gateway);
        apply();
        transaction.Commit();
    } catch (const lw::EAbort&) {
        // An abort goes on to the caller without a box and without a result.
        throw;
    } catch (const ERefusal& e) {
        Warn(owner, e.Message());
        return false;
    } catch (const std::exception& e) {
        // Marks and amounts stay, so the user can correct and apply again.
        lw::ui::MessageBox::Show(QStringLiteral("Error"), lw::ExceptionMessage(e), lw::mtError, lw::mbOK, std::nullopt, owner);
        return false;
    }
    return true;
}
