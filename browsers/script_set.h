// The scripts of the open company: the browse script of the program folder,
// the company script, the module script of the company's type and the
// folder scripts (every other ".ksb" of the program folder, at most 50).
// Loaded at every company open, joined to the company's lifecycle hooks.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/host/event.h"

namespace script {
class CScript;
}

namespace browsers {

inline constexpr int kMaxFolderScripts = 50;
inline constexpr int kMsgNoBrowseScript = 57737;

class ScriptSet {
 public:
  // The loading steps of a company open: script menus reset, browse script
  // (a missing one is the fatal stop), company script, module script of
  // `moduleKey` (0 none), folder scripts. 1, or 0 when the module is unknown
  // or does not load.
  int LoadScripts(int32_t moduleKey);
  // Company close: frees the company and module scripts.
  void FreeCompanyScripts();
  // Program end: frees the browse script and the folder scripts too.
  void FreeScripts();
  // Every script's run context to the current year.
  void ResetContext();

  // Whether the open loads the company's own script (and so runs its
  // handlers); the restore's check of an archive's company leaves it out.
  bool loadCompanyScript = true;

  script::CScript* Browse() const { return browse_.get(); }
  script::CScript* CompanyScript() const { return company_.get(); }
  script::CScript* Module() const { return module_.get(); }
  const std::vector<std::unique_ptr<script::CScript>>& Folder() const { return folder_; }

 private:
  std::unique_ptr<script::CScript> browse_, company_, module_;
  std::vector<std::unique_ptr<script::CScript>> folder_;
};

// The scripts of the program.
ScriptSet& Scripts();

// At program start: removes result tables a crashed run left, joins the
// scripts to the company's open and close hooks, the browser seams, the
// runner's browse script and the watch panel's item opening. The end of
// `joins` takes them out and frees the scripts.
void JoinScripts(core::Joins& joins);

// Opens the browse script's browser group `group` (the main window's ledger
// and register selectors, the watches); an account of 0 or more becomes the
// current account of the run first.
void OpenBrowserByName(const std::string& group, int32_t account);

}  // namespace browsers
