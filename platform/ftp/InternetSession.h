#pragma once
// The root of the Internet client handles (InternetOpen): it starts libcurl once per
// process and names the client. Connections made from it must not outlive it.
#include <memory>
#include <string>

namespace platform::ftp {

class InternetSession {
public:
    // Never fails on this platform; the result is never null.
    static std::unique_ptr<InternetSession> InternetOpen(const std::string& agent);
    ~InternetSession();
    InternetSession(const InternetSession&) = delete;
    InternetSession& operator=(const InternetSession&) = delete;

    const std::string& agent() const { return agent_; }

private:
    explicit InternetSession(std::string agent);
    std::string agent_;
};

}  // namespace platform::ftp
