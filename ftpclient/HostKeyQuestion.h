#pragma once
// The question both control libraries ask before they trust a server's unknown host key.
#include <string>

namespace ftpclient {

// Shows the key's SHA-256 fingerprint and asks Yes/No (No the default); true for Yes.
bool ConfirmHostKey(const std::string& host, const std::string& sha256Fingerprint);

}  // namespace ftpclient
