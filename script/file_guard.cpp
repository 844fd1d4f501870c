// The roots the scripts' file built-ins may reach, checked on the resolved
// path (links followed) so that neither ".." nor a link leads out of them;
// each root is recognised by its device and inode, not by the text of its
// path.
#include "script/file_guard.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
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

// A folder's device and inode; none when it is not there.
struct FolderId {
  dev_t dev;
  ino_t ino;
};
std::optional<FolderId> IdOf(const fs::path& folder) {
  struct stat st;
  if (folder.empty() || ::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return std::nullopt;
  return FolderId{st.st_dev, st.st_ino};
}
bool IsThatFolder(const fs::path& folder, const std::optional<FolderId>& id) {
  struct stat st;
  return id && ::stat(folder.c_str(), &st) == 0 && st.st_dev == id->dev && st.st_ino == id->ino;
}

// The folder of the resolved `p` (p's own folder or one above it) that is
// the folder `rootText` (the same device and inode): the root itself is
// not inside it. `rel` gets p below it.
bool Inside(const fs::path& p, const std::string& rootText, fs::path* rel) {
  const std::optional<FolderId> root = rootText.empty() ? std::nullopt : IdOf(rootText);
  if (!root) return false;
  for (fs::path at = p.parent_path(); !at.empty(); at = at.parent_path()) {
    if (IsThatFolder(at, root)) {
      if (rel) *rel = p.lexically_relative(at);
      return true;
    }
    if (!at.has_relative_path()) break;
  }
  return false;
}

// A company folder: one that holds a "company" header.
bool IsCompanyFolder(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / "company", ec);
}

// Whether `p` lies in a company folder other than the open one, looking at
// each folder from p's own up to (not including) the folder `top`.
bool InOtherCompany(const fs::path& p, const std::string& topText, const std::string& ownText) {
  const std::optional<FolderId> top = IdOf(topText), own = ownText.empty() ? std::nullopt : IdOf(ownText);
  for (fs::path d = p.parent_path(); !d.empty() && d.has_relative_path(); d = d.parent_path()) {
    if (IsThatFolder(d, top) || IsThatFolder(d, own)) return false;
    if (IsCompanyFolder(d)) return true;
  }
  return false;
}

}  // namespace

bool FileGuard::IsBareName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
         name.find('\0') == std::string::npos;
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
  if (Inside(p, g.CompanyPath(), nullptr)) return true;
  if (chosen_.count(p.string())) return true;
  // <data root>/<company>/autoimp/...
  fs::path rel;
  const bool inData = Inside(p, g.DataPath(), &rel);
  if (inData) {
    auto it = rel.begin();
    if (std::distance(rel.begin(), rel.end()) >= 3 && plat::EqualNoCase((++it)->string(), "autoimp")) return true;
  }
  // The program folder is readable, except the company folders in it (the
  // default data root lies there): another company's files, its header with
  // the users' password hashes above all, are never read.
  if (use != kRead || !Inside(p, g.ProgramPath(), nullptr)) return false;
  if (inData && std::distance(rel.begin(), rel.end()) >= 2) return false;
  return !InOtherCompany(p, g.ProgramPath(), g.CompanyPath());
}

}  // namespace script
