// The words of a restore's questions (see restore_changes.h).
#include "exchange/restore_changes.h"

#include <algorithm>
#include <set>
#include <vector>

#include "core/company/comphdr.h"
#include "model/accounts/accrec.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/posting/oslist.h"
#include "model/vouchers/records/vourec.h"
#include "platform/sys/codec.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"

namespace exchange {
namespace {

// Files an open writes for its own session, whatever the company holds.
const std::set<std::string>& SessionFiles() {
  static const std::set<std::string> names = {"sync", "commits", "access", "exUser", "qlock",
                                              "audInfo", "accver", "rebuild.log", "company.$$$"};
  return names;
}

// At most this many lines of one kind; the rest are counted.
constexpr size_t kMaxLines = 12;

std::string ReadAll(const std::string& path) {
  plat::File f = plat::OpenFile(path, plat::Access::Read, plat::Share::DenyNone, plat::Disposition::OpenExisting);
  if (!f.IsOpen()) return std::string();
  std::string bytes(size_t(std::max<int64_t>(f.Size(), 0)), '\0');
  bytes.resize(f.ReadAt(bytes.data(), bytes.size(), 0));
  return bytes;
}

// Two versions of a file hold the same; a table (`records`) also when one
// only has empty records past the other's end, as a rebuild makes the
// tables of every month of the books.
bool SameRecords(const std::string& a, const std::string& b, bool records) {
  if (a == b) return true;
  if (!records) return false;
  const std::string& shorter = a.size() < b.size() ? a : b;
  const std::string& longer = a.size() < b.size() ? b : a;
  return longer.compare(0, shorter.size(), shorter) == 0 &&
         longer.find_first_not_of('\0', shorter.size()) == std::string::npos;
}

// Every file below `folder`, by its path from there.
void ListTree(const std::string& folder, const std::string& prefix, std::set<std::string>& out) {
  for (const std::string& f : plat::ListFolder(folder, "*")) out.insert(prefix + f);
  for (const std::string& d : plat::ListFolder(folder, "*", true))
    ListTree(plat::JoinPath(folder, d), prefix + d + "/", out);
}

// The header fields a voucher's words need: the base year and date format.
struct DateForm {
  int32_t baseYear = 0;
  int32_t dateFormat = 0;
};

DateForm ReadDateForm(const std::string& folder) {
  const std::string hdr = ReadAll(plat::JoinPath(folder, "company"));
  DateForm d;
  if (hdr.size() < core::CompHdr::kSize) return d;
  const auto* p = reinterpret_cast<const uint8_t*>(hdr.data());
  d.baseYear = plat::GetI32(p, 300);
  d.dateFormat = plat::GetI32(p, 83420);
  return d;
}

std::string DateWords(int32_t packed, const DateForm& form) {
  // Month indexes before the base year's January are negative.
  const int32_t m = packed >> 8;
  const int32_t years = m >= 0 ? m / 12 : -((11 - m) / 12);
  return FormatDmy((packed & 0xFF) + 1, m - years * 12 + 1, form.baseYear + years, form.dateFormat);
}

std::vector<model::VouHdr> ReadVouchers(const std::string& folder) {
  const std::string bytes = ReadAll(plat::JoinPath(folder, "voulist"));
  std::vector<model::VouHdr> out(bytes.size() / model::kVouHdrSize);
  for (size_t i = 0; i < out.size(); ++i)
    out[i].Load(reinterpret_cast<const uint8_t*>(bytes.data()) + i * model::kVouHdrSize);
  return out;
}

std::string VoucherWords(const model::VouHdr& v, const DateForm& form) {
  const model::VouType* t = model::IsVouType(v.type) ? model::GetVouType(v.type) : nullptr;
  std::string s = t ? t->name : "Voucher of type " + std::to_string(v.type);
  s += v.vNum.empty() ? " (no number)" : " No. " + v.vNum;
  return s + " of " + DateWords(v.date, form);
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

// Adds `line` to `lines`, counting what passes the limit in `more`.
void Add(std::vector<std::string>& lines, size_t& more, const std::string& line) {
  if (lines.size() < kMaxLines)
    lines.push_back(line);
  else
    ++more;
}

void Section(std::string& text, const char* title, const std::vector<std::string>& lines, size_t more) {
  if (lines.empty()) return;
  text += title;
  text += ":\n";
  for (const std::string& l : lines) text += "  " + l + "\n";
  if (more) text += "  and " + std::to_string(more) + " more\n";
}

}  // namespace

std::string DescribeChanges(const std::string& archived, const std::string& rebuilt) {
  std::set<std::string> names;
  ListTree(archived, "", names);
  ListTree(rebuilt, "", names);
  // The vouchers: kept, removed or added, and those whose header changed
  // (a day chain re-linked alone is the files' business).
  const DateForm formA = ReadDateForm(archived), formB = ReadDateForm(rebuilt);
  const std::vector<model::VouHdr> va = ReadVouchers(archived), vb = ReadVouchers(rebuilt);
  std::vector<std::string> vouchers;
  size_t moreVouchers = 0;
  bool listsSame = true;
  const Lists listsA(archived), listsB(rebuilt);
  auto live = [](const std::vector<model::VouHdr>& v, size_t i) {
    return i < v.size() && !(v[i].flags & model::kVfDeleted);
  };
  for (size_t i = 0; i < std::max(va.size(), vb.size()); ++i) {
    const bool inA = live(va, i), inB = live(vb, i);
    if (!inA && !inB) continue;
    if (inA && !inB) {
      Add(vouchers, moreVouchers, VoucherWords(va[i], formA) + " removed");
    } else if (!inA) {
      Add(vouchers, moreVouchers, VoucherWords(vb[i], formB) + " added");
    } else {
      if (!SameVoucher(va[i], vb[i], listsA, listsB, false)) {
        Add(vouchers, moreVouchers, VoucherWords(va[i], formA) + " changed");
        listsSame = false;
      }
    }
  }
  // The rebuild gives the rows of the bill and document lists out again in
  // voucher order: when every header names a row holding the same, the
  // lists say the same, and so does the voucher list when its day links
  // are the same too.
  listsSame = listsSame && va.size() == vb.size();
  bool voulistSame = listsSame;
  for (size_t i = 0; i < va.size() && listsSame; ++i) {
    listsSame = SameVoucher(va[i], vb[i], listsA, listsB, false);
    voulistSame = voulistSame && SameVoucher(va[i], vb[i], listsA, listsB, true);
  }

  std::vector<std::string> files;
  size_t moreFiles = 0;
  for (const std::string& name : names) {
    if (SessionFiles().count(name)) continue;
    const std::string a = plat::JoinPath(archived, name), b = plat::JoinPath(rebuilt, name);
    const bool inA = plat::FileExists(a), inB = plat::FileExists(b);
    // A counter agrees with its table (the check of the unpacked files and
    // the open saw to it): the table says what changed.
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ctr") == 0) continue;
    if (inA && inB && SameRecords(ReadAll(a), ReadAll(b), plat::FileExists(a + ".ctr"))) continue;
    // Rows given out again in voucher order by the rebuild.
    if (inA && inB && listsSame && (name == "osblist" || name == "osDoclst")) continue;
    if (inA && inB && voulistSame && name == "voulist") continue;
    Add(files, moreFiles, "'" + name + "' " + (!inB ? "removed" : !inA ? "made" : "rewritten"));
  }
  if (files.empty()) return std::string();

  // The masters: those kept, removed, added or renamed.
  std::vector<std::string> masters;
  size_t moreMasters = 0;
  const std::string ma = ReadAll(plat::JoinPath(archived, "accounts")),
                    mb = ReadAll(plat::JoinPath(rebuilt, "accounts"));
  const size_t na = ma.size() / model::kAccRecSize, nb = mb.size() / model::kAccRecSize;
  for (size_t i = 0; i < std::max(na, nb); ++i) {
    model::AccRec a, b;
    if (i < na) a = model::DecodeAccRec(reinterpret_cast<const uint8_t*>(ma.data()) + i * model::kAccRecSize);
    if (i < nb) b = model::DecodeAccRec(reinterpret_cast<const uint8_t*>(mb.data()) + i * model::kAccRecSize);
    const bool inA = i < na && !a.IsDeleted(), inB = i < nb && !b.IsDeleted();
    if (inA && !inB)
      Add(masters, moreMasters, "'" + a.name + "' removed");
    else if (!inA && inB)
      Add(masters, moreMasters, "'" + b.name + "' added");
    else if (inA && a.name != b.name)
      Add(masters, moreMasters, "'" + a.name + "' renamed '" + b.name + "'");
  }

  std::string text;
  Section(text, "Vouchers", vouchers, moreVouchers);
  Section(text, "Accounts and items", masters, moreMasters);
  Section(text, "Files", files, moreFiles);
  return text;
}

NewerVouchers VouchersAfter(const std::string& folder, const BkuInfo& archived) {
  NewerVouchers n;
  const DateForm form = ReadDateForm(folder);
  // Dates compared as days from the year 0, each by its own base year.
  auto absolute = [](int32_t packed, int32_t baseYear) {
    return (int64_t(baseYear) * 12 + (packed >> 8)) * 32 + (packed & 0xFF);
  };
  const int64_t last = absolute(archived.lastVouDate, archived.baseYear);
  int64_t latest = -1;
  int32_t latestPacked = 0;
  for (const model::VouHdr& v : ReadVouchers(folder)) {
    if (v.flags & model::kVfDeleted) continue;
    const int64_t at = absolute(v.date, form.baseYear);
    if (at <= last) continue;
    ++n.count;
    if (at > latest) {
      latest = at;
      latestPacked = v.date;
    }
  }
  if (n.count) n.upTo = DateWords(latestPacked, {form.baseYear, archived.dateFormat});
  return n;
}

}  // namespace exchange
