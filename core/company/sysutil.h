// Starting programs, folders and free disk space.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace core {

// Starts a program from an argument vector (never through a shell) in the
// working folder (empty = ours); with `wait`, waits until it ends. 1 when
// it started. `showMode` is the window show request, kept for callers; the
// desktop decides how new windows appear.
int RunProgram(const std::vector<std::string>& argv, const std::string& workDir, int showMode, int wait);
// Creates the folder and its missing parents; errors are ignored. 1.
int MakePath(const std::string& path);
// 1 when the path is a folder or could be created.
int EnsureDir(const std::string& path);
// Free bytes on the file system holding `path`. Away from the server
// computer it answers 10 MB without looking, and 10 MB when the system
// cannot tell.
int64_t DiskFreeSpace(const std::string& path);
constexpr int64_t kAssumedFreeSpace = 10485760;

}  // namespace core
