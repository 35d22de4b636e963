#pragma once
// The version information of the control library this code is linked into, as its About
// box shows it. The numbers come from the build; each library sets its own texts when it starts.
#include <string>

namespace ftpclient {

struct LibraryVersion {
    std::string title;
    int major = 0;
    int minor = 0;
    int revision = 0;
    std::string fileDescription;
    std::string legalCopyright;
    std::string companyName;
    std::string productName;
    std::string comments;
};

const LibraryVersion& libraryVersion();
void setLibraryVersion(const LibraryVersion& version);

}  // namespace ftpclient
