#pragma once
// The open-with entries of the local views: where the outside programs are (computed when a
// local view loads) and the start of one of them on a local file. A program is started from
// an argument vector whose second element is the file's path, so no name can change what runs.
#include <string>
#include <vector>

namespace filemanager {

enum class OpenWithProgram { Browser, Notepad, WordPad, Word };

// The selected file of a view: its folder text (with its trailing backslash) and the name as
// the view shows it (untrimmed).
struct OpenWithFile {
    std::string folder;
    std::string name;
};

// programFilesFolder from the process environment, wordpadFolder and wordFolder from the
// registry (each with a trailing backslash, empty when the program is not registered).
void ComputeProgramLocations();

// The argument vector that starts the program on the file; empty when the program is not
// known (or, for Word, no file is selected).
std::vector<std::string> OpenWithArguments(OpenWithProgram program, const OpenWithFile& file);

// Starts the program on the file without waiting; shows "Sorry, could not find ..." when the
// program is not registered or cannot be started. Nothing happens without a selected file.
void OpenWith(OpenWithProgram program, const OpenWithFile& file);

}  // namespace filemanager
