// CVouPartyEdit: account lines with totals and the checks of a balanced voucher.
#include "vouentry/vouparty.h"

#include "core/values/amount.h"
#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/host/msgbox.h"
#include "core/values/textutil.h"
#include "ids/dialogs/vouentry.h"
#include "model/accounts/acc.h"
#include "model/vouchers/numbering/vnum.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"

namespace vouentry {

namespace vou_party_edit = dlgid::vou_party_edit;
namespace vou = dlgid::vou;

namespace {
int Dec() { return core::CompanyCtx().decimals; }
std::string Amt(double x) { return core::Trim(core::AmtText(x, Dec())); }
}  // namespace

CVouPartyEdit::CVouPartyEdit(const EntryArgs& args) : CAccLinesDlg(vou_party_edit::kDialog, "DLG_VOUEDIT.HTM", args) {
  balanced_ = 1;
}

bool CVouPartyEdit::OnInitDialog() {
  // Calling CVouDlg directly bypasses any OnInitDialog of CAccLinesDlg, the direct base, so the
  // line setup is done here through InitLines.
  CVouDlg::OnInitDialog();
  InitLines();
  const char* typeName = model::kVouType[vouBuf->hdr.type].name;
  SetWindowText(cusVou ? cusVou->name + " (" + typeName + ")" : std::string(typeName));
  Show(vou_party_edit::Add, !FixedEntries());
  Show(vou_party_edit::Delete, !FixedEntries());
  UpdateAll();
  SetInitialFocus();
  return false;
}

void CVouPartyEdit::EnableControls() {
  Enable(vou_party_edit::Add, !locked && !audited);
  Enable(vou_party_edit::Delete, !locked && !audited);
}

std::string CVouPartyEdit::CellText(int row, int col) const {
  if (row < 0 || row >= vouBuf->hdr.cASplit) return {};
  const model::ASplit& l = vouBuf->lines[size_t(row)];
  if (col == 0) return l.acc >= 0 ? model::AccList().GetAccName(l.acc) : std::string();
  // The sign of the amount picks the column: -250 shows only in column 2 and 250 only in column 1.
  // Zero is not below zero, so it counts as a debit.
  const bool credit = core::AmtLt(l.amt, 0, Dec()) != 0;
  return (col == 2) == credit ? Amt(l.amt) : std::string();
}

void CVouPartyEdit::RefreshList() {
  // The selection is saved before the row count changes and put back afterwards, so a refresh
  // keeps the user's place.
  list_.SaveSel();
  list_.SetRowCount(vouBuf->hdr.cASplit);
  const LineTotals totals = SumLines(0);
  list_.RestoreSel();
  ShowTotals(totals);
}

void CVouPartyEdit::OnAdd() { AddLine(std::nullopt, balancing_); }

void CVouPartyEdit::OnListFocus() {
  // The work below may bring the focus back to the list; the flag makes such a nested call return
  // at once.
  if (inListFocus_) return;
  inListFocus_ = true;
  if (FixedEntries() && vouBuf->hdr.cASplit == 0) {
    OnModify();
  } else if (!locked && !audited && (vouBuf->hdr.cASplit == 0 || !balanced_)) {
    // A cancel left from an earlier visit would end the loop after one line. The loop adds before
    // it tests, because balanced_ starts at 1 even when there are no lines yet.
    addCancelled_ = 0;
    do OnAdd();
    while (!addCancelled_ && !balanced_);
  }
  SetFocus(vou::Remark);
  SetEditSel(vou::Remark, 0, -1);
  inListFocus_ = false;
}

int CVouPartyEdit::ReadHeader(bool silent) {
  GetHeaderFields();
  const std::string text = GetText(vou::Date).substr(0, 30);
  core::PackedDate d = vouBuf->hdr.date;
  // d is a copy, so a date that fails leaves the header unchanged. Silent mode still parses the
  // text but skips the voucher date check.
  if (!core::ParseDate(text.c_str(), d, silent ? 0 : 1) || (!silent && !core::CheckVouDate(d, DateAction()))) {
    SetFocus(vou::Date);
    return 0;
  }
  vouBuf->hdr.date = d;
  if (core::Trim(vouBuf->hdr.vNum).empty() && !model::VNum().AllowBlank(*vouBuf)) {
    if (!silent) core::MsgBoxIdWarn(1263);
    SetFocus(vou::Num);
    return 0;
  }
  ReadStatusBoxes();
  return 1;
}

}  // namespace vouentry
