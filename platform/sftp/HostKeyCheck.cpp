#include "SftpSession.h"

#include "Environment.h"
#include "LockedFile.h"

#include <filesystem>
#include <memory>

namespace sftp::detail {

std::string knownHostsFile() { return platform::environmentRoot() + "/known_hosts"; }

namespace {

// "SHA256:..." of the server's key, or "" when it cannot be read.
std::string serverFingerprint(ssh_session ssh) {
    ssh_key key = nullptr;
    if (ssh_get_server_publickey(ssh, &key) != SSH_OK) return "";
    unsigned char* hash = nullptr;
    std::size_t length = 0;
    const int rc = ssh_get_publickey_hash(key, SSH_PUBLICKEY_HASH_SHA256, &hash, &length);
    ssh_key_free(key);
    if (rc != 0) return "";
    char* text = ssh_get_fingerprint_hash(SSH_PUBLICKEY_HASH_SHA256, hash, length);
    ssh_clean_pubkey_hash(&hash);
    if (!text) return "";
    std::string fingerprint = text;
    ssh_string_free_char(text);
    return fingerprint;
}

// Appends the server's entry to the known-hosts file under the file lock, so that two
// programs trusting keys at the same time both keep their line.
bool recordHostKey(ssh_session ssh) {
    char* entry = nullptr;
    if (ssh_session_export_known_hosts_entry(ssh, &entry) != SSH_OK || !entry) return false;
    std::string line = entry;
    ssh_string_free_char(entry);
    if (line.empty() || line.back() != '\n') line += '\n';
    std::error_code ignored;
    std::filesystem::create_directories(platform::environmentRoot(), ignored);
    return platform::updateLockedFile(
        knownHostsFile(),
        [&](const std::optional<std::string>& old) -> std::optional<std::string> {
            std::string text = old.value_or("");
            if (!text.empty() && text.back() != '\n') text += '\n';
            return text + line;
        },
        0600);
}

}  // namespace

bool verifyHostKey(ssh_session ssh, const std::string& host, HostKeyConfirmation confirm,
                   std::string& message) {
    const std::string fingerprint = serverFingerprint(ssh);
    switch (ssh_session_is_known_server(ssh)) {
    case SSH_KNOWN_HOSTS_OK:
        return true;
    case SSH_KNOWN_HOSTS_CHANGED:
    case SSH_KNOWN_HOSTS_OTHER:
        message = "The host key of " + host + " has changed (now " + fingerprint +
                  "). It may be an attack on the connection; the connection was refused. "
                  "Remove the old key from " + knownHostsFile() + " only if the server's key was replaced.";
        return false;
    case SSH_KNOWN_HOSTS_NOT_FOUND:
    case SSH_KNOWN_HOSTS_UNKNOWN:
        if (fingerprint.empty()) break;
        if (!confirm || !confirm(host.c_str(), fingerprint.c_str())) {
            message = "The host key of " + host + " (" + fingerprint +
                      ") is not known and was not confirmed; the connection was refused.";
            return false;
        }
        if (!recordHostKey(ssh)) {
            message = "The host key of " + host + " could not be recorded in " + knownHostsFile() + ".";
            return false;
        }
        return true;
    case SSH_KNOWN_HOSTS_ERROR:
        break;
    }
    message = "The host key of " + host + " could not be checked: " + ssh_get_error(ssh);
    return false;
}

}  // namespace sftp::detail
