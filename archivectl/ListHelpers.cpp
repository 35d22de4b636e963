/*
 * Finds entries in lists, checks names and puts month folders in order. Text is cut into whole
 * UTF-8 characters first, so that lengths and the fixed-width year part are counted in characters
 * and not in bytes. SortMonthFolders builds a key for each name through MonthFolderKey, which
 * looks the month up with ArrayIndex, and then orders the names by key.
 */
#include "ListHelpers.h"
#include "ModuleState.h"
#include "RuntimeError.h"
#include "Strings.h"

#include <algorithm>
#include <numeric>

namespace archivectl {

namespace {

// The text split into its UTF-8 characters.
std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        // Bytes of the form 10xxxxxx continue the character before them, so a two-byte "é" becomes
        // one entry. Each round takes at least one byte, so malformed text cannot stall the loop.
        std::size_t n = 1;
        while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

std::string joined(const std::vector<std::string>& parts, std::size_t first, std::size_t count) {
    std::string out;
    for (std::size_t i = first; i < first + count && i < parts.size(); ++i) out += parts[i];
    return out;
}

platform::RuntimeError invalidProcedureCall() { return {5, "Invalid procedure call or argument"}; }

}  // namespace

void ComboList::setListIndex(int index) {
    // -1 is accepted and means that no entry is selected.
    if (index < -1 || index >= listCount()) throw platform::RuntimeError(380, "Invalid property value");
    selected = index;
}

std::string ComboList::list(int index) const {
    if (index < 0 || index >= listCount()) return {};
    return entries[static_cast<std::size_t>(index)];
}

std::int16_t SelectComboItem(ListControl& list, const std::string& text) {
    try {
        list.setListIndex(-1);
        // The loop normally ends by exception: with two entries the indexes 0 and 1 are tried, 2
        // is refused, and the handler leads to the -1 below.
        while (list.listIndex() <= list.listCount()) {
            if (list.list(list.listIndex()) == text) return static_cast<std::int16_t>(list.listIndex());
            list.setListIndex(list.listIndex() + 1);  // refused past the last entry
        }
    } catch (...) {
    }
    return -1;
}

std::int16_t ArrayPosition(std::span<const std::string> values, const std::string& text) {
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] == text) return static_cast<std::int16_t>(i + 1);
    return 1;
}

std::int16_t ArrayIndex(std::span<const std::string> values, const std::string& text) {
    for (std::size_t i = 0; i < values.size(); ++i)
        if (values[i] == text) return static_cast<std::int16_t>(i);
    return 0;
}

bool ValidName(std::string name, const std::string& allowed) {
    // Cleared first, so that a name refused for its length leaves the flag false and callers can
    // tell the two reasons apart.
    moduleState().validationError = false;
    const std::string lowered = platform::lowerCase(name);
    const std::string& set = allowed.empty() ? std::string(kDefaultNameCharacters) : allowed;
    const auto parts = characters(lowered);
    if (parts.size() > kMaxNameLength) return false;
    for (const auto& character : parts) {
        // Looks for the whole character, so one of several bytes is not accepted on a partial
        // match. An empty name passes.
        if (set.find(character) == std::string::npos) {
            moduleState().validationError = true;
            return false;
        }
    }
    return true;
}

const std::vector<std::string>& englishMonthNames() {
    static const std::vector<std::string> names = {"January", "February", "March",     "April",   "May",      "June",
                                                   "July",    "August",   "September", "October", "November", "December"};
    return names;
}

std::string MonthName(std::int16_t month) {
    if (month >= 1 && month <= 11) return englishMonthNames()[static_cast<std::size_t>(month - 1)];
    return "December";
}

std::string MonthFolderKey(const std::string& name) {
    const auto parts = characters(name);
    if (parts.size() < 5) throw invalidProcedureCall();
    // "October_2006" splits into "October" and "2006", the separator being dropped. October has
    // index 9, so the key is "200609", and November's is "200610"; the padding keeps text order
    // equal to month order.
    const std::string monthPart = joined(parts, 0, parts.size() - 5);
    const std::string yearPart = joined(parts, parts.size() - 4, 4);
    const int index = ArrayIndex(englishMonthNames(), monthPart);
    return yearPart + (index < 10 ? "0" : "") + std::to_string(index);
}

void SortMonthFolders(std::vector<std::string>& names) {
    std::vector<std::string> keys;
    keys.reserve(names.size());
    for (const auto& name : names) {
        const auto parts = characters(name);
        if (parts.size() < 5) throw invalidProcedureCall();
        // "notes" ends in "otes", which has no numeric value, so the list is left as it is.
        if (platform::val(joined(parts, parts.size() - 4, 4)) <= 0) return;  // not a month folder list
        keys.push_back(MonthFolderKey(name));
    }
    // Positions are sorted instead of names, so that each key stays matched to its name.
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), 0);
    // Keys compare by character code; equal keys keep their order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    std::vector<std::string> sorted;
    sorted.reserve(names.size());
    for (std::size_t i : order) sorted.push_back(names[i]);
    // The caller's list changes only here, after every step that can return early or throw.
    names = std::move(sorted);
}

}  // namespace archivectl
