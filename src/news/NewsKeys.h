#pragma once

// The machine registry key LWNotificator and Accounting share for the news, and the
// value holding the received date of the newest message the user was shown.
namespace lw::news {
inline constexpr const char* NotificatorKey = "SOFTWARE\\Brindlecote, Inc.\\Ledgerwick\\Web Notificator";
inline constexpr const char* LastReadMessage = "Last Read Message";
}  // namespace lw::news
