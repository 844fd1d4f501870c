// The words of a restore's questions (see restore_changes.h).
#include "exchange/restore_changes.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <vector>

#include "core/company/company.h"
#include "core/company/comphdr.h"
#include "core/host/msgbox.h"
#include "model/accounts/accrec.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/posting/oslist.h"
#include "model/vouchers/buffer/vourec.h"
#include "platform/sys/codec.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"
#include "exchange/listed_lines.h"
#include "exchange/restore_figures.h"
#include "exchange/restore_words.h"

namespace exchange {
namespace {

using restore::FileWords;
using restore::ListedByDay;
using restore::PostingWords;
using restore::ReadAll;
using restore::RegisterWords;

// Files an open writes for its own session, whatever the company holds.
const std::set<std::string>& SessionFiles() {
  static const std::set<std::string> names = {"sync", "commits", "access", "exUser", "qlock",
                                              "audInfo", "accver", "rebuild.log", "company.$$$"};
  return names;
}

// Every file below `folder`, by its path from there.
void ListTree(const std::string& folder, const std::string& prefix, std::set<std::string>& out) {
  for (const std::string& f : plat::ListFolder(folder, "*")) out.insert(prefix + f);
  for (const std::string& d : plat::ListFolder(folder, "*", true))
    ListTree(plat::JoinPath(folder, d), prefix + d + "/", out);
}

// The bill list and the document list of a company folder.
struct Lists {
  explicit Lists(const std::string& folder)
      : bills(ReadAll(plat::JoinPath(folder, "osblist"))), documents(ReadAll(plat::JoinPath(folder, "osDoclst"))) {}
  // The row `index` of the list a voucher of `type` keeps its bill in.
  model::OsListRec Row(int32_t type, int32_t index) const {
    const bool document = model::IsVouType(type) && (model::kVouType[type].classBits & model::kVcPending);
    const std::string& bytes = document ? documents : bills;
    model::OsListRec r;
    if (index >= 0 && size_t(index) < bytes.size() / model::kOsbListRecSize)
      r.Load(reinterpret_cast<const uint8_t*>(bytes.data()) + size_t(index) * model::kOsbListRecSize);
    return r;
  }
  std::string bills, documents;
};

// One voucher's header in two folders says the same, its bill's row taken
// by what the row holds, not where it is; with `links`, its day link too.
bool SameVoucher(model::VouHdr a, model::VouHdr b, const Lists& listsA, const Lists& listsB, bool links) {
  if (!links) a.next = b.next = 0;
  if ((a.billRec == -1) != (b.billRec == -1)) return false;
  if (a.billRec != -1) {
    if (!(listsA.Row(a.type, a.billRec) == listsB.Row(b.type, b.billRec))) return false;
    a.billRec = b.billRec = 0;
  }
  return a == b;
}

// Lines of one kind under their title; a line said already (two files of
// one kind of data) is not said again.
class Lines {
 public:
  void Add(const std::string& line) {
    if (said_.insert(line).second) lines_.Add(line);
  }
  bool Any() const { return lines_.Any(); }
  void Section(std::string& text, const char* title) const {
    if (Any()) text += std::string(title) + ":\n" + lines_.Text("  ", "\n");
  }

