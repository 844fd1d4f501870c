// A fresh folder per test, removed with everything in it at the end.
#pragma once

#include <string>

namespace testing_support {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // path() joined with a relative name.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Writes or reads a whole file as bytes (for fixtures).
void WriteFileBytes(const std::string& path, const std::string& bytes);
std::string ReadFileBytes(const std::string& path);

// Replaces `to` with a copy of the folder `from`: files with their bytes and
// modes, links as links (in-process: a copy per case of a table was two
// programs started each time).
bool CopyTree(const std::string& from, const std::string& to);
// Each entry under `folder`, sorted, on a line: its path, kind (f file, d
// folder, l link, p pipe, ? other), size, mode, link target and, for a file
// not named in `sizeOnly`, a checksum of its bytes. Pipes are not opened.
std::string FolderListing(const std::string& folder, const std::string& sizeOnly = "");

// Where a test puts the pictures it draws for a person to look at: a folder
// `name` under $KORVO_TEST_PICTURES when that is set (kept), else under the
// test program's own temporary folder (removed with it).
std::string PictureFolder(const std::string& name);

// Puts the built browse script into a test's program folder, as an installed
// program folder holds it (every company open of the program loads it).
bool InstallBrowseScript(const std::string& programFolder);
// Puts a built program (korvo, tamsel) into a test's program folder, as an
// installation holds it: a hard link where the file system allows, else a
// copy. False when neither could be made.
bool InstallProgram(const std::string& name, const std::string& programFolder);

// The program folder of this build: the built programs, compiled scripts and
// resources.
const char* BuiltProgramFolder();
// Whether the process runs under the address sanitizer (test code itself is
// compiled without it; the code under test and the program are).
bool UnderAddressSanitizer();

}  // namespace testing_support
