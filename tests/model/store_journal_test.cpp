// Durable adds of real vouchers, each its own change section writing about
// twenty files, made durable by the commit journal: a power failure just
// before any sync leaves a disk from which the company's open (the
// journal's replay, then the rebuild a section cut short asks for) brings
// back every voucher whose add returned.
#include <string>
#include <vector>

#include "core/store/durability.h"
#include "core/store/journal.h"
#include "tests/model/store_fixture.h"
#include "tests/support/disk_model.h"

namespace store_test {
namespace {

TEST_F(StoreTest, EveryPowerFailureDuringDurableAddsKeepsEachReturnedVoucher) {
  bookgen::VouGen gen(b, 77);
  CVoucher v(0);
  const int32_t before = VouList().VouCount();
  const core::CJournal::Counts counts = core::Journal().counts();
  testing_support::DiskModel disk(Folder());
  struct Image {
    std::string folder;
    int32_t returned;  // adds returned before it
  };
  std::vector<Image> images;
  int32_t returned = 0;
  core::SetSyncObserver([&](const std::string& path, bool isFolder) {
    const std::string name = "img" + std::to_string(images.size()) + ".cmp";
    disk.WriteImage(data / name);
    images.push_back({name, returned});
    disk.Synced(path, isFolder);
  });
  for (int i = 0; i < 5; ++i) {
    gen.Next(v);
    const int32_t id = Add(v);
    ASSERT_GE(id, 0);
    gen.Added(v, id);
    gen.Prune();
    ++returned;
  }
  core::SetSyncObserver(nullptr);
  EXPECT_EQ(core::Journal().counts().journaled - counts.journaled, 5u) << "the adds did not go by the journal";
  const std::string last = "img" + std::to_string(images.size()) + ".cmp";
  disk.WriteImage(data / last);
  images.push_back({last, returned});
  core::Company().Close(0);

  host.AllowMessage(1426);  // the open explains the rebuild after a section cut short
  host.AllowMessage(1288);  // or, cut between raising a counter and appending, the mismatch
  host.AllowMessage(1443, core::kIdYes);  // and takes the company for itself
  host.AllowMessage(1186, core::kIdNo);
  for (const Image& image : images) {
    SCOPED_TRACE(image.folder);
    core::Global().ClearRebuild();
    ASSERT_EQ(core::Company().Open(image.folder, {.backupClosed = true}), 1);
    EXPECT_GE(VouList().VouCount() - before, image.returned) << "an add that returned was lost";
    EXPECT_LE(VouList().VouCount() - before, image.returned + 1);
    core::Company().Close(0);
  }
}

}  // namespace
}  // namespace store_test
