#pragma once

#include <QString>
#include <optional>

// The general options of the error reporter's settings dialog as plain values.
struct TErrorReportSettings {
    QString Mode{}; // "file", "mail", "web", "director"; empty when none is selected
    QString ErrorDir{};
    QString MailFrom{}, MailTo{}, MailHost{}, MailPort{};
    bool Authentication = false;
    QString MailName{}, MailPass{}, MailPass2{};
    QString WebHost{};
};

// Why the values cannot be stored: the text shown and the objectName of the control to
// focus (none: no control).
struct TRefusal {
    QString Text;
    const char* Focus = nullptr;
    bool ClearPasswords = false;   // both password boxes are emptied
};

// The first refusal of the values, none when they can be stored.
std::optional<TRefusal> CheckGeneral(const TErrorReportSettings& s);
