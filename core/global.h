// CGlobal: the one object of program-wide state (paths, settings, the rebuild
// request, the fatal stop). Built by one owner; tests make fresh ones.
#pragma once

#include <string>

#include "core/company_context.h"

namespace core {

class CGlobal {
 public:
  // Rebuild reasons (see SetRebuild).
  enum RebuildReason {
    kRebuildOldReport = 1,
    kRebuildErrorReport = 2,
    kRebuildCrashedWriter = 3,
    kRebuildOldVersion = 4,
    kRebuildMissingPostings = 6,
    kRebuildCounterMismatch = 7,
    kRebuildVoucherStore = 8,
  };

  // Requests a rebuild of the open company's books; detail is cut to 99 characters.
  void SetRebuild(int reason, const std::string& detail = "");
  bool RebuildPending() const { return rebuildPending_; }
  int RebuildReasonCode() const { return rebuildReason_; }
  const std::string& RebuildDetail() const { return rebuildDetail_; }
  void ClearRebuild();
  // 1 while the books are being rebuilt.
  bool rebuildRunning = false;

  // The fatal stop: shows "%s\n\nKORVO will now exit.%s%s" when a message is
  // given, then ends the process with exit code 1 (through the host).
  [[noreturn]] void Fatal(const std::string& message = "", const std::string& detail = "");

  // Folders. The company folder is set by the company while one is open.
  const std::string& ProgramPath() const { return programPath_; }
  void SetProgramPath(const std::string& path) { programPath_ = path; }
  const std::string& DataPath() const { return dataPath_; }
  void SetDataPath(const std::string& path) { dataPath_ = path; }
  const std::string& CompanyPath() const { return companyPath_; }
  void SetCompanyPath(const std::string& path) { companyPath_ = path; }

  // 1 = the open company is shared and changes take the network locks.
  int networkFlag = 0;
  // 1 while a text command file is being imported.
  int importing = 0;

  // What amounts and dates need of the open company (filled by the company).
  CompanyContext companyCtx;

 private:
  std::string programPath_;
  std::string dataPath_;
  std::string companyPath_;
  bool rebuildPending_ = false;
  int rebuildReason_ = 0;
  std::string rebuildDetail_;
};

// The process's global object.
CGlobal& Global();

}  // namespace core
