#include "HostKeyQuestion.h"

#include "MessageBox.h"

namespace ftpclient {

bool ConfirmHostKey(const std::string& host, const std::string& sha256Fingerprint) {
    const std::string prompt = "The server " + host + " is not known yet." + "\r\n" +
                               "Its host key has the SHA-256 fingerprint" + "\r\n" + sha256Fingerprint + "\r\n\r\n" +
                               "Do you trust this server and want to connect?";
    return platform::MsgBox(prompt, platform::vbYesNo | platform::vbQuestion | platform::vbDefaultButton2,
                            "Unknown Host Key") == platform::vbYes;
}

}  // namespace ftpclient
