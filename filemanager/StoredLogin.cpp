#include "StoredLogin.h"

#include "ConnectionCheck.h"
#include "ModuleState.h"
#include "PathProcedures.h"
#include "SettingsReaders.h"

#include "CryptClient.h"
#include "MessageBox.h"
#include "RuntimeError.h"
#include "Strings.h"
#include "cFTP.h"

#include <array>

namespace filemanager {

namespace {

void storeOrFail(const std::string& section, const std::string& key, const std::string& value) {
    if (!WriteIniValue(section, key, value)) throw platform::RuntimeError(75, "Path/File access error");
}

}  // namespace

bool LoginAtHand() {
    const ModuleState& state = moduleState();
    const bool complete = !state.siteText.empty() && !state.ftpUser.empty() && !state.ftpPassword.empty();
    return complete || state.loggedIn || state.loginSkip;
}

std::string SiteToStore(const std::string& siteText, const std::string& rootPart) {
    const std::size_t vl = rootPart.find("VL");
    std::string sitePath;
    if (vl == std::string::npos)
        sitePath = rootPart;
    else if (vl >= 2)
        sitePath = rootPart.substr(0, vl - 1);
    return sitePath.empty() ? siteText : siteText + "/" + sitePath;
}

void StoreLogin(const LoginFields& fields) {
    ModuleState& state = moduleState();
    const std::string key = settingsKey();
    auto crypt = mvcrypt::createCMVCrypt();
    // All four are encrypted before any is written: a value that cannot be encrypted leaves
    // the stored login whole.
    const std::array<std::pair<const char*, std::string>, 4> values = {{
        {"ftpSite", crypt->EncryptText(SiteToStore(fields.txtSiteName, state.rootPart), key)},
        {"ftpUsid", crypt->EncryptText(fields.txtUserName, key)},
        {"ftpPwd", crypt->EncryptText(fields.txtPassword, key)},
        {"secure", crypt->EncryptText(fields.chkSecure ? "1" : "0", key)},
    }};
    for (const auto& [name, cipher] : values) storeOrFail(state.currentSubject, name, cipher);
    TakeLogin(fields);
}

void TakeLogin(const LoginFields& fields) {
    ModuleState& state = moduleState();
    state.ftpUser = fields.txtUserName;
    state.ftpPassword = fields.txtPassword;
    state.siteText = fields.txtSiteName;
    const std::size_t slash = state.siteText.find('/');
    if (slash != std::string::npos) state.siteText = state.siteText.substr(0, slash);
    state.ftpHost = state.siteText;
    state.remoteBase = "/";
}

bool ConnectWithLogin(const LoginFields& fields) {
    ModuleState& state = moduleState();
    TakeLogin(fields);
    if (state.ftpSession) state.ftpSession->CloseConnection();
    state.typedSecure = fields.chkSecure;
    try {
        CheckConnection();
    } catch (...) {
        state.typedSecure.reset();
        throw;
    }
    state.typedSecure.reset();
    const bool connected = state.ftpSession && !state.ftpSession->GetFTPDirectory().empty();
    if (!connected) state.ftpPassword.clear();
    return connected;
}

void ApplyLoginLimits() {
    ModuleState& state = moduleState();
    state.remoteBase = "/";
    state.ftpHost = state.siteText;
    state.extFilter = "*.*;";
    state.extFilterList = platform::split(state.extFilter, ";");
    state.uploadCapacityMB = 999999;
    state.loggedIn = true;
}

void ResetLogin(bool quiet) {
    ModuleState& state = moduleState();
    SplitRemotePath(state.rdirText, state.currentSubject, state.currentArchive, state.currentFolder,
                    state.rootPart);
    // The cipher text of an empty text is empty: the keys stay, with empty values.
    for (const char* name : {"ftpSite", "ftpUsid", "ftpPwd"}) WriteIniValue(state.currentSubject, name, "");
    state.ftpPassword.clear();
    state.loggedIn = false;
    state.loginSkip = false;
    state.loginToBeChecked = true;
    if (!quiet) platform::MsgBox("Login Data has been reset.", platform::vbInformation, "Reset Login Data");
}

}  // namespace filemanager
