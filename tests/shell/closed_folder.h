// What a company closed to writing (a read-only open, a user with Read Only
// Access) must leave as it was in its folder: every file, subfolders
// included (by their path in the folder), but those it may still write:
//  - the locking protocol: "sync", "access", "commits", "qlock", "exUser"
//    and the commit journal, which every open takes and marks;
//  - the usage audit ("audInfo"), which records every period of work;
//  - the person's own settings, the files named after the user ("U" and
//    the user's number: browser settings, watches).
#pragma once

#include <sys/stat.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "platform/sys/fs.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

// What `content` says of every file of `folder` a closed company must
// keep, by its path in the folder; and its subfolders ("name/").
template <class Content>
std::map<std::string, std::string> KeptEntries(const std::string& folder, Content content) {
  static const std::regex kMayWrite("sync|commits|access|qlock|exUser|journal.*|audInfo|U[0-9][0-9].*");
  std::map<std::string, std::string> out;
  std::vector<std::string> folders{""};
  for (size_t at = 0; at < folders.size() && at < 100; ++at) {
    const std::string rel = folders[at];
    const std::string dir = rel.empty() ? folder : plat::JoinPath(folder, rel);
    // A folder is an entry of its own, so that an empty one made counts.
    for (const std::string& name : plat::ListFolder(dir, "*", true)) {
      folders.push_back(rel.empty() ? name : rel + "/" + name);
      out[folders.back() + "/"];
    }
    for (const std::string& name : plat::ListFolder(dir, "*"))
      if (!std::regex_match(name, kMayWrite)) out[rel.empty() ? name : rel + "/" + name] = content(plat::JoinPath(dir, name));
  }
  return out;
}

// The bytes of each file a closed company must keep.
inline std::map<std::string, std::string> KeptFiles(const std::string& folder) {
  return KeptEntries(folder, [](const std::string& path) { return ReadFileBytes(path); });
}

// A stamp of each such file, quick to take between steps: its size, its
// time of last change to the nanosecond and its file number, which any
// write, emptying or replacement changes (even one that puts the same
// bytes back).
inline std::map<std::string, std::string> KeptStamps(const std::string& folder) {
  return KeptEntries(folder, [](const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::string("?");
    return std::to_string(st.st_size) + "/" + std::to_string(st.st_mtim.tv_sec) + "." +
           std::to_string(st.st_mtim.tv_nsec) + "/" + std::to_string(st.st_ino);
  });
}

// Each file made, changed or removed from `before` to `after`, in words
// ("accounts changed"); empty when the folder kept them all.
inline std::vector<std::string> FolderChanges(const std::map<std::string, std::string>& before,
                                              const std::map<std::string, std::string>& after) {
  std::vector<std::string> changes;
  for (const auto& [name, bytes] : after) {
    const auto was = before.find(name);
    if (was == before.end()) changes.push_back(name + " was made");
    else if (was->second != bytes) changes.push_back(name + " changed");
  }
  for (const auto& [name, bytes] : before)
    if (!after.count(name)) changes.push_back(name + " was removed");
  return changes;
}

}  // namespace testing_support
