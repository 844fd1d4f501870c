// A company's own files: what only this program writes in a company's
// folder. A file a person or a script names (an export's file, a script's
// files) never reaches one of them, in any company of any closure, however
// the path reaches the folder (platform/sys/named_file.h judges the path;
// the judge of names is here). The list closed companies keep
// (company_closed.cpp) is for the program's own writes, never for these.
#include <sys/stat.h>

#include <algorithm>
#include <cctype>

#include "core/company/company.h"
#include "core/company/comphdr.h"
#include "core/company/global.h"
#include "core/store/kept_books.h"
#include "platform/sys/fs.h"
#include "platform/sys/text.h"

namespace core {
namespace {

bool AllDigits(const std::string& s, size_t from, size_t n) {
  return s.size() == from + n &&
         std::all_of(s.begin() + long(from), s.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// `s` from `from` to `to` (from the end) is one digit or more.
bool DigitsBetween(const std::string& s, size_t from, size_t to) {
  return s.size() > from + to && AllDigits(s.substr(0, s.size() - to), from, s.size() - to - from);
}

bool HasPrefixNoCase(const std::string& s, const char* prefix) {
  const std::string p(prefix);
  return s.size() >= p.size() && plat::EqualNoCase(s.substr(0, p.size()), p);
}

// Names a company gives its files, some made only when first needed (so a
// file a person makes under one is never taken for the company's): the
// header, the locking protocol and the commit journal, the usage audit, the
// requests and logs of a rebuild and an import, the kept books, and the
// record files and lists of every table, whether or not its subsystem is
// part of this program.
bool IsFixedOwnName(const std::string& name) {
  static const char* const kNames[] = {
      "company",  "sync",     "access",   "commits",  "qlock",    "exUser",   "journal",  "audInfo",  "accver",
      "conscomp", "postInfo", "postBld",  "addInfo",  "barcode",  "batch",    "batchOs",  "cccnt",    "cpvou",
      "ctrcnf",   "cusdata",  "cusdef",   "cushist",  "cuscnt",   "cusvou",   "expacc",   "expgrp",   "groups",
      "accounts", "ltrlist",  "osDoclst", "osblist",  "pkggrp",   "prNames",  "prlist",   "remark",   "remind",
      "rptopt",   "statnopt", "stdrem",   "vnum",     "vnumsch",  "voulist",  "asplit",   "isplit",   "csplit",
      "osb",      "stat",     "regTot",   "prboes",   "hotkey",   "vprn",     "pkgitem",  "prodHdr",  "prodItem",
      "rebuild.log",
      CCompany::kRebuildMarker, CCompany::kImportMarker, KeptBooks::kFolder};
  for (const char* n : kNames)
    if (plat::EqualNoCase(name, n)) return true;
  // The open-company markers "compopen.%03d"; the posting files "t%04d"
  // and account matrices "amat%04d"; saved browsers "svbr%04d"; a
  // reconsolidation's work files of each member "expacc%d" and "expgrp%d";
  // the printing formats' logos "LOGO%d.BMP"; a user's own files
  // "U%02d..." (browser settings, watches).
  if (HasPrefixNoCase(name, "compopen.")) return true;
  for (const char* prefix : {"t", "amat", "svbr"})
    if (HasPrefixNoCase(name, prefix) && AllDigits(name, std::string(prefix).size(), 4)) return true;
  for (const char* prefix : {"expacc", "expgrp"})
    if (HasPrefixNoCase(name, prefix) && DigitsBetween(name, std::string(prefix).size(), 0)) return true;
  if (HasPrefixNoCase(name, "LOGO") && name.size() > 4 &&
      plat::EqualNoCase(name.substr(name.size() - 4), ".BMP") && DigitsBetween(name, 4, 4))
    return true;
  return name.size() > 3 && (name[0] == 'U' || name[0] == 'u') && std::isdigit(static_cast<unsigned char>(name[1])) &&
         std::isdigit(static_cast<unsigned char>(name[2])) && name.find('.') == std::string::npos;
}

// Extensions of the company's own: a table's counter and the files of its
// rewrite, the header's, the damaged files set aside, the scripts' compiled
// code and kept values, logs and requests, the backup archive a backup
// builds in the folder ("<stem>.bku").
bool HasOwnExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  static const char* const kOwn[] = {"$$$", "$$_", "$tr", "ctr", "bad", "cnf", "ksb", "log", "pending", "unfinished", "bku"};
  const std::string ext = name.substr(dot + 1);
  for (const char* e : kOwn)
    if (plat::EqualNoCase(ext, e)) return true;
  return false;
}

// A folder of the data root, which holds companies (the same device and
// inode as the data root above it).
bool InDataRoot(const std::string& folder) {
  const std::string root = Global().DataPath();
  if (root.empty()) return false;
  struct stat up, data;
  const std::string parent = plat::ParentFolder(folder);
  return ::stat(parent.c_str(), &up) == 0 && ::stat(root.c_str(), &data) == 0 && up.st_dev == data.st_dev &&
         up.st_ino == data.st_ino;
}

// A company's folder by what it holds: a whole header.
bool HoldsCompanyHeader(const std::string& folder) {
  struct stat st;
  const std::string header = plat::JoinPath(folder, "company");
  return ::stat(header.c_str(), &st) == 0 && S_ISREG(st.st_mode) && size_t(st.st_size) == CompHdr::kSize;
}

}  // namespace

bool CCompany::IsOwnFile(const std::string& folder, const std::string& name) const {
  if (name.empty()) return false;
  // Hidden names (a leading '.') are the company's scratch files.
  if (name[0] == '.' || IsFixedOwnName(name) || HasOwnExtension(name)) return true;
  // The files the tables name (their counters and rewrites by extension).
  for (const auto& files : tableFiles_)
    for (const std::string& f : files)
      if (plat::EqualNoCase(name, f)) return true;
  for (const auto& files : recordFiles_)
    for (const RecordFile& f : files)
      if (plat::EqualNoCase(name, f.name)) return true;
  // Any file already there without an extension: the record files and
  // lists of tables this list does not name.
  if (name.find('.') != std::string::npos) return false;
  struct stat st;
  const std::string path = plat::JoinPath(folder, name);
  return ::lstat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool CCompany::JudgeOwnFile(const std::string& folder, bool inUse, const std::string& name) {
  return (inUse || InDataRoot(folder) || HoldsCompanyHeader(folder)) && Company().IsOwnFile(folder, name);
}

}  // namespace core
