// CVouDlg: the base of every voucher entry dialog. It owns what every
// voucher has (date, number, reference, remark, note, the Posted, Canceled
// and Audited boxes, the lock state and its status line, the page of header
// custom fields, previous/next and the Enter rules); the derived dialog owns
// the lines, the party and the building of the voucher on OK.
//
// Contract with the derived dialogs:
//  1. Their OnInitDialog calls CVouDlg::OnInitDialog first, their OK calls
//     BeginOk() first and either AcceptOk() (closes with IDOK) or returns
//     (refused: the dialog stays open, exitCode is 1 again).
//  2. `changed` is 1 only when the buffer holds something to store; an OK on
//     a voucher opened locked (`lockedOld`) closes with changed 0.
//  3. The custom type the dialog sees is its own copy: voucher entry never
//     writes working values into the definitions the company holds.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "dialogs/basedlg.h"
#include "dialogs/editctl.h"
#include "model/accounts/masterpick.h"
#include "model/custom/cusrec.h"
#include "model/vouchers/buffer/voucher.h"
#include "core/host/seam.h"

namespace vouentry {

// The eight values every entry dialog is constructed with.
struct EntryArgs {
  model::CVoucher* vou = nullptr;           // the buffer entered or edited
  const model::CVoucher* orig = nullptr;    // the stored version; null for a new voucher
  int32_t id = -1;                           // the stored voucher's id; -1 for a new one
  const model::CusVouRec* cusVou = nullptr; // the custom type, or null (copied by the dialog)
  int isNew = 1;
  int nextOk = 0, prevOk = 0;
  int scriptLocked = 0;
  ui::WindowHandle parent = nullptr;
};

constexpr int kCfRows = 8;
inline int CfLabelId(int row) { return 1064 + 2 * row; }
inline int CfComboId(int row) { return 2078 + row; }
inline int CfDropId(int row) { return 2086 + row; }
inline int CfEditId(int row) { return 2096 + row; }

class CVouDlg : public dialogs::CBaseDlg {
 public:
  CVouDlg(int templateId, const char* helpTopic, const EntryArgs& args);

  // How the dialog ended: 1 (OK), 1335 (next), 1336 (previous).
  int exitCode = 1;
  // Set by the derived OK and Cancel: 1 when there is something to store
  // (OK) or to lose (Cancel).
  int changed = 0;

  int Locked() const { return locked; }
  int Audited() const { return audited; }
  // What the date checks say the voucher's save would do.
  const char* DateAction() const { return isNew ? "add voucher" : "edit voucher"; }

 protected:
  bool OnInitDialog() override;
  // The derived dialog enables its own controls from `locked`, `audited`
  // and its state; it must leave IDOK enabled exactly when `locked` is 0.
  virtual void EnableControls() = 0;
  virtual void EnableHeader();
  virtual void OnDateChange() {}

  // Reads number, reference and remark into the voucher. 1.
  int GetHeaderFields();
  // The page read back and the header custom data joined; 0 (focus on the
  // field) when a date field does not read as a date.
  int SaveCustomFields();
  void UpdateAll();
  // The Enter key with the hidden 1023 as default button: 1 when handled.
  int OnEnterKey(int& focusedId);
  // Custom values of a source document's header, by name and kind.
  void CopyHeaderCustom(const model::CVoucher& src);
  void CopyItemCustom(const model::CVoucher& src, int srcLine);

