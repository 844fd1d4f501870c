// CVouDlg: header fields, lock state, audit rights, note and remark, the
// date field and the OK/Cancel protocol shared by the entry dialogs.
#include "vouentry/voudlg.h"

#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/host/msgbox.h"
#include "core/store/sync.h"
#include "core/values/textutil.h"
#include "ids/dialogs/vouentry.h"
#include "model/accounts/acc.h"
#include "model/notes/stdrem.h"
#include "model/vouchers/numbering/vnum.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/ui/keys.h"
#include "vouentry/remarkfill.h"

namespace vouentry {

namespace vou = dlgid::vou;

// Built at the first call and the same object afterwards, so a service set once is seen by each
// dialog. A service may be unset, which OnEditNote tests for.
EntryServices& Services() {
  static EntryServices services;
  return services;
}

CVouDlg::CVouDlg(int templateId, const char* helpTopic, const EntryArgs& args)
    : CBaseDlg(templateId, args.parent, helpTopic),
      vouBuf(args.vou),
      origVou(args.orig),
      storedId(args.id),
      isNew(args.isNew),
      scriptLocked(args.scriptLocked),
      nextOk(args.nextOk),
      prevOk(args.prevOk) {
  // The custom type is copied and cusVou points into the dialog's own copy, so it does not depend
  // on how long the caller's lives.
  if (args.cusVou) {
    cusCopy_ = *args.cusVou;
    cusVou = &*cusCopy_;
  }
}

bool CVouDlg::OnInitDialog() {
  CenterOnParent();
  if (HasControl(vou::NoteText)) SetText(vou::NoteText, vouBuf->note);
  SetDefId(dialogs::ReturnForNextField() ? dialogs::kNextFieldId : int(ui::kIdOk));
  ShowDate();
  // One less than the field width, the same cut GetHeaderFields makes when reading back.
  SetLimit(vou::Num, int(model::kVNumWidth) - 1);
  SetText(vou::Num, vouBuf->hdr.vNum);
  SetLimit(vou::Ref, int(model::kRefWidth) - 1);
  SetText(vou::Ref, vouBuf->hdr.ref);
  remarkCombo_.Attach(*this, vou::Remark);
  SetLimit(vou::Remark, model::kMaxRemark);
  SetText(vou::Remark, vouBuf->remark);
  exitCode = 1;
  changed = 0;
  // Must come before the Audited rights below, which read audited and may extend locked.
  SettleLock();
  Enable(vou::Prev, prevOk != 0);
  Enable(vou::Next, nextOk != 0);
  FillRemarks();
  const uint32_t f = vouBuf->hdr.flags;
  // The box shows the opposite of its flag: kVfNoPost set means unticked. ReadStatusBoxes turns it
  // back.
  SetCheck(vou::Posted, (f & model::kVfNoPost) ? 0 : 1);
  SetCheck(vou::Canceled, (f & model::kVfCanceled) ? 1 : 0);
  SetCheck(vou::Audited, (f & model::kVfAudited) ? 1 : 0);
  // Who may change the Audited box: untick needs "Unlock Vouchers",
  // tick "Lock Vouchers"; without the right an audited voucher is read-only.
  const uint32_t right = audited ? core::kRightUnlockVouchers : core::kRightLockVouchers;
  if (core::Company().HasRight(right, 0, {.change = true})) {
    Enable(vou::Audited, locked == 0);
  } else {
    Enable(vou::Audited, false);
    locked = locked || audited;
  }
  // Keeps the lock as it stood on opening, for StartOk. An audited voucher whose user may untick
  // the box is not locked by that, so it can still be accepted.
  lockedOld = locked && !isNew;
  InitCustomPage();

  On(vou::Date, ui::kEnKillFocus, [this] { OnDateKillFocus(); });
  if (HasControl(vou::EditNote)) OnClick(vou::EditNote, [this] { OnEditNote(); });
  OnClick(vou::AddRemark, [this] { OnAddRemark(); });
  OnClick(vou::Audited, [this] { OnAuditedClick(); });
  OnClick(vou::Prev, [this] {
    // Set before OnOK, because BeginOk picks the code up there.
    exitCode = vou::Prev;
    OnOK();
  });
  OnClick(vou::Next, [this] {
    exitCode = vou::Next;
    OnOK();
  });
  OnClick(vou::CfNext, [this] { CfTurn(+1); });
  OnClick(vou::CfPrev, [this] { CfTurn(-1); });
  OnClick(vou::CfData, [this] { OnCfData(); });
  SetInitialFocus();
  return false;
}

// The first reason found is the one shown: the edit right, then the script, then a locked account.
// A new voucher can be locked here by the script alone. audited is kept apart from locked, since a
// user with the right can lift it.
void CVouDlg::SettleLock() {
  std::string status;
  locked = 0;
  if (!isNew) {
    std::string reason;
    if (!core::Company().CanEditVou(vouBuf->hdr.type, vouBuf->hdr.date, 0, &reason)) {
      locked = 1;
      status = reason;
    }
  }
  if (scriptLocked && !locked) {
    locked = 1;
    status = "This voucher is locked by script";
  }
  int32_t acc = -1;
  if (!isNew && !locked && model::VouChecks::FindLockedAcc(*vouBuf, acc)) {
    locked = 1;
    status = "Voucher is using locked account : " + model::AccList().GetAccName(acc);
  }
  audited = (vouBuf->hdr.flags & model::kVfAudited) ? 1 : 0;
  if (audited && !locked) status = "Voucher is audited";
  SetText(vou::Status, status);
}

void CVouDlg::FillRemarks() {
  const int type = vouBuf->hdr.type;
  DialogRemarkCombo combo(*this, vou::Remark);
  model::StdRem().FillCombo(type, combo);
  if (!vouBuf->remark.empty()) AddString(vou::Remark, vouBuf->remark);
  const std::string& last = model::VouList().LastRemark(type);
  if (!last.empty()) AddString(vou::Remark, last);
}

void CVouDlg::SetInitialFocus() {
  int id;
  // The header fields of a frozen voucher are disabled, so the focus goes to Cancel, a button with
  // no text to select.
  if (locked || audited) id = ui::kIdCancel;
  else if (core::Company().CurUser().editDate) id = vou::Date;
  else if (model::VNum().CanEdit(*vouBuf, isNew)) id = vou::Num;
  else id = vou::Ref;
  SetFocus(id);
  if (id != ui::kIdCancel) SetEditSel(id, 0, -1);
}

void CVouDlg::ShowDate() {
  SetText(vou::Date, core::DateText(vouBuf->hdr.date));
  SetText(vou::WeekDay, core::WeekDayName(core::WeekDay(vouBuf->hdr.date)));
}

// Parses without messages. A text that is no date stays in the field and hdr.date keeps its old
// value, so the complaint waits until OK.
void CVouDlg::OnDateKillFocus() {
  const std::string text = GetText(vou::Date).substr(0, 29);
  core::PackedDate d = vouBuf->hdr.date;
  if (!core::ParseDate(text.c_str(), d, 0)) {
    SetText(vou::WeekDay, "???");
    return;
  }
  vouBuf->hdr.date = d;
  // A series may restart by month or day: the preview follows the date.
  if (isNew) {
    model::VNum().PreviewNumber(*vouBuf);
    SetText(vou::Num, vouBuf->hdr.vNum);
  }
  ShowDate();
  // SetText may just have replaced the number, so its selection is made again if the focus has
  // moved there.
  if (FocusId() == vou::Num) SetEditSel(vou::Num, 0, -1);
  // Comes last, so an override finds the new date in the voucher; CVouPack reads its stock by it.
  OnDateChange();
}

void CVouDlg::EnableHeader() {
  const bool frozen = locked || audited;
  Show(vou::LockPic, frozen);
  for (int id : {vou::Posted, vou::Canceled, vou::DateLbl, vou::Date, vou::WeekDay, vou::RefLbl, vou::Ref,
                 vou::RemarkLbl, vou::Remark})
    if (HasControl(id)) Enable(id, !frozen);
  for (int r = 0; r < kCfRows; ++r)
    for (int id : {CfLabelId(r), CfComboId(r), CfDropId(r), CfEditId(r)})
      if (HasControl(id)) Enable(id, !frozen);
  const bool numEditable = !frozen && model::VNum().CanEdit(*vouBuf, isNew);
  Enable(vou::NumLbl, numEditable);
  Enable(vou::Num, numEditable);
  // The lock alone shuts OK, not the audit: a user who may untick Audited has to be able to save
  // that.
  Enable(ui::kIdOk, locked == 0);
}

void CVouDlg::UpdateAll() {
  EnableHeader();
  EnableControls();
}

// The date is left out because it needs parsing; it reaches the voucher through OnDateKillFocus or
// the header check of the derived dialog.
int CVouDlg::GetHeaderFields() {
  vouBuf->hdr.vNum = GetText(vou::Num).substr(0, model::kVNumWidth - 1);
  vouBuf->hdr.ref = GetText(vou::Ref).substr(0, model::kRefWidth - 1);
  vouBuf->remark = GetText(vou::Remark).substr(0, model::kMaxRemark);
  return 1;
}

void CVouDlg::ReadStatusBoxes() {
  uint32_t& f = vouBuf->hdr.flags;
  auto set = [&f](uint32_t bit, bool on) { f = on ? (f | bit) : (f & ~bit); };
  set(model::kVfNoPost, GetCheck(vou::Posted) == 0);
  set(model::kVfCanceled, GetCheck(vou::Canceled) != 0);
  set(model::kVfAudited, GetCheck(vou::Audited) != 0);
}

// Returns 1 when the key is dealt with and the caller must not move the focus. focusedId is filled
// in either way, so the caller can go on to treat its own controls.
int CVouDlg::OnEnterKey(int& focusedId) {
  focusedId = FocusId();
  if (ui::CurrentKeyMods().ctrl) {
    OnOK();
    return 1;
  }
  // The number field is disabled in this case, so the focus passes over it to the reference.
  if (focusedId == vou::Date && !model::VNum().CanEdit(*vouBuf, isNew)) {
    SetFocus(vou::Ref);
    SetEditSel(vou::Ref, 0, -1);
    return 1;
  }
  // On the last row of a page with more custom fields to come, Enter turns the page instead of
  // leaving it.
  if (focusedId == CfRowControl(kCfRows - 1) && cfFirst + kCfRows < cfCount) {
    CfTurn(+1);
    return 1;
  }
  return 0;
}

void CVouDlg::OnAuditedClick() {
  audited = GetCheck(vou::Audited) ? 1 : 0;
  UpdateAll();
}

void CVouDlg::OnEditNote() {
  if (!Services().editNote) return;
  std::string text = vouBuf->note;
  if (!Services().editNote(text, locked || audited)) return;
  if (text == vouBuf->note) return;
  // Trimmed before the cut, so blanks at the start do not use up the allowed length.
  vouBuf->note = core::Trim(text).substr(0, model::kMaxNote);
  if (HasControl(vou::NoteText)) SetText(vou::NoteText, vouBuf->note);
}

void CVouDlg::OnAddRemark() {
  const std::string text = GetText(vou::Remark).substr(0, model::kMaxRemark);
  if (!model::StdRem().Add(vouBuf->hdr.type, text)) return;
  DialogRemarkCombo combo(*this, vou::Remark);
  model::StdRem().FillCombo(vouBuf->hdr.type, combo);
}

// Sets the exit code aside and resets it to 1 until the voucher is accepted. Otherwise a Next
// refused by a check would make a later plain OK move on to the next voucher too.
void CVouDlg::BeginOk() {
  okExitCode_ = exitCode;
  exitCode = 1;
}

// OnOK calls this first and goes on when it gives 1. The OK button is disabled on a locked
// voucher, but Prev, Next and Ctrl+Enter call OnOK directly, and the lockedOld branch lets them
// close it with nothing marked as changed.
int CVouDlg::StartOk() {
  BeginOk();
  if (!SaveCustomFields()) return 0;
  if (lockedOld) {
    CloseLockedOk();
    return 0;
  }
  return 1;
}

int CVouDlg::CheckCanAccept() {
  // An edit asks the edit right (and says edit when the date is locked).
  core::CCompany& co = core::Company();
  const int32_t type = vouBuf->hdr.type, date = vouBuf->hdr.date;
  if (!(isNew ? co.CanAddVou(type, date, 1) : co.CanEditVou(type, date, 1))) return 0;
  int32_t acc = -1;
  if (model::VouChecks::FindLockedAcc(*vouBuf, acc)) {
    core::MsgBoxIdWarn(1377, model::AccList().GetAccName(acc), "accept", vouBuf->hdr.vNum);
    return 0;
  }
  return 1;
}

// Compares with the stored original, so a new voucher passes at once.
int CVouDlg::CheckAdjustedBill(int amountField, int partyField) {
  if (isNew || !origVou || storedId < 0) return 1;
  core::StartRead();
  const model::VouBillChange change = model::VouList().Checks().AdjustedBillChange(storedId, *origVou, *vouBuf);
  // The read ends before the message, so it is not held while the box waits for the user.
  core::EndRead();
  if (change == model::VouBillChange::kNone) return 1;
  core::MsgBoxIdWarn(model::VouChecks::kMsgEditAdjusted, origVou->hdr.vNum);
  const int field = change == model::VouBillChange::kAmount  ? amountField
                    : change == model::VouBillChange::kParty ? partyField
                                                             : int(vou::Date);
  if (IsEnabled(field)) SetFocus(field);
  return 0;
}

void CVouDlg::CloseLockedOk() {
  // The dialog ends with OK yet reports no change, while the exit code still carries Prev or Next.
  changed = 0;
  exitCode = okExitCode_;
  EndDialog(ui::kIdOk);
}

// Call it once the controls are read into vouBuf, since that is what gets compared. A new voucher
// counts as changed without comparison. If the user declines, the dialog stays open and exitCode
// stays at 1.
int CVouDlg::AcceptOk() {
  changed = isNew || !origVou || !model::CVouList::IsSame(*vouBuf, *origVou) ? 1 : 0;
  if (changed && core::Company().CurUser().confirmAccept && !core::MsgBoxIdYesNo(57700)) return 0;
  exitCode = okExitCode_;
  EndDialog(ui::kIdOk);
  return 1;
}

void CVouDlg::CancelVoucher() {
  // With no original to compare with, anything entered counts as a change. Declining to discard
  // keeps the dialog open.
  if (isNew || !origVou) changed = model::CVouList::IsBlank(*vouBuf) ? 0 : 1;
  else changed = model::CVouList::IsSame(*vouBuf, *origVou) ? 0 : 1;
  if (changed && core::Company().CurUser().confirmDiscard && !core::MsgBoxIdYesNo(57701)) return;
  EndDialog(ui::kIdCancel);
}

}  // namespace vouentry
