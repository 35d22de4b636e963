#pragma once
// A uniquely named folder under /tmp that is removed, with everything in it, when the
// object goes away.
#include <string>

namespace testsupport {

class TempFolder {
public:
    // prefix names the folder for whoever finds a leftover one: /tmp/<prefix>-XXXXXX.
    explicit TempFolder(const std::string& prefix = "vellumo-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace testsupport
