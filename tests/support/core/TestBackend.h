#pragma once

#include <QStringList>

namespace lw::test {

// Whether the run asks for the PostgreSQL back end (LW_TEST_BACKEND=pg).
bool TestBackendIsPostgreSql();

// The tests about the embedded server itself (its files, WAL, ATTACH, the login store,
// backup files), as GoogleTest filter patterns: they run on the embedded back end only.
QStringList EmbeddedOnlyTests();

// The tests that do not yet pass on the PostgreSQL back end (the server answers them
// otherwise than the embedded one): left out of a PostgreSQL run like the embedded-only ones
// until they do. Read from the file tests/support/core/not-yet-on-postgresql.txt, one
// pattern a line, "#" starting a comment.
QStringList NotYetOnPostgreSqlTests();

// On a PostgreSQL run, adds the embedded-only and not-yet tests to the filter's negative patterns. A
// program left with no test says so as a skip, so that ctest counts it skipped, not passed.
// Listing (--gtest_list_tests) is left whole: ctest keeps the list it found first, whatever the
// back end of the later runs. The test mains call it after InitGoogleTest.
void LeaveOutEmbeddedOnlyTests();

}  // namespace lw::test
