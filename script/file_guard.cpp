// The roots the scripts' file built-ins may reach, checked on the resolved
// path (links followed) so that neither ".." nor a link leads out of them.
#include "script/file_guard.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/company/global.h"
#include "platform/sys/text.h"

namespace script {
namespace fs = std::filesystem;

namespace {

std::string Slashes(std::string p) {
  std::replace(p.begin(), p.end(), '\\', '/');
  return p;
}

// The path with every existing part's links resolved; empty when it cannot be.
fs::path Resolve(const std::string& p) {
  std::error_code ec;
  fs::path r = fs::weakly_canonical(fs::path(p), ec);
  return ec ? fs::path() : r;
}

// A link on the path whose target does not exist: the path resolves to the
// link itself, yet a write through it creates the target wherever it points.
bool HasDanglingLink(const std::string& p) {
  std::error_code ec;
  fs::path prefix;
  for (const fs::path& part : fs::path(p)) {
    prefix /= part;
    if (fs::is_symlink(fs::symlink_status(prefix, ec)) && !fs::exists(prefix, ec)) return true;
  }
  return false;
}

bool HasDotDot(const std::string& p) {
  for (const fs::path& part : fs::path(p))
    if (part == "..") return true;
  return false;
}

// `p` relative to `root` when it lies inside it (root itself excluded).
bool Inside(const fs::path& p, const std::string& rootText, fs::path* rel) {
  if (rootText.empty()) return false;
  const fs::path root = Resolve(rootText);
  if (root.empty()) return false;
  fs::path r = p.lexically_relative(root);
  if (r.empty() || r == "." || *r.begin() == "..") return false;
  if (rel) *rel = r;
  return true;
}

// A company folder: one that holds a "company" header.
bool IsCompanyFolder(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / "company", ec);
}

// Whether `p` lies in a company folder other than the open one, looking at
// each folder from p's own up to (not including) `top`.
bool InOtherCompany(const fs::path& p, const fs::path& top, const std::string& ownText) {
  const fs::path own = Resolve(ownText);
  for (fs::path d = p.parent_path(); !d.empty() && d != top && d != d.root_path(); d = d.parent_path()) {
    if (d.lexically_relative(top).empty() || *d.lexically_relative(top).begin() == "..") return false;
    if (!own.empty() && d == own) return false;
    if (IsCompanyFolder(d)) return true;
  }
  return false;
}

// Names the company gives its data files, some made only when first needed:
// a script may not take them even before they exist.
bool IsCompanyDataName(const std::string& name) {
  static const char* const kNames[] = {
      "access",  "accounts", "accver",  "addInfo", "audInfo", "barcode",  "batch",   "batchOs",  "cccnt",
      "company", "conscomp", "cpvou",   "ctrcnf",  "cusdata", "cusdef",   "cushist", "cuscnt",   "cusvou",
      "exUser",  "expacc",   "expgrp",  "groups",  "ltrlist", "osDoclst", "osblist", "pkggrp",   "postBld",
      "postInfo", "prNames", "prlist",  "qlock",   "remark",  "remind",   "rptopt",  "statnopt", "stdrem",
      "sync",    "vnum",     "vnumsch", "voulist"};
  for (const char* n : kNames)
    if (plat::EqualNoCase(name, n)) return true;
  // Posting files "t%04d" and account matrices "amat%04d".
  for (const std::string prefix : {"t", "amat"}) {
    if (name.size() != prefix.size() + 4 || !plat::EqualNoCase(name.substr(0, prefix.size()), prefix)) continue;
    if (std::all_of(name.begin() + long(prefix.size()), name.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return true;
  }
  return false;
}

// A name a script may not write or delete, nor make a folder under, in a
// company folder `dir`: a company file by name, or any file already there
// whose name has no extension (the company's record files and lists).
bool Protected(const fs::path& dir, const std::string& name) {
  if (FileGuard::IsCompanyFile(name)) return true;
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot != 0) return false;
  std::error_code ec;
  const fs::file_status st = fs::symlink_status(dir / name, ec);
  return fs::exists(st) && !fs::is_directory(st);
}

}  // namespace

bool FileGuard::IsBareName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

bool FileGuard::IsCompanyFile(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == 0) return true;
  if (dot == std::string::npos) return IsCompanyDataName(name);
  if (plat::EqualNoCase(name.substr(0, 9), "compopen.")) return true;
  static const char* const kOwn[] = {"$$$", "$$_", "$tr", "bk", "cmp", "ctr", "err", "cnf", "ksb", "log", "pending"};
  const std::string ext = name.substr(dot + 1);
  for (const char* e : kOwn)
    if (plat::EqualNoCase(ext, e)) return true;
  return false;
}

bool FileGuard::InCompanyFolder(const std::string& path) {
  const std::string company = core::Global().CompanyPath();
  if (company.empty()) return false;
  const fs::path p = Resolve(Slashes(path)), root = Resolve(company);
  if (p.empty() || root.empty()) return false;
  if (p == root || Inside(p, company, nullptr)) return true;
  // A removal or rename takes a link itself, not its target: the name is
  // judged where it lies, in its (resolved) folder.
  const fs::path raw(Slashes(path));
  if (raw.filename().empty()) return false;
  const fs::path folder = Resolve(raw.parent_path().string());
  return !folder.empty() && Inside(folder / raw.filename(), company, nullptr);
}

void FileGuard::Chosen(const std::string& path) {
  const fs::path r = Resolve(Slashes(path));
  if (!r.empty()) chosen_.insert(r.string());
}

bool FileGuard::Allowed(const std::string& pathIn, Use use) const {
  const std::string path = Slashes(pathIn);
  if (path.empty() || path.find('\0') != std::string::npos || HasDotDot(path)) return false;
  if (!fs::path(path).is_absolute() || HasDanglingLink(path)) return false;
  const fs::path p = Resolve(path);
  if (p.empty()) return false;
  const core::CGlobal& g = core::Global();
  fs::path rel;
  const bool inCompany = Inside(p, g.CompanyPath(), &rel);
  // The company's own files stay out of reach of writes, even when chosen.
  if (inCompany && use == kWrite && std::distance(rel.begin(), rel.end()) == 1 &&
      Protected(p.parent_path(), rel.string()))
    return false;
  if (inCompany) return true;
  const bool inData = Inside(p, g.DataPath(), &rel);
  // Nor those of the data root's other companies.
  if (inData && use == kWrite && std::distance(rel.begin(), rel.end()) == 2 &&
      Protected(p.parent_path(), rel.filename().string()))
    return false;
  if (chosen_.count(p.string())) return true;
  // <data root>/<company>/autoimp/...
  if (inData) {
    auto it = rel.begin();
    if (std::distance(rel.begin(), rel.end()) >= 3 && plat::EqualNoCase((++it)->string(), "autoimp")) return true;
  }
  // The program folder is readable, except the company folders in it (the
  // default data root lies there): another company's files, its header with
  // the users' password hashes above all, are never read.
  if (use != kRead || !Inside(p, g.ProgramPath(), nullptr)) return false;
  if (inData && std::distance(rel.begin(), rel.end()) >= 2) return false;
  return !InOtherCompany(p, Resolve(g.ProgramPath()), g.CompanyPath());
}

}  // namespace script
