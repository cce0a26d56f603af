#pragma once

// What every transaction window needs of the manager and the screen: the gateway, a
// warning, and an action run in one transaction.

#include <QString>
#include <functional>

class QWidget;
class TAEDataProvider;

// The manager's gateway; none without a manager.
TAEDataProvider* ManagerGateway();
// Raises "<window>: no database connection." when there is no manager or no gateway.
TAEDataProvider* RequiredGateway(const char* window);
// A "Warning" box with the warning icon and OK.
void Warn(QWidget* owner, const QString& text);
// Runs the apply in one transaction on the gateway: a refusal shows as a warning, any
// other failure as an error, and nothing stays written; true when it committed.
bool ApplyInOneTransaction(TAEDataProvider& gateway, QWidget* owner, const std::function<void()>& apply);
