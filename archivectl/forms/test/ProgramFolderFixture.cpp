#include "ProgramFolderFixture.h"

#include "ModuleState.h"

#include "ClassRegistry.h"
#include "Environment.h"
#include "Forms.h"
#include "PathMapper.h"
#include "Profile.h"
#include "Registry.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace archivectl::test {

namespace {

std::string fromEnvironment(const char* name, const char* fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

}  // namespace

std::string binFolder() { return fromEnvironment("VELLUMO_BIN", VELLUMO_BIN_DIR); }

void prepareProgramFolder() {
    platform::prepareEnvironment();
    platform::registry::setValue("HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Vellumo.exe", "",
                                 kProgramPath);
    const fs::path program = platform::hostPath(kProgramFolder);
    fs::create_directories(program);
    const fs::path assets = fs::path(fromEnvironment("VELLUMO_SOURCE", VELLUMO_SOURCE_DIR)) / "assets" / "program";
    fs::copy(assets, program, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    platform::registerLibrary(binFolder() + "/libCindral.so");
    platform::WritePrivateProfileString("Mardelvo", "ie", platform::windowsPath(binFolder() + "/vbrowser"), "mv.ini");
}

void ProgramFolderTest::SetUp() {
    EnvironmentTest::SetUp();
    resetModuleState();
    prepareProgramFolder();
}

void ProgramFolderTest::TearDown() {
    for (platform::ui::Form* form : platform::ui::Forms::loaded()) form->unload();
    resetModuleState();
    EnvironmentTest::TearDown();
}

}  // namespace archivectl::test
