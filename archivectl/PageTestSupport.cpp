#include "PageTestSupport.h"

#include "Environment.h"
#include "FileSystemObject.h"

#include <filesystem>

namespace archivectl::test {

void PageWriterTest::SetUp() {
    EnvironmentTest::SetUp();
    platform::prepareEnvironment();
    resetModuleState();
    ModuleState& state = moduleState();
    state.programFolder = "C:\\Program Files\\Vellumo\\";
    state.programDrive = "C";
    std::filesystem::create_directories(platform::hostPath(state.programFolder));
}

void PageWriterTest::TearDown() {
    resetModuleState();
    EnvironmentTest::TearDown();
}

std::string PageWriterTest::readBytes(const std::string& windowsPath) {
    std::string bytes;
    platform::FileSystemObject::ReadAllBytes(windowsPath, bytes);
    return bytes;
}

bool PageWriterTest::exists(const std::string& windowsPath) {
    return platform::FileSystemObject::FileExists(windowsPath);
}

}  // namespace archivectl::test