  // The OK protocol (contract 1). BeginOk: remembers exitCode and sets it
  // to 1 for the checks. AcceptOk: `changed` from the buffer (new: 1,
  // existing: differs from the stored version), the "Accept" question,
  // then closes with IDOK keeping the remembered exitCode. 0 when the user
  // said No. CloseLockedOk: OK on a voucher opened locked.
  // StartOk: BeginOk, the custom-field page read back and CloseLockedOk
  // for a voucher opened locked; 0 when OK ends there. CheckCanAccept: the
  // date and rights allow the voucher and no line's account is locked; 0
  // after the refusal's message.
  void BeginOk();
  int StartOk();
  int CheckCanAccept();
  // An edited bill that other vouchers adjust keeps its party, an amount
  // not below what they adjust and a date not after theirs: otherwise the
  // store's message of such an edit and the focus on the field that changed
  // (`amountField` for the amount); 0 then.
  int CheckAdjustedBill(int amountField, int partyField);
  int AcceptOk();
  void CloseLockedOk();
  // Cancel: `changed` as the buffer now differs; the "Discard" question.
  void CancelVoucher();
  // The focus of a dialog that opens (Cancel when frozen, else the date,
  // number or reference by the user's options); derived dialogs call it
  // again at the end of their initialisation.
  void SetInitialFocus();
  // Header flags 0x4, 0x8 and 0x20 from the three boxes.
  void ReadStatusBoxes();
  // Account lines (voudlg_lines.cpp). AddAccountLine: a fresh line at
  // cASplit with `acc` (when given) and `amt` through CASplit; 1 on its OK
  // (cASplit not yet raised), 0 when the store is full (message) or the
  // user cancelled. CheckBalancedLines: at least two lines, each with an
  // account, summing to zero; 0 after the refusal's message.
  int AddAccountLine(std::optional<int32_t> acc, double amt);
  int CheckBalancedLines();
  // A blank item line at cISplit (not yet counted): its index, or -1 when
  // the store is full (after the message).
  int NewItemLine();
  // The person chose master `row` in a field (from its list, by Find or
  // New): the voucher names that master from now, whatever the row held
  // when the voucher was typed or last refused.
  void Chose(int32_t row) { model::Repick(vouBuf->picks, row); }

  model::CVoucher* vouBuf;
  const model::CVoucher* origVou;
  int32_t storedId;
  model::CusVouRec* cusVou = nullptr;  // points at cusCopy_ or is null
  int locked = 0;
  int audited = 0;
  int isNew;
  int scriptLocked;
  int lockedOld = 0;
  int nextOk, prevOk;
  int cfCount = 0;
  int cfFirst = 0;
  int cfPlace = -1;
  std::array<int, 100> cfOrder{};
  std::array<std::string, model::kCusMaxFields> cfValues;

 private:
  void SettleLock();
  void FillRemarks();
  void OnDateKillFocus();
  void ShowDate();
  void OnEditNote();
  void OnAddRemark();
  void OnAuditedClick();
  // Custom-field page (voudlg_custom.cpp).
  void InitCustomPage();
  bool FieldShown(int field) const;
  void ShowCfPage();
  bool ReadCfPage();
  void CfTurn(int delta);
  void OnCfData();
  int CfRowControl(int row) const { return cfRowCtl_[size_t(row)]; }
  std::string JoinCfValues() const;

  std::optional<model::CusVouRec> cusCopy_;
  dialogs::CAutoCombo remarkCombo_;
  std::array<dialogs::CAutoCombo, kCfRows> cfCombos_;
  std::array<dialogs::CNumEdit, kCfRows> cfEdits_;
  std::array<int, kCfRows> cfRowCtl_{};
  int okExitCode_ = 1;
};

// What voucher entry needs of the shell (filled when the shell registers
// the commands; tests fill what they use).
struct EntryServices {
  // The notes dialog in its voucher-note mode; true on OK with `text` set.
  core::Seam<bool(std::string& text, bool readOnly)> editNote{"vouentry::Services().editNote"};
  // The notes dialog in its remarks mode (line descriptions).
  core::Seam<bool(std::string& text, bool readOnly)> editRemark{"vouentry::Services().editRemark"};
  // "Search Accounts" over accounts (items 0) or items (1); true with the account.
  core::Seam<bool(int items, int& account)> findAccount{"vouentry::Services().findAccount"};
  // Runs an application command (Paste Voucher, Cash Bank, Multiple Vouchers).
  core::Seam<void(int command)> runCommand{"vouentry::Services().runCommand"};
};
EntryServices& Services();

}  // namespace vouentry
