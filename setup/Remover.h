#pragma once
// The removal tool's engine: finding the installed products and removing their registry
// entries, program groups, files, install folders and shared files. The window frmClean
// shows its progress through hooks. No window headers here.
#include <functional>
#include <string>
#include <vector>

namespace setup {

// One detected product.
struct CRData {
    std::string key;
    std::string IDir;
    std::string Ukey;
    std::string UStr;
    std::string pname;
    std::string gname;
};

// A row of the product table: what belongs to a product key.
struct ProductFiles {
    std::string key;
    std::vector<std::string> installFolderFiles;
    std::vector<std::string> systemFolderFiles;
    std::vector<std::string> sharedFiles;  // in the system folder
    std::string settingsFile;              // in the Windows folder
};

const std::vector<ProductFiles>& productTable();

struct RemovalOptions {
    bool registryAndPrograms = true;  // Check1
    bool installFolder = false;       // Check2
    bool sharedPrograms = false;      // Check3
};

struct RemoverHooks {
    std::function<void(const std::string&)> showOut;     // lblOut, painted at once
    std::function<void(const std::string&)> showStatus;  // Label2, painted at once
};

inline const char* const kAppPathsKey = "Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";
inline const char* const kUninstallKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// The folder of the log that an uninstall string names after its last "-n", with its
// trailing backslash and without quotes; "" when it names none.
std::string uninstallLogFolder(const std::string& uninstallString);

class Remover {
public:
    Remover();

    void DetectProducts();
    bool DetectProduct(const std::string& key);
    void MatchUninstallEntry(CRData& record);
    static bool DeleteRegKey(std::uint32_t rootKey, const std::string& subKey);
    void RemoveProductFiles(const std::string& key);
    void RemoveSharedFiles(const std::string& key);
    // True when the folder may go whole: it lies inside the Program Files folder, or it is
    // logFolder (the folder of the install log the product's uninstall entry names) inside
    // drive C:; it is no drive root, no symbolic link, holds none of the Windows, system,
    // program or user folders, and holds no symbolic link that leads out of it.
    bool IsRemovableFolder(const std::string& path, const std::string& logFolder = {}) const;
    void DeleteFileShowing(const std::string& path);
    void removeGroup(const std::string& sSubFolder);

    // Removes the ticked products (indexes into products()) in list order, each with all
    // the ticked options before the next starts.
    void run(const std::vector<std::size_t>& ticked, const RemovalOptions& options);
    void removeProduct(const CRData& record, const RemovalOptions& options);

    const std::vector<CRData>& products() const { return products_; }

    RemoverHooks hooks;
    std::string windowsFolder;
    std::string systemFolder;

private:
    void removeInstallFolder(const CRData& record);
    void removeComponentFile(const std::string& path);
    void showOut(const std::string& text);
    void showStatus(const std::string& text);

    std::vector<CRData> products_;
};

}  // namespace setup
