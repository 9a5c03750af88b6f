#pragma once
// Waiting on a condition inside a gtest body. Qt's QTRY_* macros report a timeout to Qt's own test
// runner and merely return, which gtest counts as a pass; these fail the test instead.
#include <QtTest/QTest>
#include <gtest/gtest.h>

#define ZTRY_TIMEOUT_MS 5000
#define ZTRY_VERIFY(expr)                                                                     \
    do {                                                                                      \
        ASSERT_TRUE(QTest::qWaitFor([&]() { return bool(expr); }, ZTRY_TIMEOUT_MS)) << #expr; \
    } while (0)
#define ZTRY_COMPARE(actual, expected)                                                    \
    do {                                                                                  \
        (void)QTest::qWaitFor([&]() { return (actual) == (expected); }, ZTRY_TIMEOUT_MS); \
        ASSERT_EQ(actual, expected);                                                      \
    } while (0)
