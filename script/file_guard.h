// Where the scripts' file built-ins may act. Writes, deletes and new folders
// only inside the open company's folder, the "autoimp" folders of the data
// root's companies, or a path the user chose with SelectFile; reads also in
// the program folder, except the company folders in it other than the open
// one. ".." and links that lead out of those roots are refused. A root is
// found by what it is (device and inode), so a second mount of it or a link
// to it is the same root. What a write may not reach in any root (a
// company's own files, a folder closed to writing) is judged where every
// file a person names is (platform/sys/named_file.h, MayWriteFile).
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

  // A name without folder parts, "." or "..".
  static bool IsBareName(const std::string& name);

 private:
  std::set<std::string> chosen_;
};

}  // namespace script
