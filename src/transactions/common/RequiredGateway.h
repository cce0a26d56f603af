#pragma once

// The manager's gateway for a window that cannot work without one.

#include <QString>

class TAEDataProvider;

// Raises "<window>: no database connection." when there is no manager or no gateway.
TAEDataProvider* RequiredGateway(const QString& window);
