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
// named, each link's target in turn), and asks the judge for each folder on
// the way to each place, with the name below it. A folder is the owner's
// own by its device and inode, never by the text of a path. A file with
// more than one name (hard links) is never written: another of its names
// may be a company's own file, which no path shows (removing one of its
// names changes no file).
//
// A write is judged twice: by the path before anything is asked, then by
// what was opened. The folder of the file is held open and every change is
// made in it; the file is opened there without following a link, cutting
// it or waiting on a pipe, and judged by what it is (a plain file whose
// only name is the one opened, in a folder whose kernel's name is judged)
// before a byte of it changes. Whatever is swapped on the path between the
// two never reaches a company's file.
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

// The same for a write of the file's contents: also refused when what is
// there is not a plain file (a folder, a pipe, a device: kNotPlainFile) or
// is a plain file with more than one name (kOtherNames).
int NamedWriteRefusal(const std::string& path);

// stdio's fopen for writing a file a person names (an export, a script's
// file): null when refused (errno EACCES, the refusal's code in `err`) or
// when the open fails (errno, and in `err`).
std::FILE* OpenNamedToWrite(const std::string& path, const char* mode, SysError* err = nullptr);
// ReplaceFileContents (fs.h) for a file a person names: the temporary made
// and renamed over the name in the folder judged.
bool ReplaceNamedFile(const std::string& path, const void* data, size_t size, SysError* err = nullptr);
// Deletes a file a person names (a link named is deleted itself, its
// target stays): false when refused, missing or not deleted.
bool RemoveNamedFile(const std::string& path, SysError* err = nullptr);
// Makes a folder a person names, and the folders missing above it: true
// when it is there afterwards.
bool MakeNamedFolder(const std::string& path, SysError* err = nullptr);

}  // namespace plat
