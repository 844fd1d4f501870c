// A power failure at any point of a restore's swap leaves the data root
// naming a whole company: the old one (at its name, or set aside beside the
// mark that puts it back), or the new one; and once the swap has begun to
// remove the old company, or has returned, the new one is at its name. The
// data root's names reach the disk only when the folder is synced, and any
// of the renames made since its last sync may or may not have reached it,
// each whole: the model keeps the names as of the last sync, the renames
// since, and checks every subset of them at each point a power failure may
// strike (before each sync, around each rename, before the old company
// goes, at the end). The swap's folder syncs went to the disk unseen by the
// engine's sync observer, so no test held them.
#include <sys/stat.h>

#include <cerrno>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/store/durability.h"
#include "tests/exchange/bkup_fixture.h"

namespace bkup_test {
namespace {

using Names = std::map<std::string, ino_t>;  // a folder's entries by name, each with its inode

Names Listing(const std::string& folder) {
  Names out;
  for (const std::string& name : plat::ListFolder(folder, "*", true)) {
    struct stat st;
    if (lstat(plat::JoinPath(folder, name).c_str(), &st) == 0) out[name] = st.st_ino;
  }
  for (const std::string& name : plat::ListFolder(folder, "*")) {
    struct stat st;
    if (lstat(plat::JoinPath(folder, name).c_str(), &st) == 0) out[name] = st.st_ino;
  }
  return out;
}

// What the disk holds of the data root's names after a power failure.
class RootOnDisk {
 public:
  // A point a power failure may strike; `whole` asks that the new company be
  // at its name in every image (the old one is going, or the swap is done).
  struct Point {
    std::string what;
    Names synced;
    std::vector<std::map<std::string, std::optional<ino_t>>> renames;  // since the sync, in order
    bool whole = false;
  };

  explicit RootOnDisk(std::string root) : root_(std::move(root)), synced_(Listing(root_)), seen_(synced_) {}

  // The names changed since the last look are one change that reaches the
  // disk whole or not at all.
  void Look() {
    const Names now = Listing(root_);
    std::map<std::string, std::optional<ino_t>> change;
    for (const auto& [name, ino] : now)
      if (!seen_.count(name) || seen_[name] != ino) change[name] = ino;
    for (const auto& [name, ino] : seen_)
      if (!now.count(name)) change[name] = std::nullopt;
    if (!change.empty()) pending_.push_back(change);
    seen_ = now;
  }
  void Strike(const std::string& what, bool whole = false) {
    Look();
    points_.push_back({what, synced_, pending_, whole});
  }
  // Just before the engine syncs `path`: a power failure may strike before
  // it; after it the root's names as they are now are on the disk.
  void Synced(const std::string& path, bool folder) {
    Strike("before the sync of " + plat::BaseName(path));
    struct stat a, b;
    if (folder && stat(path.c_str(), &a) == 0 && stat(root_.c_str(), &b) == 0 && a.st_ino == b.st_ino) {
      synced_ = seen_;
      pending_.clear();
    }
  }
  const std::vector<Point>& Points() const { return points_; }

  // Every image the disk may hold at `p`: its synced names with each subset
  // of the renames since, in their order.
  static std::vector<Names> Images(const Point& p) {
    std::vector<Names> out;
    const size_t n = p.renames.size();
    for (size_t mask = 0; mask < (size_t(1) << n); ++mask) {
      Names image = p.synced;
      for (size_t i = 0; i < n; ++i) {
        if (!(mask & (size_t(1) << i))) continue;
        for (const auto& [name, ino] : p.renames[i]) {
          if (ino) image[name] = *ino;
          else image.erase(name);
        }
      }
      out.push_back(image);
    }
    return out;
  }

