#include "LibraryVersion.h"

namespace ftpclient {

namespace {
LibraryVersion& current() {
    static LibraryVersion version{"Vellumo", VELLUMO_VERSION_MAJOR, VELLUMO_VERSION_MINOR, VELLUMO_VERSION_PATCH,
                                  "", "", "", "Vellumo", ""};
    return version;
}
}  // namespace

const LibraryVersion& libraryVersion() { return current(); }

void setLibraryVersion(const LibraryVersion& version) { current() = version; }

}  // namespace ftpclient
