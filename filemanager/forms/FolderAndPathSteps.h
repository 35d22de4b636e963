#pragma once
// The steps of the Upload and Dn Del Rn buttons between the prologue's start and the login.
namespace filemanager {

class ButtonPrologue;

// FolderSplit, ParameterCheck, LastLocalFolder and LocalPathCheck, each through run(), so
// that a run-time error takes the entry's error route and the next step follows. False (the
// check has shown why) ends the click.
bool FolderAndPathSteps(ButtonPrologue& prologue);

}  // namespace filemanager
