// The field rules a restore checks an unpacked company against
// (restore_fields.h). The files are read as they lie; nothing is opened.
#include "exchange/restore_fields.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "core/company/comphdr.h"
#include "exchange/restore_words.h"
#include "model/accounts/accrec.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"
#include "platform/sys/text.h"

namespace exchange {
namespace {

constexpr size_t kMaxLines = 12;
// Every bit a user's rights for a voucher type may hold.
constexpr uint16_t kTypeRightBits = 0x1FF;

class Faults {
 public:
  void Add(const std::string& line) {
    if (lines_.size() < kMaxLines) lines_.push_back(line);
  }
  std::string Text() const {
    std::string text;
    for (const std::string& l : lines_) text += "  " + l + "\n";
    return text;
  }

 private:
  std::vector<std::string> lines_;
};

// A text field holds its end within its width.
bool Ended(const std::string& bytes, size_t at, size_t width) {
  return at + width <= bytes.size() && std::memchr(bytes.data() + at, 0, width) != nullptr;
}

// The masters: names ended, and no two live ones of a kind with one name.
// Returns which rows are live.
std::vector<bool> CheckMasters(const std::string& folder, Faults& faults) {
  const std::string rows = restore::ReadAll(plat::JoinPath(folder, "accounts"));
  const std::string groups = restore::ReadAll(plat::JoinPath(folder, "groups"));
  const restore::MasterKinds kinds(folder);
  std::vector<bool> live(rows.size() / model::kAccRecSize, false);
  std::map<std::pair<int32_t, std::string>, size_t> seen;
  for (size_t i = 0; i < live.size(); ++i) {
    const size_t at = i * model::kAccRecSize;
    const auto* p = reinterpret_cast<const uint8_t*>(rows.data()) + at;
    if (plat::GetU32(p, model::kAccFlagsOffset) & model::kAccDeleted) continue;
    live[i] = true;
    if (!Ended(rows, at, model::kAccNameWidth)) {
      faults.Add("the master in row " + std::to_string(i) + " has a name without its end");
      continue;
    }
    const model::AccRec r = model::DecodeAccRec(p);
    const size_t g = size_t(r.parent) * model::kGrpRecSize;
    const int32_t kind = r.parent >= 0 && g + model::kGrpRecSize <= groups.size()
                             ? plat::GetI32(reinterpret_cast<const uint8_t*>(groups.data()) + g, 268)
                             : -1;
    const auto [it, fresh] = seen.emplace(std::make_pair(kind, plat::FoldCase(r.name)), i);
    if (!fresh) faults.Add("two masters of one kind are named '" + r.name + "': " + kinds.Words(r.parent, r.name));
  }
  return live;
}

void CheckVouchers(const std::string& folder, const std::vector<bool>& live, Faults& faults) {
  const restore::VoucherFiles vouchers(folder);
  const std::string lines = restore::ReadAll(plat::JoinPath(folder, "asplit"));
  for (size_t i = 0; i < vouchers.Count(); ++i) {
    if (!vouchers.Live(i)) continue;
    const model::VouHdr& h = vouchers.Hdr(i);
    if (h.party == -1) continue;
    if (h.party < 0 || size_t(h.party) >= live.size() || !live[size_t(h.party)]) {
      faults.Add(vouchers.Words(i) + " names a party (" + std::to_string(h.party) + ") the company does not hold");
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
    if (!own) faults.Add(vouchers.Words(i) + " is given a party that none of its lines names");
  }
}

// The user blocks: in use or not, names ended and apart, rights of the
// kinds the program gives.
void CheckUsers(const std::string& folder, Faults& faults) {
  const std::string hdr = restore::ReadAll(plat::JoinPath(folder, "company"));
  if (hdr.size() < core::CompHdr::kSize) return;
  std::set<std::string> names;
  for (int u = 0; u < core::kMaxUsers; ++u) {
    const size_t at = core::CompHdr::kUsersOffset + core::UserRec::kSize * size_t(u);
    core::UserRec user;
    user.Decode(reinterpret_cast<const uint8_t*>(hdr.data()) + at);
    const std::string who = "user " + std::to_string(u + 1);
    if (user.inUse != 0 && user.inUse != 1) {
      faults.Add(who + " is neither in use nor free");
      continue;
    }
    if (!user.inUse) continue;
    if (!Ended(hdr, at, 24)) {
      faults.Add(who + " has a name without its end");
      continue;
    }
    if (!names.insert(plat::FoldCase(user.name)).second) faults.Add("two users are named '" + user.name + "'");
    bool rights = user.preset >= core::kPresetAdmin && user.preset <= core::kPresetCustom;
    for (const core::TypeRights& t : user.types)
      rights = rights && !(t.flags & ~kTypeRightBits);
    if (!rights) faults.Add("the rights of user '" + user.name + "' are not rights the program gives");
  }
}

}  // namespace

std::string UnsoundFields(const std::string& folder) {
  Faults faults;
  const std::vector<bool> live = CheckMasters(folder, faults);
  CheckVouchers(folder, live, faults);
  CheckUsers(folder, faults);
  return faults.Text();
}

}  // namespace exchange
