// The roots the scripts' file built-ins may reach, checked on the resolved
// path (links followed) so that neither ".." nor a link leads out of them.
#include "script/file_guard.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/global.h"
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

}  // namespace

bool FileGuard::IsBareName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
         name.find('\0') == std::string::npos;
}

bool FileGuard::IsCompanyFile(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return true;
  if (plat::EqualNoCase(name.substr(0, 9), "compopen.")) return true;
  static const char* const kOwn[] = {"$$$", "$$_", "$tr", "bk", "cmp", "ctr", "err", "cnf", "ksb", "log", "pending"};
  const std::string ext = name.substr(dot + 1);
  for (const char* e : kOwn)
    if (plat::EqualNoCase(ext, e)) return true;
  return false;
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
  if (inCompany && use == kWrite && std::distance(rel.begin(), rel.end()) == 1 && IsCompanyFile(rel.string()))
    return false;
  if (inCompany) return true;
  const bool inData = Inside(p, g.DataPath(), &rel);
  // Nor those of the data root's other companies.
  if (inData && use == kWrite && std::distance(rel.begin(), rel.end()) == 2 && IsCompanyFile(rel.filename().string()))
    return false;
  if (chosen_.count(p.string())) return true;
  // <data root>/<company>/autoimp/...
  if (inData) {
    auto it = rel.begin();
    if (std::distance(rel.begin(), rel.end()) >= 3 && plat::EqualNoCase((++it)->string(), "autoimp")) return true;
  }
  return use == kRead && Inside(p, g.ProgramPath(), nullptr);
}

}  // namespace script
