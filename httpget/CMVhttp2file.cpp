#include "CMVhttp2file.h"

#include "AnsiText.h"
#include "FtpErrors.h"
#include "InternetSession.h"
#include "InternetUrl.h"
#include "MessageBox.h"
#include "PathMapper.h"
#include "ReplaceFile.h"
#include "RuntimeError.h"
#include "Strings.h"

#include <exception>

namespace ostrale {

namespace inet = platform::ftp;

namespace {

std::string wininetError(std::uint32_t code) { return "error (wininet.dll," + std::to_string(code) + ")"; }

void requireArguments(const platform::VariantArgs& args, std::size_t count) {
    if (args.size() < count) throw platform::RuntimeError(449, "Argument not optional");
}

}  // namespace

CMVhttp2file::CMVhttp2file() {
    addProperty(
        "DontUseCache", [this] { return platform::Variant(DontUseCache); },
        [this](const platform::Variant& value) { DontUseCache = value.toBool(); });
    // Both arguments by reference: the second receives the text.
    addMethod("url2str", [this](platform::VariantArgs& args) {
        requireArguments(args, 2);
        std::string url = args[0].toString();
        std::string str = args[1].toString();
        const bool result = url2str(url, str);
        args[0] = platform::Variant(url);
        args[1] = platform::Variant(str);
        return platform::Variant(result);
    });
    // The URL by reference, the file name by value.
    addMethod("url2file", [this](platform::VariantArgs& args) {
        requireArguments(args, 2);
        std::string url = args[0].toString();
        const bool result = url2file(url, args[1].toString());
        args[0] = platform::Variant(url);
        return platform::Variant(result);
    });
}

std::uint32_t CMVhttp2file::OpenFlags(const std::string& url) const {
    std::uint32_t flags = 0;
    if (url.find("https") != std::string::npos) flags |= inet::INTERNET_FLAG_SECURE;
    if (DontUseCache) flags |= inet::INTERNET_FLAG_RELOAD;
    return flags;
}

bool CMVhttp2file::url2str(std::string& url, std::string& str) {
    try {
        str = FetchUrlText(url);
        return true;
    } catch (const platform::RuntimeError& e) {
        showError(e.number(), e.description());
        return false;
    }
}

// The file gets exactly the new bytes, through a temporary file renamed over it: an
// existing longer file keeps no tail of its old content, and a write that fails leaves
// the old file whole. A fetch that failed writes nothing, so an error text never takes
// the place of a good file; the result is then False.
bool CMVhttp2file::url2file(std::string& url, std::string fn) {
    const Fetched fetched = fetch(url);
    if (!fetched.ok) return false;
    try {
        if (fn.empty()) throw platform::RuntimeError(75, "Path/File access error");
        ReplaceFile(platform::hostPath(fn), platform::utf8ToAnsiLossy(fetched.text));
        return true;
    } catch (const platform::RuntimeError& e) {
        showError(e.number(), e.description());
        return false;
    }
}

std::string CMVhttp2file::FetchUrlText(const std::string& url) { return fetch(url).text; }

CMVhttp2file::Fetched CMVhttp2file::fetch(const std::string& url) {
    // Any failure inside the fetch gives an empty text; the handles close on the way out.
    try {
        return readBody(url);
    } catch (const std::exception&) {
        return {};
    }
}

CMVhttp2file::Fetched CMVhttp2file::readBody(const std::string& url) {
    // The session never fails to open on this platform.
    std::unique_ptr<inet::InternetSession> session = inet::InternetSession::InternetOpen(kUserAgent);
    std::unique_ptr<inet::InternetUrl> file = inet::InternetUrl::InternetOpenUrl(*session, url, "", OpenFlags(url), 0);
    // A URL that could not be opened fails as its first read would, with the open's code.
    if (!file) return {wininetError(inet::GetLastError()), false};

    std::string bytes;
    std::string buffer(kBlockSize, ' ');
    for (;;) {
        std::size_t read = 0;
        // The code tells only when the call failed: a call that succeeds leaves an older
        // code in place.
        if (!file->InternetReadFile(buffer.data(), kBlockSize, read)) {
            const std::uint32_t code = inet::GetLastError();
            return {code != inet::ERROR_SUCCESS ? wininetError(code) : "error", false};
        }
        if (read == 0) break;
        bytes.append(buffer, 0, read);
    }
    file->InternetCloseHandle();
    return {platform::ansiToUtf8(bytes), true};
}

void CMVhttp2file::showError(int number, const std::string& description) {
    platform::MsgBox("Error " + std::to_string(number) + "\r\n" + description, platform::vbCritical, "Error");
}

void* CMVhttp2file::queryInterface(const std::string& interfaceId) {
    if (platform::equalsNoCase(interfaceId, kCMVhttp2fileInterfaceId)) return this;
    return DispatchObject::queryInterface(interfaceId);
}

platform::Dispatch* CMVhttp2file::Create() { return new CMVhttp2file; }

}  // namespace ostrale
