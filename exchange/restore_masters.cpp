// The masters, openings and settings the company here holds that its backup
// does not (restore_changes.h, WorkAfterBackup): what a person set up after
// the backup, which a restore loses as surely as a voucher.
#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "core/company/comphdr.h"
#include "exchange/restore_changes.h"
#include "exchange/restore_figures.h"
#include "exchange/restore_words.h"
#include "model/accounts/accrec.h"
#include "model/custom/cusrec.h"
#include "model/groups/grprec.h"
#include "model/notes/ltr.h"
#include "model/notes/remind.h"
#include "platform/sys/fs.h"

namespace exchange {
namespace {

using restore::ReadAll;
using restore::SameHeld;

// The rows of a table file, `size` bytes each.
std::vector<std::string> Rows(const std::string &folder, const char *file, size_t size) {
  const std::string bytes = ReadAll(plat::JoinPath(folder, file));
  std::vector<std::string> rows;
  for (size_t at = 0; at + size <= bytes.size(); at += size) rows.push_back(bytes.substr(at, size));
  return rows;
}

// A master's row as a person set it: its counts of use, its place in its
// group's chain and where its custom values lie are the program's own.
std::string AsSet(model::AccRec r) {
  r.postCount = r.useCount = 0;
  r.next = r.prev = 0;
  r.cusData = -1;
  std::string bytes(model::kAccRecSize, '\0');
  model::EncodeAccRec(r, reinterpret_cast<uint8_t *>(bytes.data()));
  return bytes;
}

// A master's custom values, by what they say: an edit writes them over the
// old ones where they fit, the master's row then unchanged.
struct CustomValues {
  explicit CustomValues(const std::string &folder) : heap(ReadAll(plat::JoinPath(folder, "cusdata"))) {}
  std::string Of(int32_t handle) const { return restore::VoucherFiles::Text(heap, handle); }
  std::string heap;
};

// What of a master differs, in words, here against the backup.
std::string HowChanged(const model::AccRec &now, const model::AccRec &then, const restore::MasterKinds &kinds,
                       bool valuesDiffer) {
  std::vector<std::string> parts;
  if (now.name != then.name) parts.push_back("named '" + then.name + "' in the backup");
  if (now.opBal != then.opBal) {
    const bool item = kinds.Words(now.parent, "").rfind("item", 0) == 0;
    parts.push_back(std::string(item ? "opening quantity " : "opening balance ") + restore::AmountWords(now.opBal) +
                    " here, " + restore::AmountWords(then.opBal) + " in the backup");
  }
  if (now.parent != then.parent) parts.push_back("in another group in the backup");
  if (valuesDiffer) parts.push_back("other custom values in the backup");
  if (parts.empty()) parts.push_back("its details differ from the backup's");
  std::string s;
  for (const std::string &p : parts) s += (s.empty() ? "" : ", ") + p;
  return s;
}

void Accounts(const std::string &here, const std::string &archived, std::vector<std::string> &out) {
  const std::vector<std::string> now = Rows(here, "accounts", model::kAccRecSize),
                                 then = Rows(archived, "accounts", model::kAccRecSize);
  const restore::MasterKinds kindsNow(here), kindsThen(archived);
  const CustomValues valuesNow(here), valuesThen(archived);
  for (size_t i = 0; i < std::max(now.size(), then.size()); ++i) {
    model::AccRec a, b;
    if (i < now.size()) a = model::DecodeAccRec(reinterpret_cast<const uint8_t *>(now[i].data()));
    if (i < then.size()) b = model::DecodeAccRec(reinterpret_cast<const uint8_t *>(then[i].data()));
    const bool inNow = i < now.size() && !a.IsDeleted(), inThen = i < then.size() && !b.IsDeleted();
    if (inNow && !inThen)
      out.push_back(kindsNow.Words(a.parent, a.name) + ": added after the backup");
    else if (!inNow && inThen)
      out.push_back(kindsThen.Words(b.parent, b.name) + ": deleted after the backup");
    else if (!inNow)
      continue;
    else if (const bool valuesDiffer = valuesNow.Of(a.cusData) != valuesThen.Of(b.cusData);
             valuesDiffer || AsSet(a) != AsSet(b))
      out.push_back(kindsNow.Words(a.parent, a.name) + ": changed after the backup (" +
                    HowChanged(a, b, kindsNow, valuesDiffer) + ")");
  }
}

// A group as a person set it: its links to its members and neighbours are
// the program's own.
std::string GroupAsSet(model::GrpRec g) {
  g.firstChild = g.nextGroup = g.prevGroup = g.firstMember = g.lastMember = -1;
  g.status &= model::kGrpInUse;
  std::string bytes(model::kGrpRecSize, '\0');
  model::EncodeGrpRec(g, reinterpret_cast<uint8_t *>(bytes.data()));
  return bytes;
}

void Groups(const std::string &here, const std::string &archived, std::vector<std::string> &out) {
  const std::vector<std::string> now = Rows(here, "groups", model::kGrpRecSize),
                                 then = Rows(archived, "groups", model::kGrpRecSize);
  for (size_t i = 0; i < std::max(now.size(), then.size()); ++i) {
    model::GrpRec a, b;
    if (i < now.size()) a = model::DecodeGrpRec(reinterpret_cast<const uint8_t *>(now[i].data()));
    if (i < then.size()) b = model::DecodeGrpRec(reinterpret_cast<const uint8_t *>(then[i].data()));
    const bool inNow = i < now.size() && (a.status & model::kGrpInUse),
               inThen = i < then.size() && (b.status & model::kGrpInUse);
    if (inNow && !inThen)
      out.push_back("group '" + a.name + "': added after the backup");
    else if (!inNow && inThen)
      out.push_back("group '" + b.name + "': deleted after the backup");
    else if (inNow && GroupAsSet(a) != GroupAsSet(b))
      out.push_back("group '" + a.name + "': changed after the backup" +
                    (a.name != b.name ? " (named '" + b.name + "' in the backup)" : std::string()));
  }
}

// The company's settings in its header, by what a person calls them. The
// users (said on their own), the current date, the last voucher date and
// the last user are the program's own; so are what each voucher's save
// remembers for the next of its type (whether items post, the first
// accounts, the item lines' account), which the vouchers themselves name.
struct Setting {
  const char *words;
  size_t offset, size;
};
constexpr Setting kSettings[] = {
    {"the company's name", 17, 50},
    {"the company's address", 67, 200},
    {"the currency names", 267, 32},
    {"the start of the books", 300, 4},
    {"the years of books", 304, 4},
    {"the first month of the year", 308, 4},
    {"the decimal digits", 316, 4},
    {"the inventory, cost centre, bill and batch options", 80320, 16},
    {"consolidation", 80340, 4},
    {"the use of orders", 80344, 4},
    {"the search options", 80352, 8},
    {"the company's note", 81324, 2001},
    {"the showing of the note", 83328, 4},
    {"the discount options", 83332, 8},
    {"the ageing of bills", 83340, 52},
    {"the reconsolidation period", 83392, 8},
    {"the date the books are locked up to", 83400, 4},
    {"the kind of company", 83412, 4},
    {"the use by several users", 83416, 4},
    {"the date format", 83420, 4},
    {"the numbering by year and month", 83424, 4},
    {"the second script of item names", 83428, 4},
    {"cash in the journal", 83432, 4},
    {"the view of outstanding items", 83436, 4},
    {"the quantity digits", 83444, 4},
    {"the company's options", 83448, 4},
    {"the second script of account names", 83452, 4},
};

void Settings(const std::string &here, const std::string &archived, std::vector<std::string> &out) {
  const std::string now = ReadAll(plat::JoinPath(here, "company")), then = ReadAll(plat::JoinPath(archived, "company"));
  if (now.size() < core::CompHdr::kSize || then.size() < core::CompHdr::kSize) return;
  for (const Setting &s : kSettings)
    if (now.compare(s.offset, s.size, then, s.offset, s.size) != 0)
      out.push_back(std::string(s.words) + ": changed after the backup");
}

// The other masters, notes and print designs, kept whole in files of their
// own. None of them is written by an open or a close of the company.
void OtherMasters(const std::string &here, const std::string &archived, std::vector<std::string> &out) {
  // The files of one kind of master, said in the words of the first.
  static const std::vector<const char *> kFiles[] = {
      {"prNames", "prlist"}, {"pkggrp", "pkgitem"}, {"prodHdr", "prodItem"}, {"vnumsch"}, {"conscomp"},
      {"stdrem"}, {"vprn"}, {"LOGO1.BMP", "LOGO2.BMP", "LOGO3.BMP"}, {"barcode"}, {"rptopt"}, {"statnopt"},
      {"cusdef"}, {"hotkey"},
  };
  for (const std::vector<const char *> &files : kFiles)
    for (const char *f : files)
      if (!SameHeld(f, ReadAll(plat::JoinPath(here, f)), ReadAll(plat::JoinPath(archived, f)), true)) {
        out.push_back(restore::FileWords(files.front(), {}) + ": changed after the backup");
        break;
      }
}

// Rows of a notes file named one by one: `Name` gives a used row's name
// ("" for a free row).
template <typename Rec, typename Name>
void NamedRows(const std::string &here, const std::string &archived, const char *file, const std::string &kind,
               Name name, std::vector<std::string> &out) {
  const std::vector<std::string> now = Rows(here, file, Rec::kSize), then = Rows(archived, file, Rec::kSize);
  for (size_t i = 0; i < std::max(now.size(), then.size()); ++i) {
    Rec a, b;
    if (i < now.size()) a.Load(reinterpret_cast<const uint8_t *>(now[i].data()));
    if (i < then.size()) b.Load(reinterpret_cast<const uint8_t *>(then[i].data()));
    const bool inNow = i < now.size() && !name(a).empty(), inThen = i < then.size() && !name(b).empty();
    if (inNow && !inThen)
      out.push_back(kind + " '" + name(a) + "': added after the backup");
    else if (!inNow && inThen)
      out.push_back(kind + " '" + name(b) + "': deleted after the backup");
    else if (inNow && now[i] != then[i])
      out.push_back(kind + " '" + name(a) + "': changed after the backup");
  }
}

void Notes(const std::string &here, const std::string &archived, std::vector<std::string> &out) {
  NamedRows<model::RemindRec>(here, archived, "remind", "reminder", [](const model::RemindRec &r) {
    return r.state == model::RemindRec::kFree ? std::string() : r.subject;
  }, out);
  NamedRows<model::LtrRec>(here, archived, "ltrlist", "letter", [](const model::LtrRec &r) {
    return r.inUse ? r.name : std::string();
  }, out);
}

// A custom voucher type as a person defined it: what voucher entry keeps in
// its entries while a voucher is made (the accounts and amounts chosen, the
// running total) is the program's own, and so is what a freed slot still
// holds. Empty for a free slot; `name` its name.
std::string CusVouAsSet(const std::string &row, std::string &name) {
  model::CusVouRec r;
  if (row.size() == model::CusVouRec::kSize) r.Load(reinterpret_cast<const uint8_t *>(row.data()));
  if (!r.inUse) return std::string();
  name = r.name;
  auto definition = [](model::CusVouEntry &e) {
    e.selAcc = 0;
    e.selAmt = e.selPerc = e.runTotal = 0;
  };
  definition(r.party);
  definition(r.sale);
  for (model::CusVouEntry &e : r.entries) definition(e);
  for (model::CusVouEntry &e : r.sundries) definition(e);
  std::string bytes(model::CusVouRec::kSize, '\0');
  r.Store(reinterpret_cast<uint8_t *>(bytes.data()));
  return bytes;
}

// The custom voucher types by name; a missing table holds only free slots,
// as the open makes it.
void CustomVoucherTypes(const std::string &here, const std::string &archived, std::vector<std::string> &out) {
  const std::vector<std::string> now = Rows(here, "cusvou", model::CusVouRec::kSize),
                                 then = Rows(archived, "cusvou", model::CusVouRec::kSize);
  for (size_t i = 0; i < std::max(now.size(), then.size()); ++i) {
    std::string nameNow, nameThen;
    const std::string a = CusVouAsSet(i < now.size() ? now[i] : std::string(), nameNow),
                      b = CusVouAsSet(i < then.size() ? then[i] : std::string(), nameThen);
    if (a == b) continue;
    if (b.empty())
      out.push_back("custom voucher type '" + nameNow + "': added after the backup");
    else if (a.empty())
      out.push_back("custom voucher type '" + nameThen + "': deleted after the backup");
    else
      out.push_back("custom voucher type '" + nameNow + "': changed after the backup" +
                    (nameNow != nameThen ? " (named '" + nameThen + "' in the backup)" : std::string()));
  }
}

}  // namespace

std::vector<std::string> MastersAfterBackup(const std::string &here, const std::string &archived) {
  std::vector<std::string> lines;
  Accounts(here, archived, lines);
  Groups(here, archived, lines);
  OtherMasters(here, archived, lines);
  Notes(here, archived, lines);
  CustomVoucherTypes(here, archived, lines);
  Settings(here, archived, lines);
  return lines;
}

}  // namespace exchange
