#include "InternetSession.h"

#include <curl/curl.h>

namespace platform::ftp {

namespace {
// libcurl's global start-up is not thread-safe on older versions; do it once.
void startLibcurl() {
    static const bool started = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)started;
}
}  // namespace

std::unique_ptr<InternetSession> InternetSession::InternetOpen(const std::string& agent) {
    startLibcurl();
    return std::unique_ptr<InternetSession>(new InternetSession(agent));
}

InternetSession::InternetSession(std::string agent) : agent_(std::move(agent)) {}
InternetSession::~InternetSession() = default;

}  // namespace platform::ftp
