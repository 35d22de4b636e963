#pragma once
// The rest of a listing that FtpFindFirstFile began (InternetFindNextFile).
#include "FtpFindData.h"

#include <vector>

namespace platform::ftp {

class FtpFind {
public:
    explicit FtpFind(std::vector<FtpFindData> rest) : rest_(std::move(rest)) {}
    // The next entry; false with ERROR_NO_MORE_FILES at the end.
    bool InternetFindNextFile(FtpFindData& data);

private:
    std::vector<FtpFindData> rest_;
    std::size_t next_ = 0;
};

}  // namespace platform::ftp
