#include "FileSystemObject.h"
#include "Environment.h"
#include "PathMapper.h"
#include "Strings.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;

namespace platform {

namespace {

std::string withoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

fs::path host(const std::string& path) { return withoutTrailingSlash(hostPath(path)); }

std::string randomSuffix() {
    static std::mt19937 generator{std::random_device{}()};
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (int i = 0; i < 5; ++i) s += digits[generator() % 16];
    return s;
}

// Writes bytes beside the target and renames the finished file over it.
bool writeReplacing(const fs::path& target, const std::string& bytes) {
    if (target.empty()) return false;  // a path the mapper refused
    std::error_code ec;
    fs::create_directories(target.parent_path(), ec);
    const fs::path temp = target.parent_path() / ("." + target.filename().string() + "." + randomSuffix() + ".part");
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    rememberHostName(target.string());
    return true;
}

std::vector<std::string> entries(const std::string& folder, bool wantFolders) {
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(host(folder), ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_directory(ec) == wantFolders) names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end(), [](const auto& a, const auto& b) { return compareNoCase(a, b) < 0; });
    return names;
}

}  // namespace

bool FileSystemObject::FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(host(path), ec);
}

bool FileSystemObject::FolderExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(host(path), ec);
}

bool FileSystemObject::CreateFolder(const std::string& path) {
    std::error_code ec;
    const std::string made = host(path);
    fs::create_directories(made, ec);
    if (!ec) {
        std::string folder = made;
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        rememberHostName(folder);
    }
    return FolderExists(path);
}

bool FileSystemObject::DeleteFile(const std::string& path) {
    std::error_code ec;
    return FileExists(path) && fs::remove(host(path), ec);
}

bool FileSystemObject::DeleteFolder(const std::string& path) {
    std::error_code ec;
    return FolderExists(path) && fs::remove_all(host(path), ec) > 0 && !ec;
}

bool FileSystemObject::CopyFile(const std::string& source, const std::string& target, bool overwrite) {
    if (!overwrite && FileExists(target)) return false;
    std::string bytes;
    if (!ReadAllBytes(source, bytes)) return false;
    fs::path to = host(target);
    if (FolderExists(target)) to /= GetFileName(source);
    return writeReplacing(to, bytes);
}

bool FileSystemObject::MoveFile(const std::string& source, const std::string& target) {
    std::error_code ec;
    fs::rename(host(source), host(target), ec);
    if (!ec) return true;
    return CopyFile(source, target, false) && DeleteFile(source);
}

bool FileSystemObject::RenameFile(const std::string& source, const std::string& target) {
    const fs::path from = host(source);
    const fs::path to = host(target);
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) return false;
    return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

bool FileSystemObject::IsReadOnly(const std::string& path) {
    struct stat info {};
    if (::stat(host(path).c_str(), &info) != 0) return false;
    return (info.st_mode & S_IWUSR) == 0;
}

std::string FileSystemObject::GetTempName() { return "rad" + randomSuffix() + ".tmp"; }

std::string FileSystemObject::GetFileName(const std::string& path) {
    std::string p = path;
    while (!p.empty() && (p.back() == '\\' || p.back() == '/')) p.pop_back();
    const auto cut = p.find_last_of("\\/:");
    return cut == std::string::npos ? p : p.substr(cut + 1);
}

std::string FileSystemObject::GetParentFolderName(const std::string& path) {
    std::string p = path;
    while (!p.empty() && (p.back() == '\\' || p.back() == '/')) p.pop_back();
    const auto cut = p.find_last_of("\\/");
    if (cut == std::string::npos) return {};
    std::string parent = p.substr(0, cut);
    if (parent.size() == 2 && parent[1] == ':') parent += '\\';
    return parent;
}

std::string FileSystemObject::GetExtensionName(const std::string& path) {
    const std::string name = GetFileName(path);
    const auto dot = name.find_last_of('.');
    return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string FileSystemObject::BuildPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    const char last = folder.back();
    return (last == '\\' || last == '/' || last == ':') ? folder + name : folder + "\\" + name;
}

std::string FileSystemObject::GetSpecialFolder(int which) {
    switch (which) {
        case 0: return windowsFolder();
        case 1: return systemFolder();
        default: {
            CreateFolder(tempFolder());
            return tempFolder();
        }
    }
}

std::int64_t FileSystemObject::FileSize(const std::string& path) {
    std::error_code ec;
    const auto size = fs::file_size(host(path), ec);
    return ec ? -1 : static_cast<std::int64_t>(size);
}

std::vector<std::string> FileSystemObject::FileNames(const std::string& folder) { return entries(folder, false); }
std::vector<std::string> FileSystemObject::SubFolderNames(const std::string& folder) {
    return entries(folder, true);
}

bool FileSystemObject::WriteAllBytes(const std::string& path, const std::string& bytes) {
    return writeReplacing(host(path), bytes);
}

bool FileSystemObject::ReadAllBytes(const std::string& path, std::string& bytes) {
    std::ifstream in(host(path), std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace platform
