/*
 * File helpers for tests: a temporary folder that lives as long as its object, whole-file reading
 * and writing, tree copies, a text picture of a folder for comparing before and after, and ways to
 * put built programs into a test's folder. Failure is reported differently by each: writing
 * throws, reading yields an empty string, and copying and installing mostly return false.
 */
#include "tests/support/temp_dir.h"

#include <stdlib.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <stdexcept>

// Defined by the address sanitizer's runtime only (linked into every
// program of a sanitizer build).
extern "C" void __asan_init() __attribute__((weak));

namespace testing_support {

TempDir::TempDir() {
  const char* base = getenv("TMPDIR");
  // mkdtemp replaces the six X in place, so the string then holds the real folder name.
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/korvo-test-XXXXXX";
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  // The error code form keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

// A file that cannot be opened reads as empty, so callers cannot tell it from an empty one.
std::string ReadFileBytes(const std::string& path) {
  // In blocks: a character at a time (an input iterator) took most of the
  // time of the tests that compare whole files after every step.
  std::ifstream in(path, std::ios::binary);
  std::string bytes;
  // The last block is usually short: read then fails, but gcount still tells how much came. A file
  // of 70000 bytes gives 65536, then 4464, then 0, which ends the loop.
  char block[1 << 16];
  while (in.read(block, sizeof block) || in.gcount() > 0) bytes.append(block, size_t(in.gcount()));
  return bytes;
}

bool CopyTree(const std::string& from, const std::string& to) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The target is cleared first so that files missing from the source do not survive in it; a
  // target that does not exist is no error.
  fs::remove_all(to, ec);
  if (ec) return false;
  fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  return !ec;
}

std::string FolderListing(const std::string& folder, const std::string& sizeOnly) {
  namespace fs = std::filesystem;
  // A sorted set makes the result independent of the order in which the folder is walked, so two
  // listings can be compared as strings.
  std::set<std::string> lines;
  struct stat root {};
  if (lstat(folder.c_str(), &root) == 0) lines.insert(". " + std::to_string(root.st_mode & 07777));
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string path = it->path().string();
    // lstat describes a link itself, not what it points to.
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) continue;
    const char kind = S_ISREG(st.st_mode)    ? 'f'
                      : S_ISDIR(st.st_mode)  ? 'd'
                      : S_ISLNK(st.st_mode)  ? 'l'
                      : S_ISFIFO(st.st_mode) ? 'p'
                                             : '?';
    // Modes are printed in decimal: a 12-byte file with mode 0644 gives "/a f 12 420" before its
    // hash.
    std::string line = path.substr(folder.size()) + " " + kind + " " + std::to_string(st.st_size) + " " +
                       std::to_string(st.st_mode & 07777);
    if (kind == 'l') line += " -> " + fs::read_symlink(it->path(), ec).string();
    // The hash shows changed contents of equal size. std::hash is only sure to repeat within one
    // run, so listings should not be stored for a later one. Files named by sizeOnly go without
    // it.
    if (kind == 'f' && it->path().filename() != sizeOnly)
      line += " " + std::to_string(std::hash<std::string>{}(ReadFileBytes(path)));
    lines.insert(line);
  }
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

std::string PictureFolder(const std::string& name) {
  const char* keep = getenv("KORVO_TEST_PICTURES");
  std::filesystem::path dir =
      (keep && *keep ? std::filesystem::path(keep) : std::filesystem::temp_directory_path()) / name;
  std::filesystem::create_directories(dir);
  return dir.string();
}

bool InstallBrowseScript(const std::string& programFolder) {
  const std::string bytes = ReadFileBytes(std::string(BuiltProgramFolder()) + "/browse.ksb");
  // A missing or empty script gives false and leaves the program folder alone.
  if (bytes.empty()) return false;
  WriteFileBytes(programFolder + "/browse.ksb", bytes);
  return true;
}

bool InstallProgram(const std::string& name, const std::string& programFolder) {
  const std::string from = std::string(BuiltProgramFolder()) + "/" + name, to = programFolder + "/" + name;
  std::error_code ec;
  // A hard link saves copying but shares its data with the built program, so a test must not write
  // into the installed file. Where linking fails, as across file systems, a copy is tried.
  std::filesystem::create_hard_link(from, to, ec);
  if (ec) std::filesystem::copy_file(from, to, ec);
  return !ec;
}

const char* BuiltProgramFolder() { return KORVO_TEST_BIN_DIR; }

// A weak symbol that nothing defines has a null address, so this needs no build flag.
bool UnderAddressSanitizer() { return &__asan_init != nullptr; }

}  // namespace testing_support
