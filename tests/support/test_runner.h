#pragma once

// The tests of one folder link into one program; each test's name in the build's tests folder
// is a hard link to that program. The program runs the test its own name names, so a test is
// started, named and reported exactly as when it was a program of its own.

#include <span>

namespace tavrix::tests {

// One test of the program: a Qt Test program's renamed main(), or, for Google Test, the sources
// (absolute paths) whose test cases make up the test.
struct TestEntry {
    const char *name;
    int (*qtTestMain)(int argc, char **argv);
    std::span<const char *const> googleTestSources;
};

// Runs the test that the program's name (argv[0]) names, or, when started under its own name,
// the test named by the first argument.
int runTestNamedBy(int argc, char **argv, std::span<const TestEntry> tests);

} // namespace tavrix::tests
