// The books of two company folders compared in words (restore_words.h):
// postings by account and month, register totals by day and type, the
// vouchers a day lists, and the other files by what they hold.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "core/values/date.h"
#include "core/values/textutil.h"
#include "exchange/restore_words.h"
#include "model/accounts/accrec.h"
#include "model/accounts/postrow.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/sys/fs.h"

namespace exchange::restore {
namespace {

// Turns the differences between two company folders into sentences. PostingWords and RegisterWords
// read the same table from both folders, step through it by row number and word only the rows that
// differ; ListedByDay and DayIndexMadeAnew look at one folder's day index instead. Rec finds a row
// in the bytes read and gives null past the last whole one: with rows of 100 bytes and a file of
// 250, rows 0 and 1 are found, row 2 is not. Its pointer leads into those bytes, which must
// outlive it.
const uint8_t* Rec(const std::string& bytes, size_t size, size_t i) {
  return (i + 1) * size <= bytes.size() ? reinterpret_cast<const uint8_t*>(bytes.data()) + i * size : nullptr;
}

// "300.00 become 600.00", or "300.00 stay" when equal, of a plural (the
// debits); "250.00 Cr becomes 0.00" of a balance.
std::string Become(double was, double is) {
  return was == is ? AmountWords(was) + " stay" : AmountWords(was) + " become " + AmountWords(is);
}
std::string BalanceBecomes(double was, double is) {
  return was == is ? BalanceWords(was) + " stays" : BalanceWords(was) + " becomes " + BalanceWords(is);
}

}  // namespace

std::vector<std::string> PostingWords(const std::string& a, const std::string& b, const std::string& name,
                                      const std::string& named) {
  std::vector<std::string> out;
  const std::string pa = ReadAll(plat::JoinPath(a, name)), pb = ReadAll(plat::JoinPath(b, name));
  const std::string accounts = ReadAll(plat::JoinPath(named, "accounts"));
  const MasterKinds kinds(named);
  const HdrForm form = ReadHdrForm(named);
  // The month comes from the file name after its first letter: "t0012" gives 12.
  const int32_t month = std::atoi(name.c_str() + 1);
  const model::PostRow none;
  // The longer file sets the count; a row only one side has is compared with a blank one, so blank
  // rows added at the end say nothing.
  for (size_t i = 0; i < std::max(pa.size(), pb.size()) / model::kPostRowSize; ++i) {
    const uint8_t* ra = Rec(pa, model::kPostRowSize, i);
    const uint8_t* rb = Rec(pb, model::kPostRowSize, i);
    const model::PostRow x = ra ? model::DecodePostRow(ra) : none, y = rb ? model::DecodePostRow(rb) : none;
    // As figures: a zero stored as -0.0 is the 0.00 a rebuild writes.
    if (x == y) continue;
    double drX = 0, crX = 0, drY = 0, crY = 0;
    for (int d = 0; d < model::kDaySlots; ++d) {
      drX += x.dr[d], crX += x.cr[d], drY += y.dr[d], crY += y.cr[d];
    }
    // The posting row number is also the row in accounts, read from the named folder for both
    // sides; past its end the line says "master 17" for row 17.
    const uint8_t* acc = Rec(accounts, model::kAccRecSize, i);
    const model::AccRec r = acc ? model::DecodeAccRec(acc) : model::AccRec{};
    std::string line = (acc ? kinds.Words(r.parent, r.name) : "master " + std::to_string(i)) + ", " +
                       BooksMonthWords(month, form) + ":";
    // Where the month's totals differ, they are told and the single days are not; a changed forced
    // balance is told either way.
    const bool totals = drX != drY || crX != crY;
    if (totals) line += " debits " + Become(drX, drY) + ", credits " + Become(crX, crY) + ",";
    if (x.opening != y.opening) line += " brought forward " + BalanceBecomes(x.opening, y.opening) + ",";
    // The same totals: the days they fall on; a forced balance; else the
    // count of what was posted.
    for (int d = 0; d < model::kDaySlots; ++d) {
      // With equal totals, a debit of 50.00 moved from the 3rd to the 4th gives two phrases: 50.00
      // become 0.00 on the one day, 0.00 become 50.00 on the other.
      const std::string day = DateWords(core::MakeDate(month, d + 1), form);
      if (!totals && (x.dr[d] != y.dr[d] || x.cr[d] != y.cr[d]))
        line += " " + day + ": debits " + Become(x.dr[d], y.dr[d]) + ", credits " + Become(x.cr[d], y.cr[d]) + ",";
      const bool forcedX = x.flag[d] != 0, forcedY = y.flag[d] != 0;
      if (forcedX != forcedY || (forcedX && x.forced[d] != y.forced[d]))
        line += " the balance forced on " + day + " " + (forcedX ? BalanceWords(x.forced[d]) : "none") + " becomes " +
                (forcedY ? BalanceWords(y.forced[d]) : "none") + ",";
    }
    if (line.back() == ':' && x.count != y.count)
      line += " amounts posted " + std::to_string(x.count) + " become " + std::to_string(y.count) + ",";
    // Each phrase ends in a comma, so a colon here means none was added. The rows do differ, so
    // something must be said, and the pop below then removes a comma, not the colon.
    if (line.back() == ':') line += " what is posted changes,";
    line.pop_back();
    out.push_back(line);
  }
  return out;
}

std::vector<std::string> RegisterWords(const std::string& a, const std::string& b) {
  std::vector<std::string> out;
  const std::string ra = ReadAll(plat::JoinPath(a, "regTot")), rb = ReadAll(plat::JoinPath(b, "regTot"));
  const HdrForm form = ReadHdrForm(b);
  const model::RegTotRec none;
  for (size_t day = 0; day < std::max(ra.size(), rb.size()) / model::kRegTotRecSize; ++day) {
    const uint8_t* pa = Rec(ra, model::kRegTotRecSize, day);
    const uint8_t* pb = Rec(rb, model::kRegTotRecSize, day);
    model::RegTotRec x = none, y = none;
    if (pa) x.Load(pa);
    if (pb) y.Load(pb);
    if (x == y) continue;
    std::string line = "register of " + DateWords(model::DayNumberDate(int32_t(day)), form) + ":";
    auto said = [](int32_t count, double amount) {
      return count || amount ? std::to_string(count) + " for " + AmountWords(amount) : std::string("none");
    };
    for (int t = 0; t < model::kVouTypeCount; ++t)
      if (x.count[t] != y.count[t] || x.amount[t] != y.amount[t])
        line += std::string(" ") + model::kVouType[t].name + " " + said(x.count[t], x.amount[t]) + " becomes " +
                said(y.count[t], y.amount[t]) + ";";
    line.pop_back();
    out.push_back(line);
  }
  return out;
}

std::vector<bool> ListedByDay(const std::string& folder, size_t count) {
  std::vector<bool> listed(count, false);
  const std::string days = ReadAll(plat::JoinPath(folder, "prboes"));
  const VoucherFiles vouchers(folder);
  size_t steps = 0;  // a looping chain ends when every voucher was walked
  for (size_t d = 0; d < days.size() / model::kDayRecSize; ++d) {
    model::DayRec r;
    r.Load(Rec(days, model::kDayRecSize, d));
    // Follows one day's chain from first over each header's next: first 4, then next 2, then -1
    // marks vouchers 4 and 2. The steps are counted over all days together, so a chain 3, 5, 3
    // ends as well; an id at or past count ends its chain too.
    for (int32_t id = r.first; id >= 0 && size_t(id) < count && steps <= count; ++steps) {
      listed[size_t(id)] = true;
      id = size_t(id) < vouchers.Count() ? vouchers.Hdr(size_t(id)).next : -1;
    }
  }
  return listed;
}

bool DayIndexMadeAnew(const std::string& folder) {
  for (const char* table : {"prboes", "regTot"}) {
    const std::string path = plat::JoinPath(folder, table);
    // Both files must exist and be empty: one that is missing or holds a single byte gives false.
    if (!plat::FileExists(path) || !ReadAll(path).empty()) return false;
  }
  return true;
}

}  // namespace exchange::restore
