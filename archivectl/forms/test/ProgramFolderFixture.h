#pragma once
// A fresh environment with the program folder of an installed system, for the window tests
// of the archive control library: the App Paths entry of the main program, the program
// folder's default skin files and pictures, the encryption library registered and the
// browser program known through mv.ini.
#include "TestEnvironment.h"

#include <string>

namespace archivectl::test {

// The program folder that the App Paths entry names.
inline constexpr const char* kProgramFolder = "C:\\Program Files\\Vellumo\\";
inline constexpr const char* kProgramPath = "C:\\Program Files\\Vellumo\\Vellumo.exe";

// Writes the App Paths entry, copies the program folder's contents, registers libCindral.so
// and names the browser program in mv.ini. Needs VELLUMO_ROOT set to a fresh root.
void prepareProgramFolder();
// Host path of the build's program folder (bin/), where the component libraries lie.
std::string binFolder();

// EnvironmentTest with a prepared program folder and a fresh module state; TearDown unloads
// every form still loaded and drops the shared objects.
class ProgramFolderTest : public testsupport::EnvironmentTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace archivectl::test
