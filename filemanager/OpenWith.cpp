#include "OpenWith.h"

#include "ModuleState.h"

#include "FileSystemObject.h"
#include "MessageBox.h"
#include "Process.h"
#include "RegistryHelpers.h"
#include "Strings.h"

extern char** environ;

namespace filemanager {

namespace {

using ftpclient::GetRegValueFolder;

constexpr const char* kWordPadKey = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\WORDPAD.EXE";
constexpr const char* kOwnBrowserProgram = "vbrowser";
constexpr int kEnvironmentEntries = 1000;

std::string withTrailingBackslash(std::string folder) {
    if (!folder.empty() && folder.back() != '\\') folder += "\\";
    return folder;
}

// The folder as a path: a location stored in double quotes keeps its opening quote in the
// registry text, which belongs to no file name.
std::string unquoted(const std::string& folder) { return platform::replaceAll(folder, "\"", ""); }

void notFound(const std::string& what) {
    restoreDefaultPointer();
    platform::MsgBox("Sorry, could not find " + what, platform::vbCritical, "Path Not Found");
}

const char* programTitle(OpenWithProgram program) {
    switch (program) {
        case OpenWithProgram::Browser: return "the Browser";
        case OpenWithProgram::Notepad: return "Notepad";
        case OpenWithProgram::WordPad: return "Word Pad";
        case OpenWithProgram::Word: return "Word";
    }
    return "";
}

// The browser program that comes with the system, else the one browserPath names.
std::string browserProgram() {
    const ModuleState& state = moduleState();
    const std::string own = state.programFolder + kOwnBrowserProgram;
    if (!state.programFolder.empty() && platform::FileSystemObject::FileExists(own)) return own;
    return state.browserPath;
}

std::string filePath(OpenWithProgram program, const OpenWithFile& file) {
    // Notepad's folder text is taken as it stands; the others trim it.
    const std::string folder = program == OpenWithProgram::Notepad ? file.folder : platform::trim(file.folder);
    return folder + platform::trim(file.name);
}

}  // namespace

void ComputeProgramLocations() {
    ModuleState& state = moduleState();
    for (int i = 0; i < kEnvironmentEntries && environ && environ[i] && *environ[i]; ++i) {
        const std::string entry = environ[i];
        if (platform::equalsNoCase(entry.substr(0, 13), "PROGRAMFILES=")) {
            state.programFilesFolder = entry.substr(13);
            break;
        }
    }
    std::string wordpad = GetRegValueFolder(ftpclient::HKEY_LOCAL_MACHINE, kWordPadKey, "");
    wordpad = platform::replaceAll(wordpad, "%ProgramFiles%", state.programFilesFolder);
    wordpad = platform::replaceAll(wordpad, "%PROGRAMFILES%", state.programFilesFolder);
    state.wordpadFolder = withTrailingBackslash(wordpad);

    const std::string curVer = GetRegValueFolder(ftpclient::HKEY_CLASSES_ROOT, "Word.Application\\CurVer", "");
    const std::size_t dot = curVer.rfind('.');
    const std::string version = dot == std::string::npos ? curVer : curVer.substr(dot + 1);
    state.wordFolder = withTrailingBackslash(GetRegValueFolder(
        ftpclient::HKEY_LOCAL_MACHINE, "Software\\Microsoft\\Office\\" + version + ".0\\Word\\InstallRoot", "Path"));
}

std::vector<std::string> OpenWithArguments(OpenWithProgram program, const OpenWithFile& file) {
    const ModuleState& state = moduleState();
    std::string executable;
    switch (program) {
        case OpenWithProgram::Browser: executable = browserProgram(); break;
        case OpenWithProgram::Notepad: executable = platform::findOnSearchPath("notepad.exe", state.programFolder); break;
        case OpenWithProgram::WordPad:
            if (!state.wordpadFolder.empty()) executable = unquoted(state.wordpadFolder) + "wordpad.exe";
            break;
        case OpenWithProgram::Word:
            if (!state.wordFolder.empty() && !platform::trim(file.name).empty())
                executable = unquoted(state.wordFolder) + "winword.exe";
            break;
    }
    if (executable.empty()) return {};
    return {executable, filePath(program, file)};
}

void OpenWith(OpenWithProgram program, const OpenWithFile& file) {
    const ModuleState& state = moduleState();
    // WordPad and Word say first that they are not registered.
    if ((program == OpenWithProgram::WordPad && state.wordpadFolder.empty()) ||
        (program == OpenWithProgram::Word && state.wordFolder.empty())) {
        notFound(programTitle(program));
        return;
    }
    if (platform::trim(file.name).empty() && program != OpenWithProgram::Word) return;
    platform::ProgramStart start;
    start.arguments = OpenWithArguments(program, file);
    start.style = platform::WindowStyle::Normal;
    if (start.arguments.empty() || platform::startProgram(start) <= 0) notFound(programTitle(program));
}

}  // namespace filemanager
