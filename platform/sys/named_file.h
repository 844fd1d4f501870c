// Files a person or a script names: the file of an export, a script's own
// files. Such a file never changes a company's own files (its tables and
// header, the lock and journal files, the rebuild request), whatever path
// reaches them: a second mount of the folder, a link to the folder or to
// the file, a second (hard) link, "..". Nor anything in a folder closed to
// writing (write_gate.h): the closed folder's list is for the program's own
// writes only.
//
// This layer knows no company. Its owner (core/company) names the company
// folder in use and a judge of names; this layer finds every place a
// change of the path would reach, as the system resolves it (the entry
// named, each link's target in turn, and for a file with several names its
// name in the owner's folder, found by device and inode), and asks the
// judge for each folder on the way to each place, with the name below it.
// A folder is the owner's own by its device and inode, never by the text
// of a path.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "platform/sys/error.h"

namespace plat {

// Whether `name`, an entry of the folder `folder` (a path the system
// resolved: no link, no ".."), is a company's own file. `inUse` is true
// when the folder is the owner's folder in use (the same device and inode).
using OwnFileJudge = std::function<bool(const std::string& folder, bool inUse, const std::string& name)>;
// The owner's folder in use, asked at each judgement; empty when none.
using OwnersFolder = std::function<std::string()>;

// The owner's folder and judge, in place of any before; a null judge
// guards nothing.
void GuardOwnFiles(OwnersFolder folder, OwnFileJudge judge);

// Why a change of `path` that a person named is refused: 0 when it is not;
// kCompanyOwnFile when it would reach a company's own file; else
// kClosedToWriting when it would reach the folder closed to writing. Only
// asks: a door that says why in its own words asks this first.
int NamedChangeRefusal(const std::string& path);

// The file a write of `path` reaches once its links are followed, as the
// system names it; empty, with the refusal (or errno) in `err`, when the
// write is refused. The write then opens this name without following a
// link again.
std::string NamedWriteTarget(const std::string& path, SysError* err = nullptr);

// stdio's fopen for writing a file a person names (an export, a script's
// file): null when refused (errno EACCES, the refusal's code in `err`) or
// when the open fails (errno, and in `err`).
std::FILE* OpenNamedToWrite(const std::string& path, const char* mode, SysError* err = nullptr);
// Deletes a file a person names (a link named is deleted itself, its
// target stays): false when refused, missing or not deleted.
bool RemoveNamedFile(const std::string& path, SysError* err = nullptr);
// Makes a folder a person names, and the folders missing above it: true
// when it is there afterwards.
bool MakeNamedFolder(const std::string& path, SysError* err = nullptr);

}  // namespace plat
