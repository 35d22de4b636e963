// setup.exe: installs the product from the package folder that holds this program.
// Exit status 0 when installed; otherwise the reason goes to standard error and the
// installer's report file MVtmp.ini says that the setup did not complete (xc = -1).
#include "ProductSetup.h"

#include "Profile.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

int main(int argc, char** argv) {
    bool quiet = false;
    for (int i = 1; i < argc; ++i) quiet = quiet || std::strcmp(argv[i], "/s") == 0 || std::strcmp(argv[i], "-s") == 0;
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) {
        std::fprintf(stderr, "setup: cannot find its own folder\n");
        return 1;
    }
    productsetup::ProductSetup setup(self.parent_path().string());
    if (!quiet) setup.report = [](const std::string& line) { std::printf("%s\n", line.c_str()); };
    if (!setup.install()) {
        std::fprintf(stderr, "setup: %s\n", setup.problem().c_str());
        platform::WritePrivateProfileString("Setup", "xc", "-1", "MVtmp.ini");
        return 1;
    }
    if (!quiet)
        std::printf("%s installed in %s\n", setup.list().title.c_str(), setup.list().installFolder.c_str());
    return 0;
}
