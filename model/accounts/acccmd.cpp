// Commands of the account list that open dialogs (through the seams of
// CAccList::dialogs, filled by the master dialogs).
#include "core/company/comphdr.h"
#include "core/company/company.h"
#include "core/values/date.h"
#include "core/host/msgbox.h"
#include "model/accounts/acc.h"
#include "model/books_env.h"
#include "model/groups/grprec.h"

namespace model {

int CAccList::NewAccDlg(int kind) {
  uint32_t right = kind == kKindItem ? core::kRightItemEdit : core::kRightAccEdit;
  if (!core::Company().HasRight(right, 0, {.change = true, .tell = true})) return -1;
  if (!dialogs.editAccount) return -1;
  AccRec rec;
  InitAccRec(rec);
  double sale = 0, purc = 0;
  // An entry the books refuse (they said why) comes back as it was typed
  // where editing it may mend the refusal, not where nothing typed can.
  int index = -1;
  while (index < 0) {
    if (!dialogs.editAccount(rec, kind, sale, purc)) return -1;
    Refusal refused = Refusal::kNone;
    index = AddAcc(rec, nullptr, &refused);
    if (index < 0 && refused != Refusal::kEntry) return -1;
  }
  if (kind == kKindItem && dialogs.setCommonPrices) dialogs.setCommonPrices(index, sale, purc);
  return index;
}

void CAccList::StockCheck() {
  if (!dialogs.askDate || !dialogs.stockCheck) return;
  const core::CompHdr& hdr = core::Company().hdr;
  int32_t date = hdr.curDate;
  for (;;) {
    if (!dialogs.askDate("Stock Check Date", date)) return;
    if (date < hdr.lockDate) {
      core::MsgBoxIdWarn(1355, core::DateText(core::AddDays(hdr.lockDate, -1)), "edit stock level");
      continue;
    }
    int books = env::BooksCount();
    if (date < 0 || core::MonthOf(date) >= books) {
      int32_t last = core::MakeDate(books - 1, core::DaysInMonth(books - 1));
      core::MsgBoxIdWarn(1387, books > 0 ? core::DateText(last) : "");
      continue;
    }
    dialogs.stockCheck(date);
    return;
  }
}

void CAccList::EditStock(int account) {
  if (IsLive(account) && dialogs.editStock) dialogs.editStock(account);
}

void CAccList::ReplaceAccCmd() {
  // Asked before the dialog (and the rebuild after it) as well as where the
  // vouchers are rewritten.
  if (!dialogs.replaceAccount || !dialogs.replaceInVouchers || core::RefuseIfBooksClosed()) return;
  int from = -1, to = -1;
  if (!dialogs.replaceAccount(from, to)) return;
  if (!IsLive(from) || !IsLive(to)) return;  // the same account twice runs too, and reports
  dialogs.replaceInVouchers(from, to);
  core::Company().RebuildBooks();
}

}  // namespace model
