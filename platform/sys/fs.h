// Paths, folders and whole-file operations on POSIX.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sys/error.h"

namespace plat {

// Joins path parts with '/'; the system's "%s\\%s" joins become this.
std::string JoinPath(const std::string& a, const std::string& b);
std::string JoinPath(const std::string& a, const std::string& b, const std::string& c);

bool FileExists(const std::string& path);  // any kind of entry
bool IsFolder(const std::string& path);
// A folder itself, not a link to one (shared folders never lead elsewhere).
bool IsRealFolder(const std::string& path);
// An entry that is there but is not a plain file: a link (never followed),
// a folder, a pipe, a device.
bool IsNonPlainFile(const std::string& path);
// Creates the folder and any missing parents; true when it exists afterwards.
bool MakePath(const std::string& path, SysError* err = nullptr);
// Removes a folder and everything below it; true when it is gone.
bool RemoveTree(const std::string& path, SysError* err = nullptr);
// Plain delete (no share check); true when deleted or missing.
bool RemoveFile(const std::string& path, SysError* err = nullptr);
bool RenameFile(const std::string& from, const std::string& to, SysError* err = nullptr);
// Creates an empty file only when no entry of that name exists (one step, so
// of two processes at most one succeeds); false when it exists or fails.
bool CreateNewFile(const std::string& path);
// Swaps two existing entries (folders or files) in one atomic step, so that
// both names name something complete at every moment. False (errno EINVAL)
// where the file system cannot swap.
bool ExchangePaths(const std::string& a, const std::string& b, SysError* err = nullptr);
// Copies a whole file, replacing the destination; optionally syncs it.
bool CopyWholeFile(const std::string& from, const std::string& to, bool sync, SysError* err = nullptr);
// Makes a folder's entries (created, renamed or deleted files) durable.
bool SyncFolder(const std::string& path);
// Makes what was written through `fd` durable: fsync, or fdatasync with
// `dataOnly`. Every sync of the program goes through here.
bool SyncDescriptor(int fd, bool dataOnly = false);
// Whether SyncDescriptor reaches the disk (the default). For tests that prove
// nothing about a power loss: off, each sync succeeds at once. Writes still
// reach the page cache, so other processes, and the next open after a killed
// process, see every byte as before.
void SetDiskSyncs(bool on);
// How many syncs SyncDescriptor has made in this process (the benchmarks
// count a durable change's syncs with it).
uint64_t DiskSyncCount();
int64_t FileSize(const std::string& path);  // -1 when missing
// Replaces a whole file so that readers and a crash see the old contents or
// the new, never a part: a temporary of its own beside it is written and
// synced, renamed over the file, and the folder synced. Two writers at once
// each put a whole file in place; the last one stays. False (the file as it
// was) when any step fails.
bool ReplaceFileContents(const std::string& path, const void* data, size_t size, SysError* err = nullptr);
// The same for the entry `name` of the folder open on `folder` (AT_FDCWD:
// `name` is a path), with no question to the write gate: the caller judged
// the folder. `path` names the file in errors and to the change observer.
bool ReplaceContentsIn(int folder, const std::string& name, const std::string& path, const void* data, size_t size,
                       SysError* err = nullptr);

// Names (not paths) in `folder` that match a wildcard pattern ('*' and '?'),
// compared without case, sorted by name without case. Only regular files
// unless `folders` is set, then only folders.
std::vector<std::string> ListFolder(const std::string& folder, const std::string& pattern,
                                    bool folders = false);
// Wildcard match without case ('*' any run, '?' one character).
bool WildcardMatch(const std::string& pattern, const std::string& name);

// The bytes of every file below `folder`, its sub-folders included.
int64_t TreeBytes(const std::string& folder);
// The folder part of `path` ("." for a bare name, "/" for a name at the root).
std::string ParentFolder(const std::string& path);
// The last name of `path`.
std::string BaseName(const std::string& path);

// Free bytes for an unprivileged user on the file system holding `path`; -1 on error.
int64_t FreeSpace(const std::string& path);
// Why this program may not write `path` (a file, or a folder: made and
// removed in): EROFS on read-only media, EACCES or EPERM where permissions
// refuse it; 0 when it may, or when the path is not there.
int WriteDenied(const std::string& path);
// True when `path` lies on a network file system (NFS, SMB/CIFS, ...).
bool IsNetworkPath(const std::string& path);
// The host name, at most `maxLen` characters.
std::string ComputerName(size_t maxLen = 31);
// The folder of the running executable (the program folder).
std::string ProgramFolder();

}  // namespace plat
