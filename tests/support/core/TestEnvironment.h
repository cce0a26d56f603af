#pragma once

#include <QString>
#include <gtest/gtest.h>

namespace lw::test {

// Points LEDGERWICK_CONFIG_DIR, XDG_CONFIG_HOME, XDG_DATA_HOME and XDG_RUNTIME_DIR (0700)
// at folders in a fresh temporary folder, removed at exit. Idempotent; the test mains
// call it before the application is made.
void EnsureTestFolders();
// The temporary folder (empty before EnsureTestFolders).
QString TestRoot();

// The same as a GoogleTest environment: ready before any test, removed after the last.
class TestEnvironment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace lw::test
