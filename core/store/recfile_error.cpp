// The record-file engine's process-wide state and its error path: the three
// flags, the context text, the error report with the fatal stop, and the
// report found at the next company open (CheckPostInfo).
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "core/store/durability.h"
#include "core/store/context.h"
#include "core/host/host.h"
#include "core/store/journal.h"
#include "core/store/recfile.h"
#include "core/store/recfile_commit.h"
#include "core/host/strings.h"
#include "platform/sys/fs.h"

namespace core {
namespace {

// The build that writes error reports; a report from an older build found in
// "postBld" is answered with a rebuild instead of a refusal.
constexpr int kBuildNumber = 901133;
// Where the error report is mailed when the user agrees.
constexpr const char kSupportMail[] = "support@wendmarsh.com";
constexpr size_t kMailedReportBytes = 999;
constexpr size_t kFirstLineChars = 100;

struct EngineState {
  bool postBld = false;
  bool strictRead = false;
  int noFlush = 0;  // nesting depth: batch work may call batch work
  uint64_t refusedWrites = 0;
  std::function<std::string()> trail;
};

EngineState& State() {
  static EngineState state;
  return state;
}

std::string FormatV(const char* format, va_list args) {
  va_list copy;
  va_copy(copy, args);
  int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (n <= 0) return "";
  std::string out(size_t(n) + 1, '\0');
  std::vsnprintf(out.data(), out.size(), format, args);
  out.resize(size_t(n));
  return out;
}

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string s = FormatV(format, args);
  va_end(args);
  return s;
}

std::string BaseName(const char* path) {
  std::string p = path ? path : "";
  size_t slash = p.find_last_of("/\\");
  return slash == std::string::npos ? p : p.substr(slash + 1);
}

// Reads up to `limit` bytes of a file; empty when it cannot be read.
std::string ReadHead(const std::string& path, size_t limit) {
  plat::File f = plat::OpenFile(path, plat::Access::Read, plat::Share::DenyNone, plat::Disposition::OpenExisting);
  std::string text(limit, '\0');
  text.resize(f.IsOpen() ? f.ReadAt(text.data(), limit, 0) : 0);
  return text;
}

// The report as a mail body: the "%0d%0A" line ends written for the mail link
// become real line breaks, and every byte outside the unreserved set is
// percent-encoded, so nothing in the report can change the link.
std::string MailBody(const std::string& report) {
  static const std::string marker = "%0d%0A\n";
  std::string plain;
  for (size_t i = 0; i < report.size();) {
    if (report.compare(i, marker.size(), marker) == 0) {
      plain += '\n';
      i += marker.size();
    } else {
      plain += report[i++];
    }
  }
  std::string out;
  static const char hex[] = "0123456789ABCDEF";
  for (unsigned char c : plain) {
    bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                      c == '_' || c == '.' || c == '~';
    if (c == '\r') continue;
    if (c == '\n') {
      out += "%0D%0A";
    } else if (unreserved) {
      out += char(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

void EndPostBld() { State().postBld = false; }
bool IsPostBld() { return State().postBld; }
void BeginStrictRead() { State().strictRead = true; }
void EndStrictRead() { State().strictRead = false; }
bool IsStrictRead() { return State().strictRead; }
// Batch work holds its writes past the journal's notice: the section syncs
// its own files.
void BeginNoFlush() {
  ++State().noFlush;
  Journal().SyncFilesItself();
}
void EndNoFlush() {
  if (State().noFlush > 0) --State().noFlush;
}
bool IsNoFlush() { return State().noFlush > 0; }

void NoteRefusedWrite() { ++State().refusedWrites; }
uint64_t RefusedWriteCount() { return State().refusedWrites; }

void SetActivityTrailPrinter(std::function<std::string()> printer) { State().trail = std::move(printer); }

void RecFileError(const CRecFile& table, const SrcLoc& loc, int32_t index, const char* op, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::string message = FormatV(format, args);
  va_end(args);

  std::string path = plat::JoinPath(CompanyFolder(), IsPostBld() ? "postBld" : "postInfo");
  plat::File report =
      plat::OpenFile(path, plat::Access::ReadWrite, plat::Share::DenyNone, plat::Disposition::OpenAlways);
  if (report.IsOpen()) {
    std::string text = Format("%d%%0d%%0A\n", kBuildNumber);
    text += Format(
        "Source: %s (%d) Func: %s%%0d%%0A\nfile=%s, recNum=%d, recSize=%d %%0d%%0A\n%s%%0d%%0A\n%s%%0d%%0A\n%%0d%%0A\n",
        BaseName(loc.file_name()).c_str(), int(loc.line()), op, table.Name().c_str(), index, table.RecSize(),
        message.c_str(), GetErrInfo());
    if (State().trail) text += State().trail();
    int64_t end = report.Size();
    report.WriteAt(text.data(), text.size(), end < 0 ? 0 : end);
    // The report is what the next open acts on: it must survive a power cut too.
    SyncFile(report);
    if (end <= 0) SyncFolder(CompanyFolder());
    report.Close();
  }
  GetHost().Message(1411, LoadStr(1411), kMbOk | kMbIconStop);
  FatalExit();
}

int CheckPostInfo(const std::string& companyFolder, const std::function<void()>& noteRequest) {
  std::string bld = plat::JoinPath(companyFolder, "postBld");
  if (plat::FileExists(bld)) {
    std::string line = ReadHead(bld, kFirstLineChars - 1);
    line = line.substr(0, line.find('\n'));
    int build = std::atoi(line.c_str());
    if (build != 0 && build < kBuildNumber) {
      StoreCtx().SetRebuild(StoreContext::kRebuildOldReport);
      State().postBld = true;
      if (noteRequest) noteRequest();
      plat::RemoveFile(bld);
      SyncFolder(companyFolder);
      return 1;
    }
    return 0;
  }
  std::string info = plat::JoinPath(companyFolder, "postInfo");
  if (plat::FileExists(info)) {
    std::string text = ReadHead(info, kMailedReportBytes);
    if (!text.empty() && GetHost().Message(1428, LoadStr(1428), kMbYesNo | kMbIconQuestion) == kIdYes) {
      GetHost().OpenExternal(std::string("mailto:") + kSupportMail + "?subject=KORVO%20error%20report&body=" +
                             MailBody(text));
    }
    StoreCtx().SetRebuild(StoreContext::kRebuildErrorReport);
    State().postBld = true;
    if (noteRequest) noteRequest();
    plat::RemoveFile(info);
    SyncFolder(companyFolder);
  }
  return 1;
}

bool ErrorReportWaits(const std::string& companyFolder) {
  return plat::FileExists(plat::JoinPath(companyFolder, "postBld")) ||
         plat::FileExists(plat::JoinPath(companyFolder, "postInfo"));
}

plat::File OpenTempFile() { return plat::OpenTempFile(); }

}  // namespace core
