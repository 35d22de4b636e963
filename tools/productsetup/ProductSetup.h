#pragma once
// The product's setup program, the stand-in for the Windows setup program that the
// installer runs from its temporary folder. It installs the package that lies beside it
// as its list setup.lst says: the files into the install folder and the system folder,
// the libraries registered through their own entry points, the App Paths entry, the
// uninstall entry "ST6UNST #n" naming the install log, and the program group.
#include <functional>
#include <string>
#include <vector>

namespace productsetup {

// One placement of a package file: where it goes, under which name, and whether it is a
// component library that registers itself there.
struct FilePlacement {
    std::string packageName;
    std::string destination;  // Windows folder path with a trailing backslash
    std::string installedName;
    bool selfRegister = false;
};

struct Shortcut {
    std::string name;
    std::string target;
};

// What setup.lst says, with $(AppPath), $(WinSysPath) and $(ProgramFiles) expanded.
struct PackageList {
    std::string title;
    std::string installFolder;  // with a trailing backslash
    std::string appExe;
    std::string appToUninstall;
    std::string uninstaller;
    std::string group;
    std::vector<FilePlacement> files;
    std::vector<Shortcut> shortcuts;
};

// Reads the list text; false with a reason when it lacks what an install needs.
bool parsePackageList(const std::string& text, PackageList& list, std::string& problem);

// The name of the install log in the install folder.
inline const char* const kInstallLogName = "ST6UNST.LOG";

class ProductSetup {
public:
    // packageHostFolder: the host folder holding setup.exe, setup.lst and the files.
    explicit ProductSetup(std::string packageHostFolder);

    // Installs; false with problem() set when a step failed. The installer's report file
    // then says the setup did not complete.
    bool install();
    const std::string& problem() const { return problem_; }
    const PackageList& list() const { return list_; }
    // The uninstall entry used ("ST6UNST #n"), after install.
    const std::string& uninstallEntry() const { return uninstallEntry_; }

    // Progress lines (what is being installed); quiet when unset.
    std::function<void(const std::string&)> report;

private:
    bool fail(const std::string& problem);
    bool copyFiles();
    bool copyOne(const std::string& sourceHost, const std::string& targetWindows);
    bool registerLibraries();
    bool writeAppPaths();
    bool writeUninstallEntry();
    bool createShortcuts();
    bool writeLog();
    void logLine(const std::string& action, const std::string& item);

    std::string package_;
    PackageList list_;
    std::string uninstallEntry_;
    std::string problem_;
    std::vector<std::string> log_;
    std::vector<std::string> libraries_;  // copied libraries that register themselves
};

}  // namespace productsetup
