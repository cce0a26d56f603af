#pragma once

#include <exception>

// The error box of the report engine: the exception's message, error icon, title
// "Error", OK. An EAbort shows nothing.
void ShowReportError(const std::exception& e);
