#include "SettingsReaders.h"
#include "ModuleState.h"
#include "PathProcedures.h"

#include "TrailingBackslash.h"

#include "CryptClient.h"
#include "Profile.h"
#include "Strings.h"

#include <functional>

namespace filemanager {

namespace {

// A step that fails is skipped; the next one runs.
void skipOnError(const std::function<void()>& step) {
    try {
        step();
    } catch (...) {
    }
}

// Reads a cipher value into target, which stays empty when the value cannot be decrypted.
class CipherReader {
public:
    CipherReader() : key_(settingsKey()) {
        skipOnError([this] { crypt_ = mvcrypt::createCMVCrypt(); });
    }

    void read(const std::string& section, const std::string& key, std::string& target) {
        target.clear();
        skipOnError([&] { target = decrypt(ReadIniValue(section, key)); });
    }

    std::string decrypt(const std::string& cipher) {
        if (!crypt_) throw std::runtime_error("no encryption object");
        return crypt_->DecryptText(cipher, key_);
    }

private:
    std::string key_;
    std::shared_ptr<mvcrypt::_CMVCrypt> crypt_;
};

void readDateRange(const std::string& subject, CourseSettings& settings) {
    settings.startMonth = ReadIniValue(subject, "startMonth");
    settings.startYear = ReadIniValue(subject, "startYear");
    settings.endMonth = ReadIniValue(subject, "endMonth");
    settings.endYear = ReadIniValue(subject, "endYear");
}

// remoteDir, remoteParentDir, the split of rdirText and remoteRoot.
void derivePaths() {
    ModuleState& state = moduleState();
    state.remoteDir = FoldSlashes(state.remoteBase + "/" + state.rdirText);
    const std::size_t slash = state.remoteDir.rfind('/');
    state.remoteParentDir = slash == std::string::npos ? state.remoteDir : state.remoteDir.substr(0, slash);
    SplitRemotePath(state.rdirText, state.currentSubject, state.currentArchive, state.currentFolder, state.rootPart);
    state.remoteRoot = FoldSlashes("/" + state.rootPart);
    if (state.remoteRoot.compare(0, state.startFolder.size(), state.startFolder) != 0)
        state.remoteRoot = FoldSlashes(state.startFolder + "/" + state.remoteRoot);
}

// ftpHost and siteText from the site text: a host followed by a path gives the host alone.
void splitSiteText() {
    ModuleState& state = moduleState();
    std::string s = state.siteText;
    if (!s.empty() && s.back() == '/') s.pop_back();
    const std::size_t slash = s.find('/');
    if (slash != std::string::npos && slash > 0) {
        state.ftpHost = s.substr(0, slash);
        state.siteText = state.ftpHost;
    } else if (state.rdirText.find("VL") == std::string::npos) {
        state.ftpHost = state.siteText;
    }
}

}  // namespace

std::string ReadIniValue(const std::string& section, const std::string& key) {
    std::string value = platform::GetPrivateProfileString(section, key, "", 255, kSettingsFile);
    const std::size_t nul = value.find('\0');
    if (nul != std::string::npos) value.erase(nul);
    return value;
}

bool WriteIniValue(const std::string& section, const std::string& key, const std::string& value) {
    platform::setNewProfileMode(kSettingsFile, 0600);
    return platform::WritePrivateProfileString(section, key, value, kSettingsFile);
}

bool ReadCourseSettings(const std::string& subject) {
    ModuleState& state = moduleState();
    CipherReader cipher;
    cipher.read(subject, "ftpSite", state.siteText);
    splitSiteText();
    state.remoteBase = "/";
    cipher.read(subject, "ftpUsid", state.ftpUser);
    cipher.read(subject, "ftpPwd", state.ftpPassword);
    readDateRange(subject, state.courseSettings);
    // A value that cannot be decrypted leaves the switch as it was.
    skipOnError([&] { state.secureFtp = platform::val(cipher.decrypt(ReadIniValue(subject, "secure"))) > 0; });
    state.courseSettings.school = ReadIniValue(subject, "school");
    state.batchUpload = platform::val(ReadIniValue(subject, "batch")) > 0;
    state.courseSettings.dept = ReadIniValue(subject, "dept");
    state.courseSettings.tName = ReadIniValue(subject, "tName");
    state.lastLocalDir = controlcommon::withTrailingBackslash(ReadIniValue(subject, "lldir"));
    derivePaths();
    return true;
}

bool ReadArchiveSettings(const std::string& subject) {
    ModuleState& state = moduleState();
    CipherReader cipher;
    cipher.read(subject, "ftpSite", state.siteText);
    state.ftpHost = state.siteText;
    cipher.read(subject, "ftpUsid", state.ftpUser);
    cipher.read(subject, "ftpPwd", state.ftpPassword);
    readDateRange(subject, state.courseSettings);
    state.courseSettings.school = ReadIniValue(subject, "school");
    state.courseSettings.dept = ReadIniValue(subject, "dept");
    state.courseSettings.tName = ReadIniValue(subject, "tName");
    state.lastLocalDir = controlcommon::withTrailingBackslash(ReadIniValue(subject, "lldir"));
    derivePaths();
    state.remoteBase = "/";
    return true;
}

bool ReadCourseDirs(const std::string& subject, const std::string& archive) {
    ModuleState& state = moduleState();
    const long count = static_cast<long>(platform::val(ReadIniValue(subject, "numDirs")));
    long index = -1;
    long seen = 0;
    for (long k = 0; k <= 1000 && seen < count; ++k) {
        const std::string name = ReadIniValue(subject, "dir" + std::to_string(k));
        if (name.empty()) continue;
        ++seen;
        if (name == archive) {
            index = k;
            break;
        }
    }
    const std::string stem = "b" + std::to_string(index);
    state.useCustomFolders = ReadIniValue(subject, stem) == "1";
    state.customFolders.assign(13, "");
    for (int m = 1; m <= 12; ++m) state.customFolders[m] = ReadIniValue(subject, stem + "_" + std::to_string(m));
    return true;
}

}  // namespace filemanager
