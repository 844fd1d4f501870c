// Exclusive spool-file creation and delivery to the text printer without a
// shell: `lp` gets an argument vector, its exit status is checked.
#include "printing/spool.h"

#include <cerrno>
#include <fstream>
#include <vector>

#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "platform/sys/fs.h"
#include "platform/sys/process.h"

namespace printing {

SpoolFile::~SpoolFile() {
  if (file_) std::fclose(file_);
}

int SpoolFile::Create(const std::string& programFolder, int digits) {
  std::string folder = plat::JoinPath(programFolder, "report");
  if (!plat::IsFolder(folder) && !plat::MakePath(folder)) return 0;
  int last = digits == 6 ? 99999 : 999;
  for (int n = 0; n <= last; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, digits == 6 ? "%06d" : "%04d", n);
    std::string path = plat::JoinPath(folder, name);
    // "x": fails when the name exists, so a number another program took is skipped.
    std::FILE* f = std::fopen(path.c_str(), "wbx");
    if (f) {
      file_ = f;
      path_ = path;
      failed_ = false;
      return 1;
    }
    if (errno != EEXIST) return 0;
  }
  return 0;
}

int SpoolFile::Write(const void* data, size_t size) {
  if (!file_) return 0;
  if (size && std::fwrite(data, 1, size, file_) != size) failed_ = true;
  return failed_ ? 0 : 1;
}

int SpoolFile::Close() {
  if (!file_) return 0;
  if (std::fclose(file_) != 0) failed_ = true;
  file_ = nullptr;
  return failed_ ? 0 : 1;
}

TextPrinterTarget LoadTextPrinterTarget(const std::string& programFolder) {
  TextPrinterTarget t;
  t.settings = plat::JoinPath(programFolder, kTextPrinterFile);
  t.settingsFound = plat::FileExists(t.settings);
  std::ifstream in(t.settings);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    std::string key = core::Trim(line.substr(0, eq));
    std::string value = core::Trim(line.substr(eq + 1));
    if (core::EqualNoCase(key, "queue")) t.queue = value;
    else if (core::EqualNoCase(key, "device")) t.device = value;
  }
  return t;
}

namespace {

// Appends the spool file's bytes unchanged to a file or device.
bool CopyToDevice(const std::string& from, const std::string& device) {
  std::ifstream in(from, std::ios::binary);
  std::ofstream out(device, std::ios::binary | std::ios::app);
  if (!in || !out) return false;
  // An empty spool file (a print whose start page was never reached) is
  // sent as nothing, not as a failure.
  if (in.peek() == std::ifstream::traits_type::eof()) return true;
  out << in.rdbuf();
  out.flush();
  return bool(out);
}

}  // namespace

int SendSpoolFile(const std::string& path, const TextPrinterTarget& target) {
  bool ok;
  if (!target.device.empty()) {
    ok = CopyToDevice(path, target.device);
  } else {
    std::vector<std::string> argv{"lp"};
    if (!target.queue.empty()) {
      argv.push_back("-d");
      argv.push_back(target.queue);
    }
    argv.insert(argv.end(), {"-o", "raw", "--", path});
    ok = plat::RunAndWait(argv) == 0;
  }
  if (!ok) {
    if (!target.settings.empty() && !target.settingsFound)
      core::MsgBoxIdWarn(kMsgNoTextPrinterSet, path, target.settings);
    else
      core::MsgBoxIdWarn(kMsgTextPrintFailed, path, target.settings.empty() ? kTextPrinterFile : target.settings);
    return 0;
  }
  plat::RemoveFile(path);
  return 1;
}

}  // namespace printing
