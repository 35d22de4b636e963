#include "HostAddressPolicy.h"

#include "PathMapper.h"
#include "Profile.h"
#include "Registry.h"
#include "Strings.h"

#include <QDir>
#include <QFileInfo>

namespace platform::ui {

namespace {

const char* const kAppPathsKey = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Vellumo.exe";

std::string readSetting(const std::string& key) {
    return platform::trim(platform::cutAtNul(
        platform::GetPrivateProfileString("Vellumo", key, " ", 255, "Vellumo.ini")));
}

// A path without "." and ".." steps and, where it exists, without symbolic links.
QString canonicalHostPath(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

bool pathContinues(const QString& path, const QString& base) {
    if (!path.startsWith(base)) return false;
    return base.endsWith('/') || path.size() == base.size() || path[base.size()] == '/';
}

}  // namespace

QStringList storedWebAddresses() {
    QStringList addresses;
    const auto count = platform::valInt(readSetting("numClasses"));
    for (std::int64_t i = 0; i < count && i < 1000; ++i) {
        const std::string burl = readSetting("burl" + std::to_string(i));
        if (!burl.empty()) addresses << QString::fromStdString(burl);
    }
    return addresses;
}

QString programFolderHostPath() {
    const auto program = platform::registry::getValue(kAppPathsKey);
    if (!program || program->empty()) return {};
    const auto slash = program->find_last_of('\\');
    if (slash == std::string::npos) return {};
    return canonicalHostPath(QString::fromStdString(platform::hostPath(program->substr(0, slash + 1))));
}

bool addressBeginsWith(const QUrl& page, const QUrl& base) {
    if (!page.isValid() || !base.isValid() || base.host().isEmpty()) return false;
    if (page.scheme().compare(base.scheme(), Qt::CaseInsensitive) != 0) return false;
    if (page.host().compare(base.host(), Qt::CaseInsensitive) != 0) return false;
    const int defaultPort = page.scheme() == "https" ? 443 : 80;
    if (page.port(defaultPort) != base.port(defaultPort)) return false;
    const QUrl::FormattingOptions form = QUrl::NormalizePathSegments | QUrl::FullyDecoded;
    const QString pagePath = page.adjusted(form).path();
    const QString basePath = base.adjusted(form).path();
    return basePath.isEmpty() || pathContinues(pagePath, basePath);
}

bool mayHostControls(const QUrl& page) {
    if (page.isLocalFile()) {
        const QString folder = programFolderHostPath();
        return !folder.isEmpty() && pathContinues(canonicalHostPath(page.toLocalFile()), folder);
    }
    for (const QString& address : storedWebAddresses())
        if (addressBeginsWith(page, QUrl::fromUserInput(address))) return true;
    return false;
}

}  // namespace platform::ui
