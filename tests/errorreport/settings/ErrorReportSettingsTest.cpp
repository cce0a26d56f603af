/*
 * Checks which error report settings may be stored, by passing plain values to CheckGeneral
 * without opening a window. The result is empty for acceptable values; otherwise it holds the
 * message, the name of the field to focus and whether the passwords are to be cleared. One test
 * feeds complete values for each mode, the other spoils one thing at a time and compares the whole
 * refusal.
 */
#include "errorreport/settings/ErrorReportSettings.h"

#include "support/core/Assertions.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Complete mail settings without authentication. The refusal cases start from copies of it, so it
// must stay valid, or they would fail for the wrong reason.
const TErrorReportSettings Mail{.Mode = "mail", .MailFrom = "a@b.c", .MailTo = "support@d.e", .MailHost = "h", .MailPort = "25"};

TEST(ErrorReportSettingsRules, CompleteValuesOfEachModeAreStored)
{
    // These also mark the limits of the rules: a port with blanks around it, " 587 ", is accepted,
    // and "director" needs no further values.
    const TErrorReportSettings cases[] = {
        {.Mode = "file", .ErrorDir = "/tmp/reports"},
        Mail,
        {.Mode = "mail", .MailFrom = "a@b.c", .MailTo = "t", .MailHost = "h", .MailPort = " 587 ", .Authentication = true,
         .MailName = "clerk", .MailPass = "pw", .MailPass2 = "pw"},
        {.Mode = "web", .WebHost = "reports.example.com"},
        {.Mode = "director"},
    };
    for (const TErrorReportSettings& s : cases)
        EXPECT_FALSE(CheckGeneral(s)) << s.Mode.toStdString();
}

TEST(ErrorReportSettingsRules, IncompleteValuesAreRefused)
{
    // A null focus means that the refusal names no field, as when no mode is selected.
    struct Case {
        const char* name;
        std::function<void(TErrorReportSettings&)> change;
        const char* text;
        const char* focus;
    };
    // Cases that assign a new value to s drop the mail fields altogether. "authentication without
    // name" sets both passwords alike, so that the mismatch rule cannot be what refuses it.
    const Case cases[] = {
        {"no mode", [](auto& s) { s.Mode.clear(); }, "You should select mode of sending report", nullptr},
        {"file without folder", [](auto& s) { s = {.Mode = "file"}; }, "You should select directory for saving reports", "edErrDir"},
        {"no sender", [](auto& s) { s.MailFrom.clear(); }, "You should set mail parameters", "edMailFrom"},
        {"no recipient", [](auto& s) { s.MailTo.clear(); }, "You should set mail parameters", "edMailFrom"},
        {"no host", [](auto& s) { s.MailHost.clear(); }, "You should set mail parameters", "edMailFrom"},
        {"no port", [](auto& s) { s.MailPort.clear(); }, "You should set mail parameters", "edMailFrom"},
        {"passwords differ", [](auto& s) { s.MailPass = "a"; s.MailPass2 = "b"; }, "The passwords you've entered didn't match",
         "edMailPass"},
        {"authentication without name",
         [](auto& s) { s.Authentication = true; s.MailPass = s.MailPass2 = "pw"; },
         "You should set mail authentication parameters", "edMailName"},
        {"authentication without password", [](auto& s) { s.Authentication = true; s.MailName = "clerk"; },
         "You should set mail authentication parameters", "edMailName"},
        {"port", [](auto& s) { s.MailPort = "smtp"; }, "The SMTP Port value must be a number", "edMailPort"},
        {"web without host", [](auto& s) { s = {.Mode = "web"}; }, "You should set web parameters", "edWebHost"},
    };
    for (const Case& c : cases) {
        TErrorReportSettings s = Mail;
        c.change(s);
        const auto refusal = CheckGeneral(s);
        // Stops here when nothing was refused, because the lines below dereference the result.
        ASSERT_TRUE(refusal) << c.name;
        EXPECT_EQ(refusal->Text, c.text) << c.name;
        // EXPECT_STREQ treats two null pointers as equal and null against text as different, so
        // the case without a field needs no special handling.
        EXPECT_STREQ(refusal->Focus, c.focus) << c.name;
        // Only the mismatch message contains "didn't match", so the flag is expected to be true in
        // that one case and false in the others.
        EXPECT_EQ(refusal->ClearPasswords, QString::fromLatin1(c.text).contains("didn't match")) << c.name;
    }
}

}  // namespace
