#include "TestEnvironment.h"

#include <cstdlib>

namespace testsupport {

namespace {
const char* const kRootVariable = "VELLUMO_ROOT";
}

void EnvironmentTest::SetUp() {
    if (const char* old = std::getenv(kRootVariable)) previousRoot_ = old;
    root_ = std::make_unique<TempFolder>("vellumo-root");
    setenv(kRootVariable, root_->path().c_str(), 1);
}

void EnvironmentTest::TearDown() {
    if (previousRoot_)
        setenv(kRootVariable, previousRoot_->c_str(), 1);
    else
        unsetenv(kRootVariable);
    previousRoot_.reset();
    root_.reset();
}

std::string EnvironmentTest::root() const {
    return root_ ? root_->path() : std::string();
}

}  // namespace testsupport
