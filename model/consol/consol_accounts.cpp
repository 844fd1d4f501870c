// The member's live accounts with their monthly posting rows to "expacc",
// and back into the consolidated company at the same absolute months.
#include <algorithm>
#include <vector>

#include "core/values/date.h"
#include "model/accounts/acc.h"
#include "model/books_env.h"
#include "model/consol/consol_file.h"
#include "model/consol/consol_scan.h"
#include "model/consol/consolrec.h"
#include "model/groups/grp.h"

namespace model {

namespace {

constexpr size_t kMaxExportDescr = 119;

}  // namespace

int CAccList::ExportConsol(const std::string& path, core::DateRange range) {
  const int months = ConsolMonths(range);
  if (!months) return 0;
  const int first = core::MonthOf(range.from);
  // The member is open only to read: no books are made for the range. A
  // month past its books is read as one with nothing posted, brought
  // forward the balance at their end (as the books would be grown).
  const int books = env::BooksCount();
  ConsolWriter out(path, ExpAccRow::kSize);
  if (!out.ok()) return 0;
  std::vector<uint8_t> buf(ExpAccRow::kSize);
  CGrpList& grp = GrpList();
  for (int r = 0; r < count_; ++r) {
    if (!IsLive(r)) continue;
    AccRec rec;
    if (!GetAcc(r, rec)) continue;
    ExpAccRow row;
    row.name = rec.name;
    row.code = rec.code;
    row.descr = rec.descr.substr(0, kMaxExportDescr);
    const int g = GetGroup(r);
    row.group = grp.GetName(g);
    row.groupPredef = CGrpList::IsPredefined(g) ? 1 : 0;
    row.kind = grp.GetKind(g);
    row.opening = GetBalAtStart(r, range.from);
    for (int m = 0; m < months; ++m) {
      PostRow& month = row.rows[size_t(m)];
      if (first + m < books)
        ReadPostRow(first + m, r, month);
      else
        month = PostRow{.opening = GetBal(r, -1)};
    }
    row.Store(buf.data());
    if (!out.Put(buf.data())) break;
  }
  return out.Finish() ? 1 : 0;
}

int CAccList::ImportConsol(const std::string& path, core::DateRange range, const std::string& shortName,
                           int member) {
  CGrpList& grp = GrpList();
  const int months = ConsolMonths(range);
  // The rename map served this member's groups and accounts: it goes with
  // the end of the import, whatever the outcome.
  struct MapEnd {
    CGrpList& g;
    ~MapEnd() { g.ClearImportMap(); }
  } mapEnd{grp};
  if (!months) return 0;
  const int first = core::MonthOf(range.from);
  // The whole file first: a torn row, a damaged figure or a group that
  // cannot be found ends the import before it changes anything.
  const ConsolScan scan = ScanExpAcc(path, months, [&](const ExpAccRow& row) {
    return grp.FindImportParent(row.group, row.groupPredef, shortName, row.kind) >= 0;
  });
  if (scan != kScanOk) return 0;
  const ConsolScan taken = ScanExpAcc(path, months, [&](const ExpAccRow& row) {
    AccRec rec;
    InitAccRec(rec);
    rec.name = CGrpList::ImportName(row.name, shortName);  // no renaming on a clash
    rec.code = row.code;
    rec.descr = row.descr;
    rec.parent = grp.FindImportParent(row.group, row.groupPredef, shortName, row.kind);
    rec.opBal = row.opening;
    rec.member = member;
    // The consolidated books are made again whole, every month of them:
    // the lock does not hold the member's opening back.
    const int acc = AddMaster(rec, nullptr, true, nullptr);
    if (acc < 0) return true;  // a clash (61207 shown): skipped
    PostVoucher(core::MakeDate(first + months - 1, 1));
    for (int m = 0; m < months; ++m) WritePostRow(first + m, acc, row.rows[size_t(m)]);
    // The months after the range carry the last month's closing balance.
    ForwardBalance(acc, first + months - 1);
    return true;
  });
  return taken == kScanOk ? 1 : 0;
}

}  // namespace model
