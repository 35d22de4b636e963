#pragma once
// Texts and numbers of the two file panes: the padded size column, the date column, the
// "meg" totals, the split of a pane path and the remote folder the panes work in.
#include "cDirItem.h"

#include <ctime>
#include <string>

namespace filemanager {

// Width of the size column's text; shorter sizes get blanks in front so that the text
// order of the column is the order of the sizes.
inline constexpr std::size_t kSizeColumnWidth = 15;

// n blanks and the text, n = 15 - its length; a longer text comes back unchanged.
std::string padSize(const std::string& text);
// "###,###,###,##0": 1234567 -> "1,234,567", 0 -> "0".
std::string FormatFileSize(double bytes);
// A size column text read back as a number: blanks and thousands separators are accepted.
double SizeFromText(const std::string& text);
// "YYYY-MM-DD HH:mm:ss" of a date value (days since 1899-12-30, local time).
std::string FormatPaneDate(ftpclient::DateValue date);
// The same form for a file-system time.
std::string FormatPaneDate(std::time_t time);
// The platform's default date-and-time text ("M/D/YYYY h:mm:ss AM").
std::string DefaultDateText(std::time_t time);
// Bytes as megabytes for the total labels: rounded to two decimals (ties to even),
// "###,###,###,##0.0#" and " meg": 1500000 -> "1.5 meg", 2000000 -> "2.0 meg".
std::string MegText(double bytes);
// The number at the front of a "meg" text; throws platform::RuntimeError (type mismatch)
// for a text that holds no number, as an empty label does.
double MegValue(const std::string& megText);

// A pane path split at its last backslash: the folder with that backslash, and the rest.
struct PanePath {
    std::string folder;
    std::string name;
};
// noBackslashGivesName: the local pane keeps the whole path as the name part when it has
// no backslash; the remote pane takes an empty name then.
PanePath SplitPanePath(const std::string& path, bool noBackslashGivesName);

// Every "//" replaced by "/", in one pass from left to right.
std::string collapseSlashes(const std::string& text);
// The folder with startFolder and "/" in front, and "//" collapsed once, unless it already
// starts with startFolder.
std::string anchorToStartFolder(const std::string& folder, const std::string& startFolder);
// remoteBase & "/" & rdirText when remoteBase is set, else rdirText.
std::string joinRemoteBase(const std::string& remoteBase, const std::string& rdirText);
// The folder the remote pane lists: joined, trimmed, slashes collapsed twice, anchored to
// the start folder and without one trailing "/".
std::string RemoteListingFolder(const std::string& remoteBase, const std::string& rdirText,
                                const std::string& startFolder);
// The folder the transfers set again after a reconnection: joined, anchored, trimmed.
std::string TransferFolder(const std::string& remoteBase, const std::string& rdirText,
                           const std::string& startFolder);
// "//" and the folder with every "///" made "//": the text of the pane's server label.
std::string ServerLabelText(const std::string& rdirText);
// The text of the status label for the file in work: folder, a "/" when it has none at
// its end, and the name.
std::string RemoteWorkText(const std::string& rdirText, const std::string& name);

// Rounds to the nearest whole number, ties to even, as the panes' page count does.
long roundHalfEven(double value);
// Two decimals, ties to even.
double roundHalfEven2(double value);

}  // namespace filemanager
