// Spool files of text printers and their delivery. A spool file is created
// exclusively in "<program folder>/report" under the first free number, so
// no two programs share or overwrite one; it is sent to this computer's text
// printer as named in "textprinter.cnf" of the program folder (docs/text-printer.md):
// a CUPS queue through `lp -o raw`, run from an argument vector, or a file
// or device path that receives the bytes.
#pragma once

#include <cstdio>
#include <string>

namespace printing {

class SpoolFile {
 public:
  SpoolFile() = default;
  ~SpoolFile();
  SpoolFile(const SpoolFile&) = delete;
  SpoolFile& operator=(const SpoolFile&) = delete;

  // Creates "<folder>/report/%04d" (digits 4, numbers 0 to 999: reports and
  // vouchers) or "%06d" (digits 6, 0 to 99999: browsers) under the first
  // number not taken. 1 on success; 0 when the folder cannot be made or
  // every number is taken.
  int Create(const std::string& programFolder, int digits);
  int Write(const void* data, size_t size);
  int Write(const std::string& bytes) { return Write(bytes.data(), bytes.size()); }
  // Closes the file; 0 when a write or the close failed.
  int Close();
  const std::string& Path() const { return path_; }

 private:
  std::FILE* file_ = nullptr;
  std::string path_;
  bool failed_ = false;
};

// Where this computer's text printer is.
struct TextPrinterTarget {
  std::string queue;   // CUPS queue; empty: the default queue
  std::string device;  // a file or device path; when set it is used instead of a queue
  // The settings file it was read from, and whether that file is there
  // (without it the default queue is tried); empty when not read from one.
  std::string settings;
  bool settingsFound = false;
};
// Reads "textprinter.cnf" of the folder: lines "queue=<name>" and
// "device=<path>"; a missing file gives the default queue.
TextPrinterTarget LoadTextPrinterTarget(const std::string& programFolder);
constexpr const char* kTextPrinterFile = "textprinter.cnf";

// Message shown when the text printer did not take the output: the spool
// file kept and the settings file to check, or (61520) how to make the
// settings file when there is none.
constexpr int kMsgTextPrintFailed = 61290;
constexpr int kMsgNoTextPrinterSet = 61520;
// No spool file could be made (or written whole) in the spool folder "%s".
constexpr int kMsgNoSpoolFile = 61363;

// Sends a closed spool file to the target. On success the spool file is
// deleted and 1 returned; on failure the file is kept, message 61290 (or
// 61520 when no settings file is there) names it, and 0 is returned.
int SendSpoolFile(const std::string& path, const TextPrinterTarget& target);

}  // namespace printing
