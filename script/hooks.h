// CScriptHooks: the one object through which the company, the voucher store,
// the account lists and the dialogs call the scripts' event handlers and
// dialog panels. The company script is asked first, the module script only
// when the company script has no handler; a hook that no script handles
// allows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace model {
class CVoucher;
}

namespace script {

class CScript;

// The data a dialog hands to its panel: typed references in the dialog's
// order. A bound variable reads and writes its entry only through the entry's
// own type; a getter returns false when entry n is missing or of another type.
class PanelData {
 public:
  virtual ~PanelData() = default;
  virtual bool GetWord(size_t n, int32_t& out) const = 0;
  virtual bool GetAmount(size_t n, double& out) const = 0;
  virtual bool SetWord(size_t n, int32_t value) const = 0;
  virtual bool SetAmount(size_t n, double value) const = 0;
  // The voucher buffer of entry n, null when the entry is not one.
  virtual model::CVoucher* Voucher(size_t n) const { (void)n; return nullptr; }
};

// The dialog a panel is attached to, as the panel's built-ins reach it:
// controls by id.
class PanelWindow {
 public:
  virtual ~PanelWindow() = default;
  virtual std::string GetText(int id) const = 0;
  virtual void SetText(int id, const std::string& text) = 0;
  virtual void Show(int id, bool show) = 0;
  // The account chosen in the type-ahead combo box of that id, -1 none.
  virtual int32_t ComboSel(int id) const = 0;
};

// Bit 31 of a panel handle: the panel is the module script's.
constexpr int32_t kModulePanel = INT32_MIN;
constexpr int kMsgUnknownBindType = 61210;

class CScriptHooks {
 public:
  // The scripts of the open company (either may be null); cleared at close.
  void SetScripts(CScript* company, CScript* module) {
    company_ = company;
    module_ = module;
  }
  CScript* CompanyScript() const { return company_; }

  void OnCompanyOpen();
  // Whether a script has a handler of the voucher's add, before or after:
  // what the hooks above would run.
  bool HasBeforeVouAdd() const;
  bool HasAfterVouAdd() const;
  void AfterVouAdd(model::CVoucher& v);
  // The result flag of the script that ran the handler; 1 when none ran.
  int BeforeVouAdd(model::CVoucher& v);
  int BeforeVouDelete(model::CVoucher& v);
  int BeforeVouEdit(model::CVoucher& v);
  void OnAccListFilter(int vouType, int side, int firstLines);
  void OnItemEvent1();
  void OnItemEvent2();

  // Dialog panels: a handle is the company script's panel index, or the
  // module script's with bit 31 set, or -1. Every call with -1 does nothing.
  int AttachPanel(int idd, PanelWindow* window = nullptr);
  void SetPanelData(int handle, const PanelData* data);
  // 1 closes the dialog as with OK, 2 as with Cancel, 0 leaves it open.
  int OnShow(int handle);
  void OnSetFocus(int handle, int id);
  void OnKillFocus(int handle, int id);
  void OnClick(int handle, int id);
  // The control the validation handler named, -1 when it accepted.
  int Validate(int handle);
  void DetachPanel(int handle);

 private:
  // The script a handle addresses and the panel index in it; null for -1.
  CScript* PanelScript(int handle, int& index) const;
  template <class Run>
  int FirstThatRuns(Run run);

  CScript* company_ = nullptr;
  CScript* module_ = nullptr;
};

// The program's hooks object.
CScriptHooks& ScriptHooks();

}  // namespace script
