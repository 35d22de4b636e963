#include "FileVersion.h"
#include "FileSystemObject.h"
#include "PathMapper.h"
#include "Strings.h"

#include <fstream>
#include <sstream>

namespace platform {

namespace {

bool parseVersionPart(const std::string& text, std::uint32_t& part) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const unsigned long number = std::stoul(text);
    if (number > 0xFFFF) return false;
    part = static_cast<std::uint32_t>(number);
    return true;
}

}  // namespace

std::string fileVersionSidecar(const std::string& path) { return hostPath(path) + ".version"; }

bool readFileVersion(const std::string& path, FixedFileInfo& info) {
    if (!FileSystemObject::FileExists(path)) return false;
    std::ifstream in(fileVersionSidecar(path), std::ios::binary);
    if (!in) return false;
    std::string line;
    std::getline(in, line);
    const auto parts = split(trim(replaceAll(line, "\r", "")), ".");
    if (parts.size() != 4) return false;
    std::uint32_t p[4];
    for (int i = 0; i < 4; ++i)
        if (!parseVersionPart(parts[i], p[i])) return false;
    FixedFileInfo filled;
    filled.dwSignature = 0xFEEF04BD;
    filled.dwStrucVersion = 0x00010000;
    filled.dwFileVersionMS = p[0] << 16 | p[1];
    filled.dwFileVersionLS = p[2] << 16 | p[3];
    filled.dwProductVersionMS = filled.dwFileVersionMS;
    filled.dwProductVersionLS = filled.dwFileVersionLS;
    info = filled;
    return true;
}

}  // namespace platform
