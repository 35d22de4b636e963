#pragma once
// Fetches a page from a loopback test web server, as a visitor's browser would.
#include <string>

namespace testsupport {

// The body of the page at url; "" when the fetch failed (or the server answered an error).
std::string fetch(const std::string& url);

}  // namespace testsupport
