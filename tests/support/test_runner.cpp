#include "test_runner.h"

#include "common/base/leak_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>

namespace tavrix::tests {

namespace {

std::string_view baseName(std::string_view path)
{
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

const TestEntry *findTest(std::string_view name, std::span<const TestEntry> tests)
{
    const auto found = std::find_if(tests.begin(), tests.end(),
                                    [name](const TestEntry &test) { return name == test.name; });
    return found == tests.end() ? nullptr : &*found;
}

// Google Test registers the cases of every source linked in; only those of the test's own
// sources run. A test whose sources hold no case fails rather than passing with nothing run.
int runGoogleTests(int argc, char **argv, const TestEntry &test)
{
    testing::InitGoogleTest(&argc, argv);
    const auto *unit = testing::UnitTest::GetInstance();
    std::string filter;
    for (int s = 0; s < unit->total_test_suite_count(); ++s) {
        const auto *suite = unit->GetTestSuite(s);
        for (int t = 0; t < suite->total_test_count(); ++t) {
            const auto *info = suite->GetTestInfo(t);
            const std::string_view file = info->file();
            if (std::find(test.googleTestSources.begin(), test.googleTestSources.end(), file) ==
                test.googleTestSources.end())
                continue;
            if (!filter.empty())
                filter += ':';
            filter += std::string(suite->name()) + '.' + info->name();
        }
    }
    if (filter.empty()) {
        std::fprintf(stderr, "%s: no Google Test case in its sources\n", test.name);
        return 1;
    }
    GTEST_FLAG_SET(filter, filter);
    return RUN_ALL_TESTS();
}

// Leaks are looked for while the test's application object still stands (see leak_check.h), or,
// for a test without one, when it returns.
int checkedForLeaks(int result)
{
    LeakCheck::now();
    return result;
}

int run(int argc, char **argv, const TestEntry &test)
{
    LeakCheck::beforeApplicationTeardown();
    if (test.qtTestMain != nullptr)
        return checkedForLeaks(test.qtTestMain(argc, argv));
    return checkedForLeaks(runGoogleTests(argc, argv, test));
}

} // namespace

int runTestNamedBy(int argc, char **argv, std::span<const TestEntry> tests)
{
    if (argc < 1)
        return 1;
    if (const TestEntry *test = findTest(baseName(argv[0]), tests))
        return run(argc, argv, *test);
    // Started under the program's own name: the first argument names the test, and stands in
    // for the program's name from then on.
    if (argc > 1) {
        if (const TestEntry *test = findTest(argv[1], tests))
            return run(argc - 1, argv + 1, *test);
    }
    std::fprintf(stderr, "usage: %s TEST [ARGUMENTS...]; its tests:\n", argv[0]);
    for (const TestEntry &test : tests)
        std::fprintf(stderr, "  %s\n", test.name);
    return 2;
}

} // namespace tavrix::tests
