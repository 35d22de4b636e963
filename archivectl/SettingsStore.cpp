#include "SettingsStore.h"
#include "CryptClient.h"
#include "MessageBox.h"
#include "ModuleState.h"
#include "Profile.h"
#include "SiteTree.h"
#include "Strings.h"

#include <algorithm>
#include <climits>
#include <set>

namespace archivectl {

namespace {

constexpr std::size_t kReadBuffer = 255;  // the 256-character buffer with its limit of 255
constexpr int kLastListIndex = 1000;

std::string readRaw(const std::string& section, const std::string& key) {
    return platform::cutAtNul(platform::GetPrivateProfileString(section, key, " ", kReadBuffer, kSettingsFile));
}

// A count as the 16-bit number the lists keep.
int countValue(const std::string& text) {
    return static_cast<int>(std::clamp<std::int64_t>(platform::valInt(text), SHRT_MIN, SHRT_MAX));
}

std::string indexed(const std::string& stem, int i) { return stem + std::to_string(i); }

// Runs one step of a reader whose failing steps are skipped.
template <class Step>
void skipOnError(Step step) {
    try {
        step();
    } catch (...) {
    }
}

// The remote folder can still be entered; a failing check keeps the entries.
bool remoteFolderExists(const std::string& folder) {
    const auto& hook = moduleState().hooks.remoteDirExists;
    if (!hook) return true;
    try {
        return hook(folder);
    } catch (...) {
        return true;
    }
}

void rebuildMainMenu() {
    if (const auto& hook = moduleState().hooks.genMainMenu) hook(" ", " ");
}

void rebuildCourseMenu(const std::string& subject) {
    if (const auto& hook = moduleState().hooks.genCourseMenu) hook(subject, " ", " ", 0);
}

void selectIn(ListControl& list, const std::string& text) {
    const int index = SelectComboItem(list, text);
    skipOnError([&] { list.setListIndex(index); });
}

}  // namespace

std::string ReadSetting(const std::string& section, const std::string& key) {
    return platform::trim(readRaw(section, key));
}

std::string ReadSettingUntrimmed(const std::string& section, const std::string& key) { return readRaw(section, key); }

void WriteSetting(const std::string& section, const std::string& key, const std::string& value) {
    // The file holds the encrypted login: when it is made, only its owner may read it.
    platform::setNewProfileMode(kSettingsFile, 0600);
    platform::WritePrivateProfileString(section, key, value, kSettingsFile);
}

void RemoveSettingsSection(const std::string& section) {
    platform::WritePrivateProfileString(section, std::nullopt, std::nullopt, kSettingsFile);
}

int AddListEntry(const std::string& section, const std::string& stem, const std::string& countKey,
                 const std::string& value) {
    // The live entries, found from the section's keys so that holes are seen.
    std::set<int> live;
    for (const auto& key : platform::profileKeyNames(section, kSettingsFile)) {
        if (key.size() <= stem.size() || !platform::startsWithNoCase(key, stem)) continue;
        const std::string digits = key.substr(stem.size());
        if (digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        const int i = std::stoi(digits);
        if (i <= kLastListIndex && indexed(stem, i).size() == key.size() && !ReadSetting(section, key).empty())
            live.insert(i);
    }
    int index = 0;
    while (live.count(index)) ++index;
    WriteSetting(section, indexed(stem, index), value);
    WriteSetting(section, countKey, std::to_string(live.size() + 1));
    return index;
}

std::int16_t FindIniEntry(const std::string& section, const std::string& stem, const std::string& value,
                          const std::string& countKey) {
    const std::string count = ReadSetting(section, countKey);
    if (count.empty()) return -1;
    const int total = countValue(count);
    const std::string wanted = platform::lowerCase(value);
    int seen = 0;
    for (int i = 0; i <= kLastListIndex; ++i) {
        const std::string entry = ReadSetting(section, indexed(stem, i));
        if (platform::lowerCase(entry) == wanted) return static_cast<std::int16_t>(i);
        if (entry.empty() && seen >= total) return -1;
        if (!entry.empty()) ++seen;
    }
    return -1;
}

int FindDirIndex(const std::string& subject, const std::string& archive) {
    const int total = countValue(ReadSettingUntrimmed(subject, "numDirs"));
    int next = 0;
    for (int pass = 0; pass < total; ++pass) {
        int i = next;
        for (; i <= kLastListIndex; ++i) {
            const std::string entry = ReadSetting(subject, indexed("dir", i));
            if (entry == archive) return i;
            if (!entry.empty()) break;
        }
        if (i > kLastListIndex) break;
        next = i + 1;
    }
    return -1;
}

bool RemoveCourseEntry(const std::string& subject) {
    if (!remoteFolderExists(RemoteFolder(SiteLevel::Subject, subject))) {
        RemoveSettingsSection(subject);
        const int i = FindIniEntry(kSettingsSection, "course", subject, "numClasses");
        if (i >= 0) {
            WriteSetting(kSettingsSection, indexed("course", i), "");
            const int n = countValue(ReadSetting(kSettingsSection, "numClasses")) - 1;
            if (n > 0) WriteSetting(kSettingsSection, "numClasses", std::to_string(n));
            else RemoveSettingsSection(kSettingsSection);
        }
    }
    rebuildMainMenu();
    return true;
}

bool RemoveDirEntry(const std::string& archive, const std::string& subject) {
    ModuleState& state = moduleState();
    const std::string subjectFolder = RemoteFolder(SiteLevel::Subject, subject);
    bool subjectGone = false;
    if (!remoteFolderExists(subjectFolder + "/" + archive)) {
        const int i = FindIniEntry(subject, "dir", archive, "numDirs");
        if (i < 0) {
            subjectGone = true;
        } else {
            WriteSetting(subject, indexed("dir", i), "");
            const int n = countValue(ReadSetting(subject, "numDirs")) - 1;
            if (n > 0) {
                WriteSetting(subject, "numDirs", std::to_string(n));
            } else {
                // The last listed archive went. The subject's folder goes too, unless it still
                // holds an archive that the settings never listed; then it stays with its entries.
                const auto& holdsFolders = state.hooks.remoteFolderHoldsFolders;
                if (remoteFolderExists(subjectFolder) && !(holdsFolders && holdsFolders(subjectFolder))) {
                    if (state.hooks.disableWizardOk) state.hooks.disableWizardOk();
                    if (state.hooks.moveOrDeleteRemote) state.hooks.moveOrDeleteRemote(subjectFolder, "", "fr", "C");
                    subjectGone = !remoteFolderExists(subjectFolder);
                }
                if (!subjectGone && n == 0) WriteSetting(subject, "numDirs", "0");
                if (n < 0) subjectGone = true;
            }
        }
    }
    rebuildMainMenu();
    if (!subjectGone) rebuildCourseMenu(subject);
    return true;
}

bool LoadCourseSettings(const std::string& section, CreateFormFields& frmCreate) {
    ModuleState& state = moduleState();
    const std::string key = settingsKey();

    std::string site;
    skipOnError([&] { site = ReadSetting(section, "ftpSite"); });
    if (site.empty()) {
        platform::MsgBox("Some Login Information is missing for course " + state.currentSubject + ".",
                         platform::vbCritical, "Data missing");
        return false;
    }

    std::shared_ptr<mvcrypt::_CMVCrypt> crypt;
    skipOnError([&] { crypt = mvcrypt::createCMVCrypt(); });
    auto decrypt = [&](const std::string& cipher) {
        if (!crypt) throw platform::RuntimeError(91, "Object variable or With block variable not set");
        return crypt->DecryptText(cipher, key);
    };

    state.siteText.clear();
    skipOnError([&] { state.siteText = decrypt(site); });
    state.ftpHost = state.siteText;
    state.ftpUser.clear();
    skipOnError([&] { state.ftpUser = decrypt(ReadSetting(section, "ftpUsid")); });
    state.ftpPassword.clear();
    skipOnError([&] { state.ftpPassword = decrypt(ReadSetting(section, "ftpPwd")); });

    CourseSettings& course = state.courseSettings;
    skipOnError([&] {
        course.startMonth = ReadSetting(section, "startMonth");
        course.startYear = ReadSetting(section, "startYear");
        course.endMonth = ReadSetting(section, "endMonth");
        course.endYear = ReadSetting(section, "endYear");
        course.school = ReadSetting(section, "school");
        course.dept = ReadSetting(section, "dept");
        course.tName = ReadSetting(section, "tName");
    });

    // The web address and the secure switch belong to the subject being loaded.
    skipOnError([&] {
        const int i = FindIniEntry(kSettingsSection, "course", section, "numClasses");
        frmCreate.txtBurl = i >= 0 ? ReadSetting(kSettingsSection, indexed("burl", i)) : std::string();
    });
    skipOnError([&] {
        state.secureFtp = platform::val(decrypt(ReadSetting(section, "secure"))) != 0;
        frmCreate.imglockVisible = state.secureFtp;
        frmCreate.chkSecure = state.secureFtp ? 1 : 0;
    });

    frmCreate.txtFtp = state.siteText;
    frmCreate.txtUserid = state.ftpUser;
    frmCreate.txtPwd = state.ftpPassword;
    frmCreate.txtDept = course.dept;
    frmCreate.txtInstr = course.tName;
    frmCreate.txtTid = course.school;

    auto month = [](const std::string& text) {
        return MonthName(static_cast<std::int16_t>(countValue(text)));
    };
    selectIn(frmCreate.cbStartMonth, month(course.startMonth));
    selectIn(frmCreate.cbStartYear, course.startYear);
    selectIn(frmCreate.cbEndMonth, month(course.endMonth));
    selectIn(frmCreate.cbEndYear, course.endYear);
    return true;
}

std::int16_t LoadCourseDirs(const std::string& subject, const std::string& archive, CreateFormFields& frmCreate) {
    const int index = FindDirIndex(subject, archive);
    ModuleState& state = moduleState();
    if (index < 0) {
        // An archive not in the list yet starts without custom folders, whatever the archive
        // shown before had.
        state.useCustomFolders = false;
        state.customFolders.fill("");
        frmCreate.lblCF = "Off";
        frmCreate.dateListsEnabled = true;
        return 0;
    }
    const std::string stem = indexed("b", index);
    state.useCustomFolders = ReadSetting(subject, stem) == "1";
    frmCreate.lblCF = state.useCustomFolders ? "On" : "Off";
    frmCreate.dateListsEnabled = !state.useCustomFolders;
    for (int j = 1; j <= 12; ++j) state.customFolders[j] = ReadSetting(subject, stem + "_" + std::to_string(j));
    return 0;
}

bool SaveBuckets(const std::string& subject, const std::string& archive, CreateFormFields& frmCreate,
                 const BucketsFormFields& frmBuckets) {
    ModuleState& state = moduleState();
    int index = FindDirIndex(subject, archive);
    if (index < 0) {
        // Folder names have no blanks; the subject's list entry names its section.
        frmCreate.cbDir = platform::replaceAll(frmCreate.cbDir, " ", "_");
        frmCreate.cbarch = platform::replaceAll(frmCreate.cbarch, " ", "_");
        const int count = countValue(ReadSettingUntrimmed(subject, "numDirs"));
        if (count < 1) {
            // A new subject, unless it is listed already (all its archives were removed).
            const int listed = FindIniEntry(kSettingsSection, "course", frmCreate.cbDir, "numClasses");
            const int i = listed >= 0 ? listed : AddListEntry(kSettingsSection, "course", "numClasses", frmCreate.cbDir);
            WriteSetting(kSettingsSection, indexed("burl", i), frmCreate.txtBurl);
        }
        index = AddListEntry(subject, "dir", "numDirs", frmCreate.cbarch);
    }

    const std::string stem = indexed("b", index);
    if (frmBuckets.chkBuckets < 1) {
        WriteSetting(subject, stem, "0");
        state.useCustomFolders = false;
        return true;
    }
    WriteSetting(subject, stem, "1");
    state.useCustomFolders = true;
    for (int j = 1; j <= 12; ++j) {
        const std::string& name = frmBuckets.txtFld[static_cast<std::size_t>(j - 1)];
        WriteSetting(subject, stem + "_" + std::to_string(j), name);
        state.customFolders[j] = name;
    }
    return true;
}

std::optional<std::string> ReadBrowserPath() {
    const std::string value =
        platform::cutAtNul(platform::GetPrivateProfileString("Mardelvo", "ie", "-----", kReadBuffer, kBrowserFile));
    if (value == "-----") return std::nullopt;
    return value;
}

}  // namespace archivectl
