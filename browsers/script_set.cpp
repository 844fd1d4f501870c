// Loading and freeing the company's scripts.
#include "browsers/script_set.h"

#include "browsers/br_builtins.h"
#include "browsers/result_table.h"
#include "browsers/runner.h"
#include "browsers/script_menu.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "model/accounts/acc.h"
#include "model/vouchers/voulist.h"
#include "model/watch/watch.h"
#include "platform/sys/fs.h"
#include "script/hooks.h"
#include "script/script.h"

namespace browsers {

ScriptSet& Scripts() {
  static ScriptSet set;
  return set;
}

int ScriptSet::LoadScripts(int32_t moduleKey) {
  ScriptCmds().Reset();
  browse_ = std::make_unique<script::CScript>();
  if (!browse_->Load("browse", 1)) {
    core::RtfMsgIdC(kMsgNoBrowseScript);
    core::GetHost().Fatal("Cannot open script.\nbrowse");
  }
  company_ = std::make_unique<script::CScript>();
  company_->Load("company", 0);  // a company without one is fine
  module_ = std::make_unique<script::CScript>();
  script::ScriptHooks().SetScripts(company_.get(), module_.get());
  if (moduleKey != 0) {
    const core::ModuleRow* row = nullptr;
    for (const core::ModuleRow& m : core::Global().modules)
      if (m.key == moduleKey) {
        row = &m;
        break;
      }
    if (!row || !module_->Load("mods/" + row->stem, 1)) return 0;
  }
  folder_.clear();
  for (const std::string& name : plat::ListFolder(core::Global().ProgramPath(), "*.ksb")) {
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) continue;
    const std::string stem = name.substr(0, dot);
    if (core::EqualNoCase(stem, "browse") || core::EqualNoCase(stem, "ts")) continue;
    if (int(folder_.size()) >= kMaxFolderScripts) break;
    folder_.push_back(std::make_unique<script::CScript>());
    folder_.back()->Load(stem, 1);  // a failed load keeps its slot
  }
  return 1;
}

void ScriptSet::FreeCompanyScripts() {
  // The menu entries point into the scripts: none may outlive them.
  ScriptCmds().Reset();
  script::ScriptHooks().SetScripts(nullptr, nullptr);
  company_.reset();
  module_.reset();
}

void ScriptSet::FreeScripts() {
  FreeCompanyScripts();
  browse_.reset();
  folder_.clear();
  ScriptCmds().Reset();
}

void ScriptSet::ResetContext() {
  script::CScript any;  // the periods are the program's, not one script's
  any.ResetContext();
}

namespace {

// The scripts' listeners to the company and the voucher store.
core::Joins& ScriptListeners() {
  static core::Joins joins;
  return joins;
}

// The company's, the voucher store's and the account lists' calls into the
// scripts' event handlers.
void JoinScriptHooks() {
  script::CScriptHooks& sh = script::ScriptHooks();
  core::Joins& joins = ScriptListeners();
  joins.Reset();
  joins.Listen(core::Company().hooks.onCompanyOpen, [&sh] { sh.OnCompanyOpen(); });
  model::CVouList::Hooks& v = model::VouList().hooks;
  joins.Listen(v.beforeAdd, [&sh](model::CVoucher& vou) { return sh.BeforeVouAdd(vou); });
  joins.Listen(v.afterAdd, [&sh](model::CVoucher& vou, int32_t) { sh.AfterVouAdd(vou); });
  joins.Listen(v.beforeEdit, [&sh](model::CVoucher& vou, int32_t) { return sh.BeforeVouEdit(vou); });
  joins.Listen(v.beforeDelete, [&sh](model::CVoucher& vou, int32_t) { return sh.BeforeVouDelete(vou); });
  model::AccList().onListFilter = [&sh](int vouType, int side, int flag) { sh.OnAccListFilter(vouType, side, flag); };
  model::AccList().onItemEvent = [&sh](int event) { event == 1 ? sh.OnItemEvent1() : sh.OnItemEvent2(); };
}

void UnjoinScriptHooks() {
  ScriptListeners().Reset();
  model::AccList().onListFilter = nullptr;
  model::AccList().onItemEvent = nullptr;
  script::ScriptHooks().SetScripts(nullptr, nullptr);
}

}  // namespace

void JoinScripts() {
  CleanStaleTables();  // tables a crashed run left behind
  InstallBrowserSeams();
  core::CCompany::Hooks& h = core::Company().hooks;
  h.loadScripts = [](int32_t key) { return Scripts().LoadScripts(key); };
  h.freeScripts = [] { Scripts().FreeCompanyScripts(); };
  h.resetScriptContext = [] { Scripts().ResetContext(); };
  JoinScriptHooks();
  Runner().browseScript = [] { return Scripts().Browse(); };
  Runner().runMenuCommand = [](script::CScript&, int32_t id, script::BrowseContext& ctx) { ScriptCmds().Run(id, &ctx); };
  // A watch opens its account's or group's balances by the group name.
  model::Watch().setCurAcc = [](int account) { script::CScript::SetCurAcc(account); };
  model::Watch().openBrowser = [](const std::string& group) { OpenBrowserByName(group, -1); };
}

void OpenBrowserByName(const std::string& group, int32_t account) {
  if (account >= 0) script::CScript::SetCurAcc(account);
  if (script::CScript* s = Scripts().Browse()) Runner().OpenBrowser(*s, group, 0);
}

void UnjoinScripts() {
  core::CCompany::Hooks& h = core::Company().hooks;
  h.loadScripts = nullptr;
  h.freeScripts = nullptr;
  h.resetScriptContext = nullptr;
  UnjoinScriptHooks();
  Runner().browseScript = nullptr;
  Runner().runMenuCommand = nullptr;
  model::Watch().setCurAcc = nullptr;
  model::Watch().openBrowser = nullptr;
  RemoveBrowserSeams();
}

}  // namespace browsers
