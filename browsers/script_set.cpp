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
#include "model/vouchers/store/voulist.h"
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
  if (loadCompanyScript) company_->Load("company", 0);  // a company without one is fine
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

// The company's, the voucher store's and the account lists' calls into the
// scripts' event handlers.
void JoinScriptHooks(core::Joins& joins) {
  script::CScriptHooks& sh = script::ScriptHooks();
  joins.Listen(core::Company().hooks.onCompanyOpen, [&sh] { sh.OnCompanyOpen(); });
  // A script stopped inside a write section is told once the section ended.
  joins.Listen(core::Company().hooks.sectionEnded, [] { script::Watch().TellStopped(); });
  model::CVouList::Hooks& v = model::VouList().hooks;
  joins.Listen(v.beforeAdd, [&sh](model::CVoucher& vou) { return sh.BeforeVouAdd(vou); });
  joins.Listen(v.afterAdd, [&sh](model::CVoucher& vou, int32_t) { sh.AfterVouAdd(vou); });
  joins.Fill(v.runsHandler, [&sh](model::AddHook hook) {
    return hook == model::AddHook::kBefore ? sh.HasBeforeVouAdd() : sh.HasAfterVouAdd();
  });
  joins.Listen(v.beforeEdit, [&sh](model::CVoucher& vou, int32_t) { return sh.BeforeVouEdit(vou); });
  joins.Listen(v.beforeDelete, [&sh](model::CVoucher& vou, int32_t) { return sh.BeforeVouDelete(vou); });
  joins.Fill(model::AccList().onListFilter,
             [&sh](int vouType, int side, int flag) { sh.OnAccListFilter(vouType, side, flag); });
  joins.Fill(model::AccList().onItemEvent, [&sh](int event) { event == 1 ? sh.OnItemEvent1() : sh.OnItemEvent2(); });
}

}  // namespace

void JoinScripts(core::Joins& joins) {
  CleanStaleTables();  // tables a crashed run left behind
  InstallBrowserSeams();
  // Undone last: the scripts are freed once nothing calls into them.
  joins.Hold(core::Listening([] {
    Scripts().FreeScripts();
    script::ScriptHooks().SetScripts(nullptr, nullptr);
    RemoveBrowserSeams();
  }));
  core::CCompany::Hooks& h = core::Company().hooks;
  joins.Fill(h.loadScripts, [](int32_t key) { return Scripts().LoadScripts(key); });
  joins.Fill(h.freeScripts, [] { Scripts().FreeCompanyScripts(); });
  joins.Fill(h.resetScriptContext, [] { Scripts().ResetContext(); });
  JoinScriptHooks(joins);
  joins.Fill(Runner().browseScript, [] { return Scripts().Browse(); });
  joins.Fill(Runner().runMenuCommand,
             [](script::CScript&, int32_t id, script::BrowseContext& ctx) { ScriptCmds().Run(id, &ctx); });
  // A watch opens its account's or group's balances by the group name.
  joins.Fill(model::Watch().setCurAcc, [](int account) { script::CScript::SetCurAcc(account); });
  joins.Fill(model::Watch().openBrowser, [](const std::string& group) { OpenBrowserByName(group, -1); });
}

void OpenBrowserByName(const std::string& group, int32_t account) {
  if (account >= 0) script::CScript::SetCurAcc(account);
  if (script::CScript* s = Scripts().Browse()) Runner().OpenBrowser(*s, group, 0);
}

}  // namespace browsers
