#pragma once

// Registers the transaction windows with the window-factory registry (once, at start).
void RegisterTransactionWindows();
