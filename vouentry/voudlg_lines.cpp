// CVouDlg: the line steps shared by the entry dialogs: a new item line,
// adding an account line and the checks of a balanced voucher.
#include "vouentry/voudlg.h"

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/host/msgbox.h"
#include "model/vouchers/buffer/voubuf.h"
#include "model/vouchers/store/voulist.h"
#include "vouentry/asplit.h"
#include "vouentry/blankline.h"

namespace vouentry {

int CVouDlg::NewItemLine() {
  const int n = vouBuf->hdr.cISplit;
  // The store refuses a voucher holding kMaxISplit item lines.
  if (n >= model::kMaxISplit - 1) {
    core::MsgBoxIdWarn(57686);
    return -1;
  }
  ClearItemLine(*vouBuf, n);
  return n;
}

int CVouDlg::AddAccountLine(std::optional<int32_t> acc, double amt) {
  const int n = vouBuf->hdr.cASplit;
  // The store keeps fewer than kMaxASplit lines.
  if (n >= model::kMaxASplit - 1) {
    core::MsgBoxIdWarn(57687);
    return 0;
  }
  ClearAccountLine(*vouBuf, n);
  if (acc) vouBuf->lines[size_t(n)].acc = *acc;
  vouBuf->lines[size_t(n)].amt = amt;
  CASplit dlg(*vouBuf, origVou, n, {.newLine = true, .readOnly = locked || audited}, cusVou, Handle());
  return dlg.DoModal() == ui::kIdOk ? 1 : 0;
}

int CVouDlg::CheckBalancedLines() {
  const int count = vouBuf->hdr.cASplit;
  if (count < 2) {
    core::MsgBoxIdWarn(57699);
    return 0;
  }
  for (int n = 0; n < count; ++n) {
    if (vouBuf->lines[size_t(n)].acc < 0) {
      core::MsgBoxIdWarn(1395, n + 1);
      return 0;
    }
  }
  if (!model::LinesBalance(*vouBuf, core::CompanyCtx().decimals)) {
    core::MsgBoxIdWarn(57736);
    return 0;
  }
  return 1;
}

}  // namespace vouentry
