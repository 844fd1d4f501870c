// CGlobal: the one object of program-wide state (paths, settings, the rebuild
// request, the fatal stop). Built by one owner; tests make fresh ones (Reset).
#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "core/values/company_context.h"
#include "core/host/progress.h"
#include "core/company/settings.h"
#include "core/store/context.h"
#include "core/host/seam.h"
#include "platform/sys/error.h"

namespace core {

// One command module of the "mods" folder (filled at start-up).
struct ModuleRow {
  int32_t key = 0;     // never 0 for a module
  std::string stem;    // file name without extension, up to 12 characters
  std::string title;   // up to 81 characters
};

// The global object is also the store's context: the company folder, the
// mode, the import flag and the rebuild request live there (StoreContext).
class CGlobal : public StoreContext {
 public:
  CGlobal();
  static constexpr int kMaxModules = 20;
  // Longest program folder path: the 256-character path fields less room
  // for the file names joined to it.
  static constexpr size_t kMaxModulePath = 226;

  // Start-up: program folder from the module (executable) path, settings
  // loaded, data root settled, flags cleared. 1.
  int Init(const std::string& modulePath);
  // Reads "korvo.cnf" from the program folder and settles the data root.
  // Defaults are written back only when the file is missing or invalid;
  // a file that stays held or unreadable is left alone.
  void LoadCnf();
  // Writes "korvo.cnf" whole through a temporary file and an atomic rename.
  // 1 written, 0 not (the user gave up on a held file, or the write failed).
  int SaveCnf();
  // The orderly end: saves the settings, then runs the shut-down hook that
  // the shell installs (close the company with its backup request, free the
  // scripts, end the event loop).
  void Shutdown();
  core::Seam<void()> onShutdown{"Global().onShutdown"};

  // Tells the user why the coming rebuild happens (a warning by reason).
  void ShowRebuildReason() const;
  // The message id that ShowRebuildReason shows for a reason.
  static int RebuildMessageId(int reason);
  // A writer stopped inside a script's own batch: the batch was cut short,
  // and the rebuild keeps what it had written (the detail names the writer).
  static constexpr int kMsgBatchCutShort = 65221;
  // The fatal stop: shows "%s\n\nKORVO will now exit.%s%s" when a message is
  // given, then ends the process with exit code 1 (through the host).
  [[noreturn]] void Fatal(const std::string& message = "", const std::string& detail = "");

  // Folders. The company folder is set by the company while one is open.
  const std::string& ProgramPath() const { return programPath_; }
  void SetProgramPath(const std::string& path) { programPath_ = path; }
  const std::string& DataPath() const { return dataPath_; }
  // The default data folder: "data" beside the program. It stands for entry 0
  // of the settings' data folder list and is the data root until another
  // folder is made the default.
  std::string DefaultDataFolder() const;
  void SetDataPath(const std::string& path) { dataPath_ = path; }
  // Where DebugLog appends (default "debuglog.txt" in the program folder).
  const std::string& DebugLogPath() const { return debugLogPath_; }
  void SetDebugLogPath(const std::string& path) { debugLogPath_ = path; }
  std::string CnfPath() const;

  // The settings block of "korvo.cnf".
  ProgCnf cnf = ProgCnf::Defaults();

  // Import options: keep existing masters of the same name / overwrite them.
  int importKeepExisting = 1;
  int importOverwrite = 0;
  // 1 when the program folder is not on a network drive (set by Init).
  int serverComputer = 1;
  // 1 while Reconsolidate Company opens the member companies in turn.
  int reconsolidating = 0;
  // How long a script may run on without ending or waiting on the person
  // before it is asked whether to stop it (again after each "go on"); inside
  // a write section, where nothing may be asked, it is stopped then.
  static constexpr int kScriptRunMs = 5000;
  int scriptRunMs = kScriptRunMs;
  // Start of this run, and the vouchers deleted, edited and added in it.
  std::time_t startTime = 0;
  int32_t vouDeleted = 0;
  int32_t vouEdited = 0;
  int32_t vouAdded = 0;
  // The current help topic of the active dialog.
  std::string helpTopic;
  // Command modules found at start-up (at most kMaxModules).
  std::vector<ModuleRow> modules;

  // The stack of status messages.
  CProgressMsg progress;

  // Back to the state before Init (tests), the company context included.
  void Reset();

 private:
  std::string programPath_;
  std::string dataPath_;
  std::string debugLogPath_;
  // False while the settings in memory are stand-in defaults because an
  // existing korvo.cnf could not be read; cnfBase_ is the block as loaded.
  bool cnfKnown_ = true;
  ProgCnf cnfBase_ = ProgCnf::Defaults();
};

// The process's global object.
CGlobal& Global();

// Reads and checks a whole "korvo.cnf"; 1 loaded, 0 missing or invalid, -1
// held past the waiting or unreadable (why in `err`: a link, folder or pipe
// in its place is kNotPlainFile, never followed or waited on). `noWait`: a
// file another program holds fails at once instead of waiting and asking.
// Never writes (the companion reads it).
int ReadCnf(const std::string& path, ProgCnf& out, plat::SysError* err = nullptr, bool noWait = false);
// The default data folder of a program folder ("data" beside the program;
// entry 0 of the data folder list). The companion serves it too.
std::string DefaultDataFolderOf(const std::string& programFolder);

// Appends "<24-character date> <text>\n" to the debug log; nothing happens
// when the log cannot be opened (its folder is never created).
void DebugLog(const std::string& text);
// 1 when a file can be created (and is then removed) in the folder.
int IsFolderWritable(const std::string& folder);
// A data folder is usable: an absolute path to a writable folder.
int IsDataPathOk(const std::string& folder);

}  // namespace core
