#include "tests/support/temp_dir.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace testing_support {

TempDir::TempDir() {
  const char* base = getenv("TMPDIR");
  std::string tmpl = std::string(base && *base ? base : "/tmp") + "/korvo-test-XXXXXX";
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), std::streamsize(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFileBytes(const std::string& path) {
  // In blocks: a character at a time (an input iterator) took most of the
  // time of the tests that compare whole files after every step.
  std::ifstream in(path, std::ios::binary);
  std::string bytes;
  char block[1 << 16];
  while (in.read(block, sizeof block) || in.gcount() > 0) bytes.append(block, size_t(in.gcount()));
  return bytes;
}

std::string PictureFolder(const std::string& name) {
  const char* keep = getenv("KORVO_TEST_PICTURES");
  std::filesystem::path dir =
      (keep && *keep ? std::filesystem::path(keep) : std::filesystem::temp_directory_path()) / name;
  std::filesystem::create_directories(dir);
  return dir.string();
}

bool InstallBrowseScript(const std::string& programFolder) {
  const std::string bytes = ReadFileBytes(std::string(KORVO_TEST_BIN_DIR) + "/browse.ksb");
  if (bytes.empty()) return false;
  WriteFileBytes(programFolder + "/browse.ksb", bytes);
  return true;
}

bool InstallProgram(const std::string& name, const std::string& programFolder) {
  const std::string from = std::string(KORVO_TEST_BIN_DIR) + "/" + name, to = programFolder + "/" + name;
  std::error_code ec;
  std::filesystem::create_hard_link(from, to, ec);
  if (ec) std::filesystem::copy_file(from, to, ec);
  return !ec;
}

}  // namespace testing_support
