// The browser window's voucher commands: delete the selected or the marked
// vouchers (61224, 1369, 1370; the batch in one quiet write section) and
// audit or un-audit them (rights "Lock Vouchers" and "Unlock Vouchers"; the
// batch in one write section).
#include "browsers/rows.h"
#include "browsers/runner.h"
#include "browsers/ui/browsedlg.h"
#include "core/company/comphdr.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "dialogs/pickdlg.h"
#include "ids/commands.h"
#include "ids/dialogs/browsers.h"
#include "model/vouchers/store/voulist.h"
#include "platform/sys/codec.h"

namespace browsers {

namespace browse = dlgid::browse;

namespace {

// The store's before-delete handler on voucher `id` as it is stored; true
// when there is none, the voucher is gone or the handler allows it.
bool BeforeDeleteAllows(int32_t id) {
  const auto& hook = model::VouList().hooks.beforeDelete;
  if (!hook) return true;
  model::CVoucher v(0);
  const int reading = core::StartRead();
  const bool there = model::VouList().Read(id, v, model::kVpItems | model::kVpLines | model::kVpSplits) != 0;
  if (reading) core::EndRead();
  return !there || hook(v, id);
}

// The store's before-delete handler left out while held (it has run for
// each voucher already) and put back after, listeners and all.
class MutedBeforeDelete {
 public:
  MutedBeforeDelete() : kept_(model::VouList().hooks.beforeDelete) { model::VouList().hooks.beforeDelete = nullptr; }
  ~MutedBeforeDelete() { model::VouList().hooks.beforeDelete = kept_; }
  MutedBeforeDelete(const MutedBeforeDelete&) = delete;
  MutedBeforeDelete& operator=(const MutedBeforeDelete&) = delete;

