#include "LocalFileHelpers.h"

#include "FileSystemObject.h"

namespace ftpclient {

std::string TempFileName() {
    std::string name = platform::FileSystemObject::GetTempName();
    return name.size() > 4 ? name.substr(0, name.size() - 4) : name;
}

void DeleteLocalFile(const std::string& path) { platform::FileSystemObject::DeleteFile(path); }

}  // namespace ftpclient
