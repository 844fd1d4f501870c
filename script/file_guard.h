// Where the scripts' file built-ins may act. Writes, deletes and new folders
// only inside the open company's folder, the "autoimp" folders of the data
// root's companies, or a path the user chose with SelectFile; reads also in
// the program folder, except the company folders in it other than the open
// one. ".." and links that lead out of those roots are refused, and the
// company's own data and lock files are never written or deleted.
#pragma once

#include <set>
#include <string>

namespace script {

class FileGuard {
 public:
  enum Use { kRead, kWrite };
  // True when `path` may be used this way. The path may use '\' or '/'.
  bool Allowed(const std::string& path, Use use) const;
  // A path the user chose in the open-file dialog.
  void Chosen(const std::string& path);
  void Forget() { chosen_.clear(); }

  // Whether `path` is the open company's folder or lies inside it: with
  // links resolved, or as a name in its folder (a link planted there, which
  // a removal takes itself).
  static bool InCompanyFolder(const std::string& path);

  // A name without folder parts, "." or "..".
  static bool IsBareName(const std::string& name);
  // A file name of the company itself, which scripts never write: the names
  // of its record files and lists (no extension; those already in the folder
  // are protected too), the lock markers "compopen.*", the rewrite files
  // "*.$$$", "*.$$_" and "*.$tr", saved copies and logs.
  static bool IsCompanyFile(const std::string& name);

 private:
  std::set<std::string> chosen_;
};

}  // namespace script
