// The write gate: one folder closed to writing. While it is closed, every
// change this layer makes to a file in it or below it - an open that creates
// or truncates, a write, a cut, a rename to or from it, a removal, a new
// folder - is refused, unless its owner's list allows the file by its name.
// This layer knows no company: the owner (core/company) closes its folder,
// names the list and opens the folder again.
//
// Which folder a path lies in is decided by the folders' identity (device
// and inode) from the path's parent upwards, so "..", doubled slashes,
// relative paths and links to the folder are all the folder.
//
// A refusal fails like any failed open or write (SysError code
// kClosedToWriting, errno EACCES for a write of an open handle) and is told
// to the refusal observer, so that a test names every write that reached
// this layer unguarded.
#pragma once

#include <functional>
#include <string>

#include "platform/sys/error.h"

namespace plat {

// Whether the owner still allows a file of the closed folder: `name` is its
// path below the folder with '/' between names ("sync", "autoimp/a.imp");
// "" is the folder itself.
using WriteAllowed = std::function<bool(const std::string& name)>;

// Closes `folder` to writing but for what `allowed` names, in place of any
// folder closed before; a folder that cannot be found closes nothing.
void CloseToWriting(const std::string& folder, WriteAllowed allowed);
// No folder is closed any longer.
void OpenToWriting();
// Whether a folder is closed now (cheap: the fast path of every write).
bool AnyClosedToWriting();

// Whether a change of `path` would be refused now. Only asks: a door that
// refuses first with its own words asks this.
bool IsClosedToWriting(const std::string& path);
// Whether `path` lies in the closed folder (or is it), whatever its list
// allows: the list is for the program's own writes, and a file a person
// names is never one of them (named_file.h). Only asks; no pass lets it by.
bool InClosedFolder(const std::string& path);
// The gate at the place that changes `path` (`op` names the change, as the
// error message does): true when refused, which is told to the observer and
// set in `err` (code kClosedToWriting).
bool RefuseChange(const std::string& path, const char* op, SysError* err = nullptr);

// Hears every refusal of RefuseChange (the path and the change); null =
// none. Returns the previous one.
using RefusalObserver = std::function<void(const std::string& path, const char* op)>;
RefusalObserver SetRefusalObserver(RefusalObserver observer);

// While one is held the gate lets every change through: the end of a commit
// an open finds cut short (the commit journal written again, a record
// file's committed rewrite finished). Scoped; nests.
class WriteGatePass {
 public:
  WriteGatePass();
  ~WriteGatePass();
  WriteGatePass(const WriteGatePass&) = delete;
  WriteGatePass& operator=(const WriteGatePass&) = delete;
};

}  // namespace plat
