// The field rules a restore checks an unpacked company against
// (restore_fields.h): the masters, the vouchers and the user blocks here,
// the custom voucher types and the settings in their own files. The files
// are read as they lie; nothing is opened.
#include "exchange/restore_fields.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "core/company/comphdr.h"
#include "exchange/restore_fields_parts.h"
#include "exchange/restore_words.h"
#include "model/mastername.h"
#include "model/accounts/accrec.h"
#include "model/counter/ccrec.h"
#include "model/custom/cusrec.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"
#include "platform/sys/text.h"

namespace exchange {
namespace {

using restore::FieldLines;

// Every bit a user's rights for a voucher type may hold.
constexpr uint16_t kTypeRightBits = 0x1FF;

// A text field holds its end within its width.
bool Ended(const std::string& bytes, size_t at, size_t width) {
  return at + width <= bytes.size() && std::memchr(bytes.data() + at, 0, width) != nullptr;
}

// What a live row of the masters is, by the root of its group tree.
enum class Kind { kNone, kLedger, kItem, kCostCentre, kService };

Kind KindOf(int32_t parent, const std::string& groups) {
  const auto* p = reinterpret_cast<const uint8_t*>(groups.data());
  for (int32_t g = parent, steps = 0; g >= 0 && (size_t(g) + 1) * model::kGrpRecSize <= groups.size() &&
                                      steps < model::kGrpSlots;
       g = plat::GetI32(p + size_t(g) * model::kGrpRecSize, 64), ++steps) {
    if (g == model::kGrpLedger) return Kind::kLedger;
    if (g == model::kGrpItems) return Kind::kItem;
    if (g == model::kGrpCostCenter) return Kind::kCostCentre;
    if (g == model::kGrpService) return Kind::kService;
  }
  return Kind::kLedger;  // the open reads any other as an account
}

// The live masters: each row's kind (kNone for a deleted row) and words.
struct Masters {
  std::vector<Kind> kinds;
  std::vector<std::string> words;
  bool Holds(int32_t row) const { return row >= 0 && size_t(row) < kinds.size() && kinds[size_t(row)] != Kind::kNone; }
};

// The masters: names ended and not blank, and no two live ones of a kind
// with one name (refused); a name ending in blanks, which no dialog keeps,
// is asked about, with the master it then shows as.
Masters CheckMasters(const std::string& folder, FieldLines& faults) {
  const std::string rows = restore::ReadAll(plat::JoinPath(folder, "accounts"));
  const std::string groups = restore::ReadAll(plat::JoinPath(folder, "groups"));
  const restore::MasterKinds kinds(folder);
  Masters live;
  live.kinds.assign(rows.size() / model::kAccRecSize, Kind::kNone);
  live.words.resize(live.kinds.size());
  std::map<std::pair<int32_t, std::string>, size_t> seen;
  std::vector<std::pair<int32_t, size_t>> blanksAtEnd;  // kind and row
  for (size_t i = 0; i < live.kinds.size(); ++i) {
    const size_t at = i * model::kAccRecSize;
    const auto* p = reinterpret_cast<const uint8_t*>(rows.data()) + at;
    if (plat::GetU32(p, model::kAccFlagsOffset) & model::kAccDeleted) continue;
    if (!Ended(rows, at, model::kAccNameWidth)) {
      live.kinds[i] = Kind::kLedger;  // held, though its kind is not read
      faults.Refuse("the master in row " + std::to_string(i) + " has a name without its end");
      continue;
    }
    const model::AccRec r = model::DecodeAccRec(p);
    live.kinds[i] = KindOf(r.parent, groups);
    live.words[i] = kinds.Words(r.parent, r.name);
    if (model::IsBlankName(r.name)) {
      faults.Refuse("the master in row " + std::to_string(i) + " (" + live.words[i] + ") has no name");
      continue;
    }
    const size_t g = size_t(r.parent) * model::kGrpRecSize;
    const int32_t kind = r.parent >= 0 && g + model::kGrpRecSize <= groups.size()
                             ? plat::GetI32(reinterpret_cast<const uint8_t*>(groups.data()) + g, 268)
                             : -1;
    const auto [it, fresh] = seen.emplace(std::make_pair(kind, plat::FoldCase(r.name)), i);
    if (!fresh) faults.Refuse("two masters of one kind are named '" + r.name + "': " + kinds.Words(r.parent, r.name));
    if (model::NameAsKept(r.name) != r.name) blanksAtEnd.emplace_back(kind, i);
  }
  for (const auto& [kind, i] : blanksAtEnd) {
    const std::string kept = model::NameAsKept(model::DecodeAccRec(
        reinterpret_cast<const uint8_t*>(rows.data()) + i * model::kAccRecSize).name);
    const bool alike = seen.count(std::make_pair(kind, plat::FoldCase(kept))) != 0;
    faults.Ask(live.words[i] + ": its name ends in blanks" +
               (alike ? ", so it shows as '" + kept + "', the name of another" : std::string()));
  }
  return live;
}

// A voucher's party is an account or a party; its account lines name
// accounts, parties or services, never an item or a cost centre (those are
// on its item and cost lines).
void CheckVouchers(const std::string& folder, const restore::VoucherFiles& vouchers, const Masters& live,
                   FieldLines& faults) {
  const std::string lines = restore::ReadAll(plat::JoinPath(folder, "asplit"));
  for (size_t i = 0; i < vouchers.Count(); ++i) {
    if (!vouchers.Live(i)) continue;
    const model::VouHdr& h = vouchers.Hdr(i);
    for (int32_t n = 0; n < std::clamp(h.cASplit, 0, model::kMaxASplit); ++n) {
      const size_t at = (size_t(std::max(h.firstASplit, 0)) + size_t(n)) * model::kASplitSize;
      if (at + model::kASplitSize > lines.size()) break;
      const int32_t acc = plat::GetI32(reinterpret_cast<const uint8_t*>(lines.data()) + at, model::ASplit::kAccOff);
      if (!live.Holds(acc)) {
        faults.Refuse(vouchers.Words(i) + " has a line naming an account (" + std::to_string(acc) +
                   ") the company does not hold");
        break;
      }
      const Kind k = live.kinds[size_t(acc)];
      if (k == Kind::kItem || k == Kind::kCostCentre) {
        faults.Refuse(vouchers.Words(i) + " has a line naming " + live.words[size_t(acc)] + " where an account belongs");
        break;
      }
    }
    if (h.party == -1) continue;
    if (!live.Holds(h.party)) {
      faults.Refuse(vouchers.Words(i) + " names a party (" + std::to_string(h.party) + ") the company does not hold");
      continue;
    }
    if (live.kinds[size_t(h.party)] != Kind::kLedger) {
      faults.Refuse(vouchers.Words(i) + " names " + live.words[size_t(h.party)] +
                 " as its party, where an account or a party belongs");
      continue;
    }
    // A contra's party is the account of one of its own lines (its first).
    if (h.type != model::kVtContra) continue;
    bool own = false;
    for (int32_t n = 0; n < std::clamp(h.cASplit, 0, model::kMaxASplit) && !own; ++n) {
      const size_t at = (size_t(std::max(h.firstASplit, 0)) + size_t(n)) * model::kASplitSize;
      own = at + model::kASplitSize <= lines.size() &&
            plat::GetI32(reinterpret_cast<const uint8_t*>(lines.data()) + at, model::ASplit::kAccOff) == h.party;
    }
    if (!own) faults.Refuse(vouchers.Words(i) + " is given a party that none of its lines names");
  }
}

// The base type of each custom voucher type in use (-1 a free slot), and
// whether each cash counter configuration is in use.
std::vector<int32_t> CustomTypes(const std::string& folder) {
  const std::string bytes = restore::ReadAll(plat::JoinPath(folder, "cusvou"));
  std::vector<int32_t> types(std::min<size_t>(bytes.size() / model::CusVouRec::kSize, model::kCusVouSlots), -1);
  for (size_t s = 0; s < types.size(); ++s) {
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + s * model::CusVouRec::kSize;
    if (plat::GetI32(p, model::CusVouRec::kInUseOff) != 0) types[s] = plat::GetI32(p, model::CusVouRec::kVouTypeOff);
  }
  return types;
}
std::vector<bool> CounterConfigs(const std::string& folder) {
  const std::string bytes = restore::ReadAll(plat::JoinPath(folder, "ctrcnf"));
  std::vector<bool> used(std::min<size_t>(bytes.size() / model::CcConfigRec::kSize, model::kCcSlots), false);
  for (size_t s = 0; s < used.size(); ++s) {
    model::CcConfigRec r;
    r.Load(reinterpret_cast<const uint8_t*>(bytes.data()) + s * model::CcConfigRec::kSize);
    used[s] = r.inUse != 0;
  }
  return used;
}

// A voucher entered through a custom voucher type names one the company
// holds, of the voucher's own type; a cash counter's voucher names a
// configuration it holds; none is both (the word holds one of them).
void CheckVoucherTypes(const std::string& folder, const restore::VoucherFiles& vouchers, FieldLines& faults) {
  const std::vector<int32_t> types = CustomTypes(folder);
  const std::vector<bool> counters = CounterConfigs(folder);
  for (size_t i = 0; i < vouchers.Count(); ++i) {
    if (!vouchers.Live(i)) continue;
    const model::VouHdr& h = vouchers.Hdr(i);
    const int32_t id = h.cusVouId;
    const bool custom = h.flags & model::kVfCusVou, counter = h.flags & model::kVfCcVou;
    if (custom && counter) {
      faults.Refuse(vouchers.Words(i) + " is marked both of a custom voucher type and of a cash counter");
    } else if (custom && (id < 0 || size_t(id) >= types.size() || types[size_t(id)] == -1)) {
      faults.Refuse(vouchers.Words(i) + " names custom voucher type " + std::to_string(id) +
                    ", which the company does not hold");
    } else if (custom && types[size_t(id)] != h.type) {
      faults.Refuse(vouchers.Words(i) + " names custom voucher type " + std::to_string(id) +
                    ", which is a type of other vouchers");
    } else if (counter && (id < 0 || size_t(id) >= counters.size() || !counters[size_t(id)])) {
      faults.Refuse(vouchers.Words(i) + " names cash counter configuration " + std::to_string(id) +
                    ", which the company does not hold");
    }
  }
}

// The user blocks: in use or not, names ended and apart, rights of the
// kinds the program gives.
void CheckUsers(const std::string& folder, FieldLines& faults) {
  const std::string hdr = restore::ReadAll(plat::JoinPath(folder, "company"));
  if (hdr.size() < core::CompHdr::kSize) return;
  std::set<std::string> names;
  for (int u = 0; u < core::kMaxUsers; ++u) {
    const size_t at = core::CompHdr::kUsersOffset + core::UserRec::kSize * size_t(u);
    core::UserRec user;
    user.Decode(reinterpret_cast<const uint8_t*>(hdr.data()) + at);
    const std::string who = "user " + std::to_string(u + 1);
    if (user.inUse != 0 && user.inUse != 1) {
      faults.Refuse(who + " is neither in use nor free");
      continue;
    }
    if (!user.inUse) continue;
    if (!Ended(hdr, at, 24)) {
      faults.Refuse(who + " has a name without its end");
      continue;
    }
    // The user dialog keeps a name of 1 to 20 characters.
    if (user.name.empty() || user.name.size() > 20) {
      faults.Refuse(who + " has " + (user.name.empty() ? "no name" : "a name longer than 20 characters"));
      continue;
    }
    if (!names.insert(plat::FoldCase(user.name)).second) faults.Refuse("two users are named '" + user.name + "'");
    bool rights = user.preset >= core::kPresetAdmin && user.preset <= core::kPresetCustom;
    for (const core::TypeRights& t : user.types)
      rights = rights && !(t.flags & ~kTypeRightBits);
    if (!rights) faults.Refuse("the rights of user '" + user.name + "' are not rights the program gives");
  }
}

}  // namespace

FieldFaults UnsoundFields(const std::string& folder) {
  FieldLines faults;
  const Masters live = CheckMasters(folder, faults);
  const restore::VoucherFiles vouchers(folder);
  CheckVouchers(folder, vouchers, live, faults);
  CheckVoucherTypes(folder, vouchers, faults);
  CheckUsers(folder, faults);
  restore::CheckCustomTypes(folder, faults);
  restore::CheckSettings(folder, faults);
  return {faults.Refused(), faults.Asked()};
}

}  // namespace exchange
