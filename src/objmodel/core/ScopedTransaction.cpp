#include "objmodel/core/ScopedTransaction.h"

#include "platform/core/Exception.h"

#include <QtDebug>

ScopedTransaction::~ScopedTransaction()
{
    if (!FActive)
        return;
    try {
        Rollback();
    } catch (const lw::Exception& e) {
        qWarning().noquote() << "Rollback failed:" << e.Message();
    } catch (const std::exception& e) {
        qWarning() << "Rollback failed:" << e.what();
    } catch (...) {
        qWarning() << "Rollback failed";
    }
}

void ScopedTransaction::Commit()
{
    if (!FActive)
        return;
    FCommit();
    FActive = false;   // a failed commit is still rolled back
}

void ScopedTransaction::Rollback()
{
    if (!FActive)
        return;
    FActive = false;
    // An error handler may have rolled the connection back already.
    if (FOpen())
        FRollback();
}
