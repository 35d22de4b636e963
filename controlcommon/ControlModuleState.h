#pragma once
// The module-level variables that both control libraries keep under the same names: the
// shared objects, the login, the current subject and the local folders. Each library's
// ModuleState derives from it and adds its own; each library has its one instance.
#include "CourseSettings.h"
#include "Variant.h"

#include <array>
#include <memory>
#include <string>

namespace ftpclient {
class cFTP;
class CS;
}  // namespace ftpclient

namespace mvcrypt {
class _CMVCrypt;
}

namespace controlcommon {

struct ControlModuleState {
    std::shared_ptr<ftpclient::cFTP> ftpSession;
    std::shared_ptr<ftpclient::CS> csObject;
    // Shares ownership of its CMVCrypt object (mvcrypt::createCMVCrypt()).
    std::shared_ptr<mvcrypt::_CMVCrypt> cryptObject;
    platform::ObjectRef hostObject;

    std::string siteText;
    std::string ftpHost;
    std::string ftpUser;
    std::string ftpPassword;
    bool secureFtp = false;
    bool cancelFlag = false;

    std::string currentSubject;
    std::string currentArchive;
    std::string remoteRoot;
    CourseSettings courseSettings;
    bool useCustomFolders = false;
    std::array<std::string, 12> monthNames;

    std::string programFolder;  // ends in "\"
    std::string programDrive;   // "C"
    std::string windowsFolder;  // ends in "\"
    std::string windowsDrive;
    std::string browserPath;
    std::string pageBuffer;
};

}  // namespace controlcommon