 private:
  decltype(model::CVouList::Hooks::beforeDelete) kept_;
};

}  // namespace

// The voucher id column of the current cell: the nearest key column of
// type 7 at or left of it (declared index), -1 when none.
int CBrowseDlg::VoucherKey() const {
  for (int c = DeclaredIndex(Def().curCol); c >= 0; --c) {
    const BrCol& col = ctx_->run.cols[size_t(c)];
    if (col.flags & kColId) return col.type == kColTypeVoucher ? c : -1;
  }
  return -1;
}

void CBrowseDlg::OnDelete() {
  const int key = VoucherKey();
  if (RowCount() == 0 || key < 0) return;
  uint32_t f = 0;
  const int32_t id = GetCellInt(ctx_->run, Def().curRow, key, &f);
  if (id == -1 && !(f & kCellBlank)) return;
  const bool selected = !(f & kCellBlank) && id != -1;
  // A user who may change nothing is told so before anything is asked.
  if (!core::Company().HasRight(0, 0, {.change = true, .tell = true})) return;
  int choice = 1;
  if (marked_) {
    dialogs::CRadioListDlg dlg("Delete Vouchers", false);
    if (selected) dlg.AddChoice("&Delete Selected Voucher", 1);
    dlg.AddChoice("Delete &Marked Vouchers", 2);
    choice = dlg.DoModal();
    if (choice != 1 && choice != 2) return;
  } else if (!selected) {
    return;
  }
  if (choice == 1) {
    // The right (and the lock date) before the question.
    model::VouHdr h;
    if (!model::VouList().GetHdr(id, h) || !core::Company().CanDeleteVou(h.type, h.date, 1)) return;
    if (!core::MsgBoxIdYesNo(61224, "the selected voucher")) return;
    if (model::VouList().Delete(id, {.tell = true})) EndDialog(kEndRegenerate);
    return;
  }
  if (!MayDeleteAnyMarked(key)) return;
  if (!core::MsgBoxIdYesNo(1369, marked_)) return;
  core::CProgressMsg& progress = core::Global().progress;
  progress.Start("Deleting vouchers...", RowCount());
  // The before-delete handler (a company script may ask the person) runs
  // for every marked voucher before the section; the deletes inside it do
  // not ask again, and their refusals are counted and told after it.
  std::vector<int32_t> ids;
  int failed = 0;
  for (int32_t r = 0; r < RowCount(); ++r) {
    if (!(GetRowFlags(r) & kCellMarked)) continue;
    const int32_t v = GetCellInt(ctx_->run, r, key, &f);
    if ((f & kCellBlank) || v == -1) continue;
    if (BeforeDeleteAllows(v)) ids.push_back(v);
    else ++failed;
  }
  bool held = false;
  {
    const MutedBeforeDelete muted;
    core::WriteSection section(core::SectionId::kDeleteMarked);
    held = section.held();
    for (size_t i = 0; held && i < ids.size(); ++i) {
      progress.SetPos(int(i));
      if (!model::VouList().Delete(ids[i])) ++failed;
    }
  }
  if (held) EndDialog(kEndRegenerate);
  progress.End();
  if (failed) core::MsgBoxIdWarn(1370, failed);
}


// Before the question of a batch delete: when no marked voucher may be
// deleted, the first one's refusal is told and false returned.
bool CBrowseDlg::MayDeleteAnyMarked(int key) const {
  int32_t first = -1;
  model::VouHdr h;
  for (int32_t r = 0; r < RowCount(); ++r) {
    if (!(GetRowFlags(r) & kCellMarked)) continue;
    uint32_t f = 0;
    const int32_t v = GetCellInt(ctx_->run, r, key, &f);
    if ((f & kCellBlank) || v == -1 || !model::VouList().GetHdr(v, h)) continue;
    if (core::Company().CanDeleteVou(h.type, h.date, 0)) return true;
    if (first < 0) first = v;
  }
  if (first >= 0 && model::VouList().GetHdr(first, h)) core::Company().CanDeleteVou(h.type, h.date, 1);
  return false;
}

void CBrowseDlg::OnAudit() {
  const int key = VoucherKey();
  if (RowCount() == 0 || key < 0) return;
  BrDef& d = Def();
  uint32_t f = 0;
  const int32_t id = GetCellInt(ctx_->run, d.curRow, key, &f);
  const bool usable = !(f & kCellBlank) && id != -1 && GetMarkState(d.curRow) != 0;
  model::VouHdr h;
  const bool audited = usable && model::VouList().GetHdr(id, h) && (h.flags & model::kVfAudited);
  core::CCompany& co = core::Company();
  const bool mayLock = co.HasRight(core::kRightLockVouchers, 0, {.change = true}) != 0;
  const bool mayUnlock = co.HasRight(core::kRightUnlockVouchers, 0, {.change = true}) != 0;
  auto toggle = [&] {
    if (audited ? !mayUnlock : !mayLock) return;
    SetRowAudited(d.curRow, key, id, !audited);
  };
  if (!marked_) {
    if (usable) toggle();
    Invalidate();
    return;
  }
  dialogs::CRadioListDlg dlg("Audit", false);
  if (usable && (audited ? mayUnlock : mayLock))
    dlg.AddChoice(audited ? "UnAudit &Selected Voucher" : "Audit &Selected Voucher", 1);
  if (mayLock) dlg.AddChoice("&Audit Marked Vouchers", 2);
  if (mayUnlock) dlg.AddChoice("&UnAudit Marked Vouchers", 3);
  const int choice = dlg.DoModal();
  if (choice == 1) {
    toggle();
  } else if (choice == 2 || choice == 3) {
    core::WriteSection section(core::SectionId::kMarkVouchers);
    for (int32_t r = 0; section && r < RowCount(); ++r) {
      if (!(GetRowFlags(r) & kCellMarked)) continue;
      const int32_t v = GetCellInt(ctx_->run, r, key, &f);
      if (!(f & kCellBlank) && v != -1) SetRowAudited(r, key, v, choice == 2);
    }
  }
  Invalidate();
}

// Sets or clears the audited bit of a voucher and, once the store wrote it,
// of its row's status.
void CBrowseDlg::SetRowAudited(int32_t row, int keyDeclared, int32_t id, bool on) {
  (void)keyDeclared;
  if (!model::VouList().SetAudited(id, on ? 1 : 0)) return;
  const int status = GetVouStatus(row);
  uint8_t b[4];
  plat::PutI32(b, 0, on ? (status | 1) : (status & ~1));
  ctx_->run.table.RewriteBytes(row, ctx_->run.cols[1].cellOffset + 4, b, 4);
}

}  // namespace browsers
