#pragma once
// The HTTP download class of the Ostrale library: fetches the resource behind a URL and
// hands it back as a text (url2str) or writes it into a local file (url2file). Every call
// opens and closes its own Internet handles; nothing is kept between calls but
// DontUseCache.
#include "Dispatch.h"

#include <cstdint>
#include <string>

namespace ostrale {

inline constexpr const char* kCMVhttp2fileClassId = "{43B076F9-EEFA-43B1-99AF-594A2BCD89EE}";
inline constexpr const char* kCMVhttp2fileProgId = "Ostrale.CMVhttp2file";
inline constexpr const char* kCMVhttp2fileInterfaceId = "{ED6B062B-C3B1-4642-88FB-7F1167B564A7}";

inline constexpr const char* kUserAgent = "Mozilla/4.0 (compatible; MSIE 5.0; Windows NT 5.1)";
inline constexpr std::size_t kBlockSize = 2048;

class CMVhttp2file : public platform::DispatchObject {
public:
    CMVhttp2file();

    // True: every fetch bypasses caches (INTERNET_FLAG_RELOAD).
    bool DontUseCache = true;

    // Fetches url and puts the text into str. True also when the fetch failed: the text
    // then begins with "error" (see FetchUrlText).
    bool url2str(std::string& url, std::string& str);
    // Fetches url and writes the text as Windows-1252 bytes into the file fn (a Windows
    // path). False, with a message box, when the file cannot be written; False, with the
    // file left as it was, when the fetch failed.
    bool url2file(std::string& url, std::string fn);

    // The open flags of a fetch of url: INTERNET_FLAG_SECURE when url holds "https"
    // anywhere (case-sensitive), INTERNET_FLAG_RELOAD when DontUseCache is set.
    std::uint32_t OpenFlags(const std::string& url) const;

    void* queryInterface(const std::string& interfaceId) override;
    static platform::Dispatch* Create();

private:
    struct Fetched {
        std::string text;  // UTF-8
        bool ok = false;   // false: text is an in-band error ("error ...") or empty
    };

    // The body of url, or "error (wininet.dll,<code>)" / "error" when a call failed, or
    // "" when the fetch itself broke down.
    std::string FetchUrlText(const std::string& url);
    Fetched fetch(const std::string& url);
    Fetched readBody(const std::string& url);
    static void showError(int number, const std::string& description);
};

}  // namespace ostrale
