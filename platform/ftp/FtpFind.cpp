#include "FtpFind.h"

#include "FtpErrors.h"

namespace platform::ftp {

bool FtpFind::InternetFindNextFile(FtpFindData& data) {
    if (next_ >= rest_.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return false;
    }
    data = rest_[next_++];
    return true;
}

}  // namespace platform::ftp