 private:
  std::string root_;
  Names synced_, seen_;
  std::vector<std::map<std::string, std::optional<ino_t>>> pending_;
  std::vector<Point> points_;
};

class RestoreSwapPowerLossTest : public BkupTest {};

TEST_F(RestoreSwapPowerLossTest, EveryPointOfTheSwapLeavesAWholeCompanyNamed) {
  enum class Way { kExchange, kAside, kNoTarget };
  const struct {
    const char* what;
    Way way;
  } cases[] = {
      {"an atomic exchange", Way::kExchange},
      {"a file system that cannot exchange: aside, in", Way::kAside},
      {"a company the data root lacks", Way::kNoTarget},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string target = plat::JoinPath(data, "ABCDE.cmp"), fresh = plat::JoinPath(data, "ABCDE.bku");
    ASSERT_EQ(bkup.RemoveDir(target), 1);
    ASSERT_EQ(bkup.RemoveDir(fresh), 1);
    if (c.way != Way::kNoTarget) MakeCompany("ABCDE.cmp", "Old Traders", {{"acc", "old"}});
    MakeCompany("ABCDE.bku", "New Traders", {{"acc", "new"}});
    const Names start = Listing(data);
    const std::optional<ino_t> old = start.count("ABCDE.cmp") ? std::optional<ino_t>(start.at("ABCDE.cmp")) : std::nullopt;
    const ino_t newIno = start.at("ABCDE.bku");
    const std::string aside = plat::BaseName(exchange::CBkup::AsideOf(target));
    const std::string mark = plat::BaseName(exchange::CBkup::MarkOf(target));

    RootOnDisk disk(data);
    // The mark's words reach the disk only with a sync of the mark itself:
    // the old company may go only once "in" is durable, or a power failure
    // in its removal leaves a mark that never said so beside what is left
    // of it, which the next start keeps as a whole company.
    bool markSaysInDurably = false;
    core::SetSyncObserver([&](const std::string& path, bool folder) {
      disk.Synced(path, folder);
      if (!folder && plat::BaseName(path) == mark) markSaysInDurably = testing_support::ReadFileBytes(path) == "in\n";
    });
    bkup.exchangePaths = [&](const std::string& a, const std::string& b, plat::SysError* err) {
      disk.Strike("before the exchange");
      if (c.way == Way::kAside) {
        err->code = EINVAL;
        return false;
      }
      const bool ok = plat::ExchangePaths(a, b, err);
      disk.Strike("after the exchange");
      return ok;
    };
    bkup.renameFolder = [&](const std::string& from, const std::string& to) {
      disk.Strike("before " + plat::BaseName(from) + " is renamed");
      const bool ok = plat::RenameFile(from, to);
      disk.Strike("after " + plat::BaseName(from) + " was renamed");
      return ok;
    };
    bkup.removeAside = [&](const std::string& folder) {
      disk.Strike("before the old company is removed", true);
      EXPECT_TRUE(markSaysInDurably) << "the old company goes before its mark durably says the new one is in";
      return bkup.RemoveDir(folder) == 1;
    };
    const int swapped = bkup.SwapIn(fresh, target);
    disk.Strike("once the swap has returned", true);
    core::SetSyncObserver(nullptr);
    bkup.exchangePaths = nullptr;
    bkup.renameFolder = nullptr;
    bkup.removeAside = nullptr;
    ASSERT_EQ(swapped, 1);
    ASSERT_EQ(Listing(data).at("ABCDE.cmp"), newIno) << "the new company is not at its name";

    for (const RootOnDisk::Point& p : disk.Points()) {
      for (const Names& image : RootOnDisk::Images(p)) {
        const auto named = image.find("ABCDE.cmp");
        const bool isNew = named != image.end() && named->second == newIno;
        const bool isOld = named != image.end() && old && named->second == *old;
        // The old company set aside is found again only beside its mark.
        const auto set = image.find(aside);
        const bool putBack = named == image.end() && old && set != image.end() && set->second == *old &&
                             image.count(mark);
        if (p.whole) {
          EXPECT_TRUE(isNew) << p.what << ": a power failure leaves "
                             << (isOld ? "the old company" : "no company") << " at its name";
        } else {
          EXPECT_TRUE(isNew || isOld || putBack || (!old && named == image.end()))
              << p.what << ": a power failure leaves no whole company to find";
        }
      }
    }
  }
}

}  // namespace
}  // namespace bkup_test
