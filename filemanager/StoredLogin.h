#pragma once
// The subject's stored FTP login in Vellumo.ini (ftpSite, ftpUsid, ftpPwd and secure, each the
// cipher text under the settings key), the limits a login gives the control, and the reset
// that blanks the stored login so that the next button press asks again.
#include <string>

namespace filemanager {

// What the teacher typed into the login dialog.
struct LoginFields {
    std::string txtSiteName;
    std::string txtUserName;
    std::string txtPassword;
    bool chkSecure = false;
};

// True when the dialog need not be shown: site, user and password all known, or logged in,
// or the login is to be skipped.
bool LoginAtHand();

// The site as stored: siteText followed by "/" and the site path in front of "VL" in rootPart
// (the whole rootPart when it holds no "VL"), or siteText alone when that path is empty.
std::string SiteToStore(const std::string& siteText, const std::string& rootPart);

// Encrypts the four values and stores them in the section of currentSubject, then takes the
// typed login into the module state (siteText cut to its host, ftpHost, remoteBase). Nothing
// is stored and the module state stays as it was when a value cannot be encrypted: the
// platform::RuntimeError (or the encryption error) reaches the caller.
void StoreLogin(const LoginFields& fields);

// Takes the typed login into the module state as StoreLogin does, without storing it: siteText
// cut to its host, ftpHost, ftpUser, ftpPassword, remoteBase.
void TakeLogin(const LoginFields& fields);

// The check of a login typed after a reset: the standing connection is closed and a fresh one
// is made with the typed login and secure switch. True when it stands; otherwise the
// connection's own message has been shown and the typed password is forgotten.
bool ConnectWithLogin(const LoginFields& fields);

// The state every successful login ends with: remoteBase, ftpHost, the extension filter, the
// upload capacity and loggedIn.
void ApplyLoginLimits();

// Blanks ftpSite, ftpUsid and ftpPwd of the subject that rdirText names (secure and the other
// keys stay), forgets the password and the login and marks the next typed login to be checked
// by a fresh connection before it is stored; unless quiet, confirms it in a box.
void ResetLogin(bool quiet);

}  // namespace filemanager
