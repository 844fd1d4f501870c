// "reclist": five companies, newest first; moves, drops and a foreign file.
#include <gtest/gtest.h>

#include "core/store/reclist.h"
#include "platform/sys/codec.h"
#include "tests/support/temp_dir.h"

using namespace core;
using testing_support::TempDir;

namespace {

// addr3 stays empty so that the layout test can see how the address lines are joined: one space
// between each pair, hence two in "Street Area  City".
RecentInfo Info(const std::string& folder, int vouchers = 0) {
  RecentInfo i;
  i.name = "Co " + folder;
  i.addr1 = "Street";
  i.addr2 = "Area";
  i.addr3 = "";
  i.addr4 = "City";
  i.folder = folder;
  i.accounts = 12;
  i.items = 3;
  i.vouchers = vouchers;
  return i;
}

// Reads the list back from disk, so the checks see what was stored. The loop stops at UsedCount(),
// which leaves unused slots out of the result.
std::vector<std::string> Folders(const std::string& dir) {
  RecentList l;
  EXPECT_TRUE(l.Read(dir + "/reclist"));
  std::vector<std::string> v;
  for (int i = 0; i < l.UsedCount(); ++i) v.push_back(l.entries[size_t(i)].folder);
  return v;
}

}  // namespace

// The file is a 4-byte mark and five slots of 280 bytes: 4 + 5 * 280 = 1404, even with one company
// in it. Each offset below is 4 plus the field's place in the slot.
TEST(RecentList, Layout) {
  TempDir dir;
  UpdateRecentCompanies(dir.path(), Info("AAAAA.cmp", 77));
  std::string bytes = testing_support::ReadFileBytes(dir / "reclist");
  ASSERT_EQ(bytes.size(), 1404u);
  const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data());
  EXPECT_EQ(plat::GetU32(p, 0), 0x00F3245Cu);
  EXPECT_EQ(plat::GetStr(p, 4, 50), "Co AAAAA.cmp");
  EXPECT_EQ(plat::GetStr(p, 4 + 50, 202), "Street Area  City");
  EXPECT_EQ(plat::GetI32(p, 4 + 252), 12);
  EXPECT_EQ(plat::GetI32(p, 4 + 256), 3);
  EXPECT_EQ(plat::GetI32(p, 4 + 260), 77);
  EXPECT_EQ(plat::GetStr(p, 4 + 264, 13), "AAAAA.cmp");
  // The second slot starts at 4 + 280 = 284; unused, it reads as an empty folder.
  EXPECT_EQ(plat::GetStr(p, 4 + 280 + 264, 13), "");
}

TEST(RecentList, MovesToFrontAndDropsTheSixth) {
  TempDir dir;
  for (const char* f : {"A.cmp", "B.cmp", "C.cmp", "D.cmp", "E.cmp"}) UpdateRecentCompanies(dir.path(), Info(f));
  EXPECT_EQ(Folders(dir.path()), (std::vector<std::string>{"E.cmp", "D.cmp", "C.cmp", "B.cmp", "A.cmp"}));
  // The match replaces the old entry, so the list stays at five and nothing drops; the new
  // spelling is kept.
  UpdateRecentCompanies(dir.path(), Info("c.CMP", 5));  // found without case
  EXPECT_EQ(Folders(dir.path()), (std::vector<std::string>{"c.CMP", "E.cmp", "D.cmp", "B.cmp", "A.cmp"}));
  UpdateRecentCompanies(dir.path(), Info("F.cmp"));
  EXPECT_EQ(Folders(dir.path()), (std::vector<std::string>{"F.cmp", "c.CMP", "E.cmp", "D.cmp", "B.cmp"}));
  // The first one closed again: fresh counts, the others in place.
  UpdateRecentCompanies(dir.path(), Info("F.cmp", 99));
  EXPECT_EQ(Folders(dir.path()), (std::vector<std::string>{"F.cmp", "c.CMP", "E.cmp", "D.cmp", "B.cmp"}));
  RecentList l;
  l.Read(dir / "reclist");
  EXPECT_EQ(l.entries[0].vouchers, 99);
  EXPECT_EQ(l.entries[1].vouchers, 5);
}

TEST(RecentList, ForeignFileIsReplaced) {
  TempDir dir;
  // The size is right but the first four bytes are not the mark, so a check of the size alone
  // would accept this file.
  testing_support::WriteFileBytes(dir / "reclist", std::string(1404, '\x01'));
  UpdateRecentCompanies(dir.path(), Info("Z.cmp"));
  EXPECT_EQ(Folders(dir.path()), (std::vector<std::string>{"Z.cmp"}));
}
