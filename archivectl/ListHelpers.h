#pragma once
// List, name and month helpers shared by the forms and procedures of the archive control
// library. They keep no state; ValidName writes moduleState().validationError.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace archivectl {

// What SelectComboItem needs of a list control; the forms' combo boxes implement it.
class ListControl {
public:
    virtual ~ListControl() = default;
    virtual int listIndex() const = 0;
    // Throws platform::RuntimeError (380, "Invalid property value") for an index outside
    // -1 .. listCount() - 1, as a list control refuses it.
    virtual void setListIndex(int index) = 0;
    virtual int listCount() const = 0;
    virtual std::string list(int index) const = 0;
};

// A list control's data without a window: its entries and its selection.
struct ComboList : ListControl {
    std::vector<std::string> entries;
    int selected = -1;

    ComboList() = default;
    explicit ComboList(std::vector<std::string> items) : entries(std::move(items)) {}
    int listIndex() const override { return selected; }
    void setListIndex(int index) override;
    int listCount() const override { return static_cast<int>(entries.size()); }
    std::string list(int index) const override;
};

// Position of the first entry equal to text (case-sensitive), -1 when none or on any error.
// The list's selection is left where the scan stopped; callers assign the result back.
std::int16_t SelectComboItem(ListControl& list, const std::string& text);
// 1-based position of the first value equal to text; 1 when none is.
std::int16_t ArrayPosition(std::span<const std::string> values, const std::string& text);
// 0-based index of the first value equal to text; 0 when none is.
std::int16_t ArrayIndex(std::span<const std::string> values, const std::string& text);

// Allowed characters of a name when the caller gives none.
inline constexpr const char* kDefaultNameCharacters = "abcdefghijklmnopqrstuvwxyz_0123456789";
inline constexpr std::size_t kMaxNameLength = 64;
// The lower-cased name has at most 64 characters, all in allowed (default set when empty).
// A character outside the set also sets moduleState().validationError.
bool ValidName(std::string name, const std::string& allowed = "");

// "January" to "November" for 1 to 11; "December" for every other number.
std::string MonthName(std::int16_t month);
// The twelve English month names, January first.
const std::vector<std::string>& englishMonthNames();

// The sort key of a month folder name: its last four characters and the two-digit 0-based
// index of its month part (all but the last five characters; 0 for a part that is no month).
// Throws platform::RuntimeError 5 for a name of fewer than five characters.
std::string MonthFolderKey(const std::string& name);
// Puts month folder names into chronological order, in place, each name keeping its text;
// names with equal keys keep their order. A name whose year part is not a positive number
// leaves the whole list unchanged; a name of fewer than five characters throws
// platform::RuntimeError 5 with the list unchanged.
void SortMonthFolders(std::vector<std::string>& names);

}  // namespace archivectl
