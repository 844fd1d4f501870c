// Account matrix blocks of text command files: per numbered matrix its
// totals and pairs by account or item name, written in the order the
// masters are written so that a new company gives the same file back.
#include <algorithm>
#include <cstdlib>

#include "core/company/global.h"
#include "core/host/host.h"
#include "exchange/txtblocks.h"
#include "model/accounts/acc.h"
#include "model/accounts/amat.h"
#include "platform/sys/fs.h"

namespace exchange {

namespace {

// Rows in the order the masters are exported: the two predefined accounts,
// cost centres, accounts, items, service heads.
std::vector<int> RowsInExportOrder() {
  model::CAccList& acc = model::AccList();
  std::vector<int> rows;
  for (int i = 0; i < 2; ++i)
    if (acc.IsLive(i)) rows.push_back(i);
  for (int kind : {2, 0, 1, 4})
    for (int i = kind == 1 ? 0 : 2; i < acc.GetRecCount(); ++i)
      if (acc.IsLive(i) && acc.GetKind(i) == kind) rows.push_back(i);
  return rows;
}

}  // namespace

void ImportAccMatrix(CTxtCmd& r) {
  core::GetHost().ProgressPush("Importing accmatrix ...");
  model::CAccMatrix mat;
  int32_t acc = -1, acc2 = -1;
  double amt = 0;
  for (;;) {
    const int32_t k = TxtCmdRead(r, tk::AccmatBeg, tk::AccmatEnd, {});
    if (k == 0 || k == tk::AccmatEnd) break;
    if (k == tk::Id) {
      const int32_t id = r.GetInt();
      if (id < -1 || id > 9999) r.Fail("Matrix number out of range");
      if (id != -1 && !mat.Open(id)) r.Fail("Matrix could not be opened");
    } else if (k == tk::AccmathdrBeg) {
      TxtCmdRead(r, tk::AccmathdrBeg, tk::AccmathdrEnd, {{tk::Acc, acc}, {tk::Item, acc}, {tk::Amt, amt}});
      if (mat.IsOpen()) mat.SetTotal(acc, amt);
    } else if (k == tk::AccmatvalBeg) {
      TxtCmdRead(r, tk::AccmatvalBeg, tk::AccmatvalEnd,
                 {{tk::Acc1, acc}, {tk::Item1, acc}, {tk::Acc2, acc2}, {tk::Item2, acc2}, {tk::Amt, amt}});
      if (mat.IsOpen()) mat.SetPair(acc, acc2, amt);
    }
  }
  mat.Close();
  core::GetHost().ProgressPop();
}

void ExportAccMatrices(CTxtCmd& w, FILE* f) {
  std::vector<std::string> names = plat::ListFolder(core::Global().CompanyPath(), "amat*");
  std::sort(names.begin(), names.end());
  const std::vector<int> rows = RowsInExportOrder();
  for (const std::string& name : names) {
    if (name.size() != 8 || name.find_first_not_of("0123456789", 4) != std::string::npos) continue;
    const int32_t id = std::atoi(name.c_str() + 4);
    model::CAccMatrix mat;
    if (!mat.Open(id)) continue;
    w.PutBeg(f, tk::AccmatBeg);
    w.PutInt(f, tk::Id, id);
    for (int row : rows) {
      const double total = mat.GetTotal(row);
      int cursor = -1;
      double amount = 0;
      const bool pairs = mat.NextPair(row, &cursor, &amount) != 0;
      if (total == 0 && !pairs) continue;
      w.PutBeg(f, tk::AccmathdrBeg);
      w.PutAcc(f, tk::Acc, row);
      w.PutAmt(f, tk::Amt, total);
      w.PutEnd(f, tk::AccmathdrEnd);
      for (cursor = -1; mat.NextPair(row, &cursor, &amount);) {
        w.PutBeg(f, tk::AccmatvalBeg);
        w.PutAcc(f, tk::Acc1, row);
        w.PutAcc(f, tk::Acc2, cursor);
        w.PutAmt(f, tk::Amt, amount);
        w.PutEnd(f, tk::AccmatvalEnd);
      }
    }
    w.PutEnd(f, tk::AccmatEnd);
    mat.Close();
  }
}

}  // namespace exchange
