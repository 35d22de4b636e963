// A path on drive C: as a page, a listing or a setting may build it. Mapped, it is refused
// ("") or lies inside the drive's folder, and maps back to a path on drive C:.
#include "Environment.h"
#include "FuzzSupport.h"
#include "PathMapper.h"

#include <filesystem>

using fuzzsupport::check;
namespace fs = std::filesystem;

namespace {

std::string root;

void removeRoot() {
    std::error_code ec;
    fs::remove_all(root, ec);
}

}  // namespace

// A fresh environment root with a few folders, so that names are matched against them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (fs::temp_directory_path() / "vellumo-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    root = pattern;
    ::setenv("VELLUMO_ROOT", root.c_str(), 1);
    std::atexit(removeRoot);
    platform::prepareEnvironment();
    fs::create_directories(root + "/drive_c/Program Files/Vellumo/Course/Archive");
    fs::create_directories(root + "/drive_c/docs");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string drive = platform::driveRoot("C");
    const std::string mapped = platform::hostPath("C:" + fuzzsupport::text(data, size));
    if (mapped.empty()) return 0;
    const std::string normal = fs::path(mapped).lexically_normal().string();
    check(normal.rfind(drive, 0) == 0 && (normal.size() == drive.size() || normal[drive.size()] == '/'),
          "a path on C: stays inside drive_c");
    check(platform::windowsPath(mapped).rfind("C:\\", 0) == 0, "it maps back to drive C:");
    return 0;
}
