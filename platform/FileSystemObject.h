#pragma once
// The file operations the program uses, on Windows paths mapped to the host.
// Each returns false (or an empty value) on failure instead of raising.
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

class FileSystemObject {
public:
    static bool FileExists(const std::string& path);
    static bool FolderExists(const std::string& path);
    // Creates the folder and any missing parents.
    static bool CreateFolder(const std::string& path);
    static bool DeleteFile(const std::string& path);
    // Removes the folder with everything in it.
    static bool DeleteFolder(const std::string& path);
    // Copies a file; an existing target is replaced only when overwrite is set. The copy
    // goes to a temporary name first, so a failed copy leaves the old target whole.
    static bool CopyFile(const std::string& source, const std::string& target, bool overwrite = true);
    static bool MoveFile(const std::string& source, const std::string& target);
    // Renames a file; refuses (false) when anything exists under the target name (matched
    // without regard to case), so a rename never replaces a file.
    static bool RenameFile(const std::string& source, const std::string& target);
    // True when the file exists and its owner may not write it (the read-only attribute).
    static bool IsReadOnly(const std::string& path);
    // A fresh name of the form "radXXXXX.tmp", as the system's temporary names are.
    static std::string GetTempName();
    static std::string GetFileName(const std::string& path);
    static std::string GetParentFolderName(const std::string& path);
    static std::string GetExtensionName(const std::string& path);
    static std::string BuildPath(const std::string& folder, const std::string& name);
    // 0 Windows folder, 1 system folder, 2 temporary folder; with a trailing backslash.
    static std::string GetSpecialFolder(int which);
    static std::int64_t FileSize(const std::string& path);
    // Names of the files or the subfolders directly in a folder, sorted without regard to case.
    static std::vector<std::string> FileNames(const std::string& folder);
    static std::vector<std::string> SubFolderNames(const std::string& folder);
    // Writes bytes to a file through a temporary file renamed over it.
    static bool WriteAllBytes(const std::string& path, const std::string& bytes);
    static bool ReadAllBytes(const std::string& path, std::string& bytes);
};

}  // namespace platform
