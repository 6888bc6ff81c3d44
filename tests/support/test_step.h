#pragma once

#include <QtTest>

// Runs a step that checks with QVERIFY/QCOMPARE and ends the test when it failed.
#define STEP(call)                                                                                 \
    do {                                                                                           \
        call;                                                                                      \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)
