#pragma once
// Base fixture for tests that touch the environment: each test gets a fresh, empty
// environment root in VELLUMO_ROOT, and the previous value comes back afterwards.
// A fixture that overrides SetUp or TearDown calls these first (SetUp) or last (TearDown).
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace testsupport {

class EnvironmentTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The environment root of this test.
    std::string root() const;

private:
    std::unique_ptr<TempFolder> root_;
    std::optional<std::string> previousRoot_;
};

}  // namespace testsupport