 private:
  ListedLines lines_;
  std::set<std::string> said_;
};

// The files the open and the rebuild changed, each with what became of it
// ('r' removed, 'm' made, 'w' rewritten); the program's own markers and
// session files left out.
std::vector<std::pair<std::string, char>> ChangedFiles(const std::string& archived, const std::string& rebuilt,
                                                       bool listsSame, bool voulistSame) {
  std::set<std::string> names;
  ListTree(archived, "", names);
  ListTree(rebuilt, "", names);
  std::vector<std::pair<std::string, char>> changed;
  for (const std::string& name : names) {
    if (SessionFiles().count(name) || name.rfind("compopen.", 0) == 0 || name == core::CCompany::kRebuildMarker)
      continue;
    const std::string a = plat::JoinPath(archived, name), b = plat::JoinPath(rebuilt, name);
    const bool inA = plat::FileExists(a), inB = plat::FileExists(b);
    // A counter agrees with its table (the check of the unpacked files and
    // the open saw to it): the table says what changed.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ctr") == 0) continue;
    if (inA && inB && restore::SameHeld(name, ReadAll(a), ReadAll(b), plat::FileExists(a + ".ctr"))) continue;
    // Rows given out again in voucher order by the rebuild.
    if (inA && inB && listsSame && (name == "osblist" || name == "osDoclst")) continue;
    if (inA && inB && voulistSame && name == "voulist") continue;
    changed.emplace_back(name, !inB ? 'r' : !inA ? 'm' : 'w');
  }
  return changed;
}

// The masters removed, added or renamed, each by its kind.
void MasterLines(const std::string& archived, const std::string& rebuilt, Lines& out) {
  const std::string ma = ReadAll(plat::JoinPath(archived, "accounts")),
                    mb = ReadAll(plat::JoinPath(rebuilt, "accounts"));
  const restore::MasterKinds kindsA(archived), kindsB(rebuilt);
  const size_t na = ma.size() / model::kAccRecSize, nb = mb.size() / model::kAccRecSize;
  for (size_t i = 0; i < std::max(na, nb); ++i) {
    model::AccRec a, b;
    if (i < na) a = model::DecodeAccRec(reinterpret_cast<const uint8_t*>(ma.data()) + i * model::kAccRecSize);
    if (i < nb) b = model::DecodeAccRec(reinterpret_cast<const uint8_t*>(mb.data()) + i * model::kAccRecSize);
    const bool inA = i < na && !a.IsDeleted(), inB = i < nb && !b.IsDeleted();
    if (inA && !inB)
      out.Add(kindsA.Words(a.parent, a.name) + " removed");
    else if (!inA && inB)
      out.Add(kindsB.Words(b.parent, b.name) + " added");
    else if (inA && a.name != b.name)
      out.Add(kindsA.Words(a.parent, a.name) + " renamed '" + b.name + "'");
  }
}

}  // namespace

std::string RepairTakenIn(const std::string& archived, const std::string& repaired) {
  constexpr int kMsgRepairTook = 61862;  // how many vouchers, the latest one's date
  if (!restore::DayIndexMadeAnew(archived)) return std::string();
  const restore::VoucherFiles filesA(archived), filesB(repaired);
  const size_t n = std::min(filesA.Count(), filesB.Count());
  const std::vector<bool> listed = restore::ListedByDay(repaired, filesB.Count());
  const int32_t baseYear = filesB.Form().baseYear;
  int taken = 0;
  int32_t latest = 0;
  for (size_t i = 0; i < n; ++i) {
    if (!filesA.Live(i) || !filesB.Live(i) || !listed[i]) continue;
    const int32_t date = filesB.Hdr(i).date;
    if (taken++ == 0 || restore::AbsoluteDay(date, baseYear) > restore::AbsoluteDay(latest, baseYear)) latest = date;
  }
  if (taken == 0) return std::string();
  return core::FormatMsgId(kMsgRepairTook, taken, restore::DateWords(latest, filesB.Form()));
}

std::string DescribeChanges(const std::string& archived, const std::string& rebuilt, const DescribeAsk& ask) {
  // The vouchers: kept, removed or added, and those whose header changed
  // (a day chain re-linked alone is the files' business).
  const restore::VoucherFiles filesA(archived), filesB(rebuilt);
  const size_t na = filesA.Count(), nb = filesB.Count();
  Lines vouchers;
  bool listsSame = na == nb;
  const Lists listsA(archived), listsB(rebuilt);
  for (size_t i = 0; i < std::max(na, nb); ++i) {
    const bool inA = filesA.Live(i), inB = filesB.Live(i);
    if (inA && !inB) {
      vouchers.Add(filesA.Words(i) + " removed");
    } else if (!inA && inB) {
      vouchers.Add(filesB.Words(i) + " added");
    } else if (ask.workOnly ? inA && !filesA.SameWork(i, filesB, i)
                            : inA && !SameVoucher(filesA.Hdr(i), filesB.Hdr(i), listsA, listsB, false)) {
      vouchers.Add(filesA.Words(i) + " changed");
      listsSame = false;
    }
  }
  // The rebuild gives the rows of the bill and document lists out again in
  // voucher order: when every header names a row holding the same, the
  // lists say the same, and so does the voucher list when its day links
  // are the same too.
  bool voulistSame = listsSame;
  for (size_t i = 0; i < na && listsSame; ++i) {
    listsSame = SameVoucher(filesA.Hdr(i), filesB.Hdr(i), listsA, listsB, false);
    voulistSame = voulistSame && SameVoucher(filesA.Hdr(i), filesB.Hdr(i), listsA, listsB, true);
  }
  std::vector<std::pair<std::string, char>> changed = ChangedFiles(archived, rebuilt, listsSame, voulistSame);
  auto isBalances = [](const std::string& name) {
    return (name.size() == 5 && name[0] == 't' && std::isdigit(uint8_t(name[1]))) || name == "regTot";
  };
  if (ask.postedByReconsolidate)
    std::erase_if(changed, [&](const std::pair<std::string, char>& c) { return c.second == 'w' && isBalances(c.first); });
  if (changed.empty()) return std::string();

  // Vouchers the backup's day index does not list, which the rebuild
  // takes into the books. The company's own repair of a rebuild cut short
  // in its voucher scan or posting pass finds that index made anew, empty:
  // it lists no voucher, and every voucher the repair posts is one the
  // backup holds, compared above as work.
  const bool indexMadeAnew = ask.workOnly && restore::DayIndexMadeAnew(archived);
  const std::vector<bool> listedA = ListedByDay(archived, na), listedB = ListedByDay(rebuilt, nb);
  for (size_t i = 0; i < std::min(na, nb) && !indexMadeAnew; ++i)
    if (filesA.Live(i) && filesB.Live(i) && !listedA[i] && listedB[i])
      vouchers.Add(filesA.Words(i) + " taken into the books (the backup does not list it under its day)");

  Lines masters, books, other;
  MasterLines(archived, rebuilt, masters);
  if (ask.workOnly) {
    std::string text;
    vouchers.Section(text, "Vouchers");
    masters.Section(text, "Accounts and items");
    return text;
  }
  for (const auto& [name, how] : changed) {
    const bool posting = name.size() == 5 && name[0] == 't' && std::isdigit(uint8_t(name[1]));
    if (isBalances(name)) {
      const std::vector<std::string> lines =
          posting ? PostingWords(archived, rebuilt, name, rebuilt) : RegisterWords(archived, rebuilt);
      for (const std::string& l : lines) books.Add(l);
      if (!lines.empty()) continue;
    }
    // What the lines above say in full is not said again by its file.
    if ((name == "voulist" || name == "prboes" || name == "accounts") &&
        (vouchers.Any() || masters.Any() || books.Any()))
      continue;
    other.Add(FileWords(name, filesB.Form()) + (how == 'r' ? " removed" : how == 'm' ? " made" : " rewritten"));
  }
  std::string text;
  vouchers.Section(text, "Vouchers");
  masters.Section(text, "Accounts and items");
  books.Section(text, "Balances the rebuild posts again from the vouchers");
  other.Section(text, "Other data of the company");
  return text;
}

}  // namespace exchange
