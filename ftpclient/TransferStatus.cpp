#include "TransferStatus.h"

#include "AnsiText.h"
#include "Dispatch.h"
#include "FtpLibraryContext.h"
#include "MessageLoop.h"
#include "SecureFtpLibrary.h"
#include "Strings.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace ftpclient {

namespace {

constexpr std::size_t kStatusBufferSize = 8192;

// A number of the status text held within 32 bits.
std::int32_t toLong(double value) {
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(value, lowest, highest));
}

struct StatusFigures {
    bool hasComma = false;
    std::int32_t bytes = 0;
    int progress = 100;  // the bar's value, 0 to 100
};

StatusFigures readFigures(const std::string& text) {
    StatusFigures figures;
    const auto first = text.find(',');
    if (first == std::string::npos) return figures;
    figures.hasComma = true;
    figures.bytes = toLong(platform::val(text.substr(text.rfind(',') + 1)));
    const std::int32_t percent = std::max(0, toLong(platform::val(text.substr(first + 1))));
    figures.progress = percent == 0 ? 100 : std::min(percent, 100);
    return figures;
}

std::int32_t fileManagerStatus(const std::string& text) {
    FtpLibraryContext& context = libraryContext();
    if (context.cancelFlag()) {
        if (platform::ObjectRef host = context.hostObject()) {
            host->call("Close");
            context.hostObject().reset();
        }
        return 0;
    }
    if (text.find("Stopped") != std::string::npos) context.loginCancelled() = false;
    platform::doEvents();
    return context.loginCancelled() || context.cancelFlag() ? 0 : 1;
}

void showOnWizard(const std::string& text) {
    WizardProgress* wizard = libraryContext().wizardProgress();
    if (!wizard || !wizard->isVisible() || wizard->caption().rfind("Delet", 0) == 0) return;
    const StatusFigures figures = readFigures(text);
    wizard->stopBusyTimer();
    wizard->setBarRange(0, 100);
    wizard->setSizeCaption("");
    if (!figures.hasComma) return;
    wizard->setBarValue(figures.progress);
    wizard->setSizeCaption(TransferSizeText(figures.bytes));
}

std::int32_t archiveControlStatus(const std::string& text) {
    FtpLibraryContext& context = libraryContext();
    if (context.cancelFlag())
        if (platform::ObjectRef host = context.hostObject()) host->call("CallBack");
    if (text.find("Stopped") != std::string::npos) context.cancelFlag() = false;
    showOnWizard(text);
    platform::doEvents();
    return context.cancelFlag() ? 0 : 1;
}

}  // namespace

std::string TransferSizeText(std::int32_t bytes) {
    if (bytes < 1000000) return platform::formatFixed(bytes / 1000.0, 1) + " KB";
    // "0.0#": one decimal always, the second only when it is not 0.
    std::string megabytes = platform::formatFixed(bytes / 1000000.0, 2);
    if (megabytes.back() == '0') megabytes.pop_back();
    return megabytes + " MB";
}

std::int32_t TransferStatusFor(const std::string& statusText) {
    const std::string text = platform::cutAtNul(statusText);
    return libraryContext().variant() == LibraryVariant::ArchiveControl ? archiveControlStatus(text)
                                                                         : fileManagerStatus(text);
}

std::int32_t TransferStatus() {
    std::vector<char> buffer(kStatusBufferSize, '\0');
    sftp::FtpGetStatus(buffer.data(), buffer.size());
    return TransferStatusFor(platform::ansiToUtf8(std::string(buffer.data())));
}

}  // namespace ftpclient
