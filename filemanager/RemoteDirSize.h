#pragma once
// The space a remote folder takes: the sizes of all its files and of all files below it.
#include <string>

namespace filemanager {

// Total bytes below the absolute remote folder path; -1 when the folder cannot be entered,
// which also resets the subject's stored login (after "Bad directory passed."). A subfolder
// that cannot be entered counts as 0 (after the same message and reset). The walk leaves the
// session in the last folder it entered.
double RemoteDirSize(const std::string& path);

}  // namespace filemanager
