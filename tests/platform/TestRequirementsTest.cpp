// What the tests need from the machine: a missing program is skipped over on a developer's machine and fails the
// asking test under CI=true, where every requirement must be present.

#include "tests/support/TestSupport.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using testing_support::ScopedEnv;

TEST(TestRequirements, AMissingProgramFailsTheAskingTestOnlyUnderCi) {
    {
        const ScopedEnv developer("CI", QByteArray());
        EXPECT_TRUE(testing_support::requiredProgram(QStringLiteral("horavane-no-such-program")).isEmpty());
    }
    const ScopedEnv ci("CI", "true");
    EXPECT_NONFATAL_FAILURE(testing_support::requiredProgram(QStringLiteral("horavane-no-such-program")),
                            "the program horavane-no-such-program is missing");
    // A program that is there is answered with its path and fails nothing.
    EXPECT_FALSE(testing_support::requiredProgram(QStringLiteral("sh")).isEmpty());
}
