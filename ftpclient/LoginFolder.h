#pragma once
// Remote paths against the folder a login lands in. Folders are compared by whole names, so
// "/home/t" lies above "/home/t/www" but not above "/home/t1/www". Both control libraries
// place their folders with these, so the pages' folders and the controls' folders agree.
#include <string>

namespace ftpclient {

// folder is path itself or one of its ancestors; "/" and "" lie above every absolute path.
bool IsFolderPrefix(const std::string& folder, const std::string& path);

// path on the server: a relative path lies below the login folder; an absolute one stays as it
// is when the login folder is a folder prefix of it, else the login folder goes in front.
// Every "//" becomes "/".
std::string PathUnderLogin(const std::string& loginFolder, const std::string& path);

// The part of an absolute path below the login folder, with its leading "/" ("/www/VL" for
// "/home/t/www/VL" under "/home/t"; "www/VL" under "/"); "" for the login folder itself. A
// path not below the login folder comes back unchanged.
std::string PathBelowLogin(const std::string& loginFolder, const std::string& path);

}  // namespace ftpclient
