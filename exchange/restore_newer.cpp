// What the company here holds that its backup does not (restore_changes.h).
#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "core/company/comphdr.h"
#include "exchange/listed_lines.h"
#include "exchange/restore_changes.h"
#include "exchange/restore_words.h"
#include "platform/sys/fs.h"

namespace exchange {
namespace {

// The user blocks of a company folder, as its header holds them.
std::vector<std::string> UserBlocks(const std::string& folder) {
  const std::string hdr = restore::ReadAll(plat::JoinPath(folder, "company"));
  std::vector<std::string> users;
  if (hdr.size() < core::CompHdr::kSize) return users;
  for (int u = 0; u < core::kMaxUsers; ++u)
    users.push_back(hdr.substr(core::CompHdr::kUsersOffset + core::UserRec::kSize * size_t(u), core::UserRec::kSize));
  return users;
}

// The users whose blocks differ, in words: who is only here, only in the
// backup, or holds another name, password or rights in the backup.
std::string UserWords(const std::string& here, const std::string& archived) {
  const std::vector<std::string> now = UserBlocks(here), then = UserBlocks(archived);
  if (now.size() != then.size()) return std::string();
  // Administrators first: with many users changed, none is hidden among
  // those not listed.
  std::vector<std::string> admins, others;
  for (size_t u = 0; u < now.size(); ++u) {
    if (now[u] == then[u]) continue;
    core::UserRec a, b;
    a.Decode(reinterpret_cast<const uint8_t*>(now[u].data()));
    b.Decode(reinterpret_cast<const uint8_t*>(then[u].data()));
    if (!a.inUse && !b.inUse) continue;
    std::string line;
    const bool admin = b.inUse && (b.maskA & core::kRightAdmin);
    if (a.inUse && !b.inUse) {
      line = "'" + a.name + "' is a user here, not in the backup";
    } else if (!a.inUse) {
      line = "'" + b.name + "' is a user in the backup only" + (admin ? ", an administrator" : "");
    } else {
      line = "'" + a.name + "'";
      if (a.name != b.name) line += " is named '" + b.name + "' in the backup";
      const bool password = a.pwHash != b.pwHash || a.res1536 != b.res1536;
      const bool rights = now[u].compare(core::UserRec::kPermOffset, core::UserRec::kPermSize, then[u],
                                         core::UserRec::kPermOffset, core::UserRec::kPermSize) != 0;
      if (password) line += (a.name != b.name ? "," : "") + std::string(" has another password in the backup");
      if (rights) line += (a.name != b.name || password ? "," : "") + std::string(" has other rights in the backup");
      if (rights && admin && !(a.maskA & core::kRightAdmin)) line += ", an administrator's";
      // A user's own settings (skin, panels, shortcuts) are not said.
      if (a.name == b.name && !password && !rights) continue;
    }
    (admin ? admins : others).push_back(line);
  }
  admins.insert(admins.end(), others.begin(), others.end());
  ListedLines listed;
  for (const std::string& line : admins) listed.Add(line);
  return listed.Any() ? "Users:\n" + listed.Text("  ", "\n") : std::string();
}

}  // namespace

WorkAfter WorkAfterBackup(const std::string& here, const std::string& archived) {
  const restore::VoucherFiles now(here), then(archived);
  WorkAfter work;
  ListedLines lines;
  std::string latest;
  int64_t latestDay = 0;
  for (size_t i = 0; i < std::max(now.Count(), then.Count()); ++i) {
    const bool inNow = now.Live(i), inThen = then.Live(i);
    const char* done = nullptr;
    if (inNow && !inThen)
      done = "entered";
    else if (!inNow && inThen && i < now.Count())
      done = "deleted";
    else if (inNow && !now.SameWork(i, then, i))
      done = "changed";
    if (!done) continue;
    std::string line = now.Words(i) + ": " + done + " after the backup";
    // A changed amount is named as the backup holds it too: it is what the
    // restore brings back.
    if (done == std::string_view("changed") && i < then.Count() &&
        restore::AmountWords(then.Amount(i)) != restore::AmountWords(now.Amount(i)))
      line += " (" + restore::AmountWords(then.Amount(i)) + " in the backup)";
    const int64_t day = restore::AbsoluteDay(now.Hdr(i).date, now.Form().baseYear);
    if (++work.count == 1 || day >= latestDay) {
      latestDay = day;
      latest = line;
    }
    lines.Add(line);
  }
  if (work.count == 1)
    work.text = "1 voucher entered, changed or deleted after the backup:\n" + lines.Text("  ", "\n");
  else if (work.count > 1)
    work.text = std::to_string(work.count) +
                " vouchers entered, changed or deleted after the backup, whatever their dates; the latest dated:\n  " +
                latest + "\nAll of them:\n" + lines.Text("  ", "\n");
  const std::vector<std::string> masters = MastersAfterBackup(here, archived);
  if (!masters.empty()) {
    work.count += int(masters.size());
    ListedLines listed;
    for (const std::string& line : masters) listed.Add(line);
    work.text += "Masters and settings:\n" + listed.Text("  ", "\n");
  }
  const std::string users = UserWords(here, archived);
  if (!users.empty()) ++work.count;
  work.text += users;
  return work;
}

std::string DataUpTo(const std::string& archived) {
  const restore::VoucherFiles then(archived);
  // Dated as the list of archives dates it.
  if (uint64_t(std::max<int64_t>(plat::FileSize(plat::JoinPath(archived, "voulist")), 0)) >
      restore::kMaxDatedVoucherBytes)
    return restore::DateWords(restore::DataEndDate(false, 0, then.Form()), then.Form());
  int32_t last = 0;
  const bool any = then.LatestDate(last);
  return restore::DateWords(restore::DataEndDate(any, last, then.Form()), then.Form());
}

}  // namespace exchange
