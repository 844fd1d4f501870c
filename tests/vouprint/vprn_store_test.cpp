// The "vprn" store: sizes and offsets of the record, round trips, damaged
// and held files, names and links.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>

#include "model/vouchers/buffer/voutype.h"
#include "platform/sys/codec.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"
#include "tests/vouprint/vprn_fixture.h"

using vouprint::CVouPrn;
using vouprint::VPrnFmt;

namespace {

// The offset is not checked here against the length of the string, so a test must know the file is
// long enough before it reads a field. Offsets count from the start of the file: a field of slot n
// lies at n * 17012 plus its offset in the record.
int32_t I32At(const std::string& bytes, size_t off) {
  return plat::GetI32(reinterpret_cast<const uint8_t*>(bytes.data()), off);
}

// Built-in format i goes to slot i and the slots after the last built-in stay free. This gives the
// tests a file that has both used and free records, with string data behind the fixed part.
void FillWithBuiltIns(CVouPrn& store) {
  for (int i = 0; i < store.BuiltInCount(); ++i) CVouPrn::CopyFormat(store.Slot(i), store.BuiltIn(i), 0);
}

}  // namespace

// The size is 100 records of 17012 bytes. A free slot is thus a record of zeros that adds nothing
// behind the fixed part, and the other tests take 1701200 as the place where the strings begin.
TEST_F(VprnTest, EmptyStoreIsExactly1701200ZeroBytes) {
  ASSERT_EQ(store.Create(), 1);
  const std::string bytes = Bytes();
  ASSERT_EQ(bytes.size(), 1701200u);
  EXPECT_EQ(bytes.find_first_not_of('\0'), std::string::npos);
}

// The slots are compared in memory and the bytes on disk. The second save shows a value that
// changes on its way through Load even if the comparison of the slots does not look at it.
TEST_F(VprnTest, BuiltInsSaveLoadAndSaveAgainToIdenticalBytes) {
  FillWithBuiltIns(store);
  ASSERT_EQ(store.Save(), 1);
  const std::string first = Bytes();
  EXPECT_GT(first.size(), 1701200u);

  // A second store has only the company path in common with the first, so what it holds after Load
  // comes from the file.
  CVouPrn other;
  ASSERT_EQ(other.Load(), 1);
  for (int s = 0; s < CVouPrn::kSlots; ++s) EXPECT_EQ(other.Slot(s), store.Slot(s)) << "slot " << s;
  ASSERT_EQ(other.Save(), 1);
  EXPECT_EQ(Bytes(), first);
}

// A disk that refuses part of the write (a file-size limit makes writes past
// it come up short, as a full disk does): the save is reported and the
// formats saved before stay byte for byte, not replaced by a cut file.
TEST_F(VprnTest, RefusedWriteReplacedTheSavedFormatsWithACutFile) {
  FillWithBuiltIns(store);
  ASSERT_EQ(store.Save(), 1);
  const std::string before = Bytes();
  host.ExpectMessage(vouprint::kMsgNotSaved);
  // The default action of SIGXFSZ ends the process. With the signal ignored, a write past the
  // limit fails with an error that Save can report.
  const auto old = signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit lower = saved;
  // Only the soft limit is lowered. The hard limit keeps its value, so the process may raise the
  // soft one again without privileges.
  lower.rlim_cur = before.size() / 2;
  setrlimit(RLIMIT_FSIZE, &lower);
  const int result = store.Save();
  // The limit holds for the whole process, so it is lifted before the checks below read, load or
  // print anything.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, old);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(host.MessageIds(), std::vector<int>{vouprint::kMsgNotSaved});
  EXPECT_TRUE(Bytes() == before) << "the file was replaced";
  CVouPrn other;
  ASSERT_EQ(other.Load(), 1);
  for (int s = 0; s < CVouPrn::kSlots; ++s) EXPECT_TRUE(other.Slot(s) == store.Slot(s)) << "slot " << s;
}

// Slot 1 is used rather than slot 0, so a wrong record length shows up as well as a wrong offset.
// Array members are checked at an index above 0 for the same reason: column 24 lies at 2472 + 24 *
// 20 = 2952, copy name 1 at 3356 + 51 = 3407 and footer 1 at 10116 + 312 = 10428. A change to any
// of these numbers makes files already saved unreadable.
TEST_F(VprnTest, FixedFieldsLieAtTheirOffsets) {
  VPrnFmt& f = store.Slot(1);
  f.inUse = 1;
  f.name = "Offsets";
  f.appliesType = 2;
  f.applId = 7;
  f.isJit = 1;
  f.width = 132;
  f.height = -1;
  f.format = vouprint::kFmtHtml;
  f.nHtmlDet = 5;
  f.nCopies = 3;
  f.copyName[1] = "Duplicate";
  f.surface.resize(2);
  f.column.resize(25);
  f.column[24].width = 17;
  f.titleFont.size = 12;
  f.deo.pageWidth = 800;
  f.deo.nFooter = 2;
  f.deo.footer[1].left = "last";
  ASSERT_EQ(store.Save(), 1);
  const std::string b = Bytes();
  const size_t base = 17012;
  EXPECT_EQ(b.substr(base, 7), "Offsets");
  EXPECT_EQ(I32At(b, base + 52), 1);
  EXPECT_EQ(I32At(b, base + 2060), 2);
  EXPECT_EQ(I32At(b, base + 2064), 7);
  EXPECT_EQ(I32At(b, base + 2068), 1);
  EXPECT_EQ(I32At(b, base + 2132), 132);
  EXPECT_EQ(I32At(b, base + 2136), -1);
  EXPECT_EQ(I32At(b, base + 2160), 3);
  EXPECT_EQ(I32At(b, base + 2260), 2);
  EXPECT_EQ(I32At(b, base + 2464), 25);
  EXPECT_EQ(I32At(b, base + 2472 + 24 * 20), 17);
  EXPECT_EQ(I32At(b, base + 3132 + 80), 12);
  EXPECT_EQ(I32At(b, base + 3348), 5);
  EXPECT_EQ(I32At(b, base + 3352), 3);
  EXPECT_EQ(b.substr(base + 3356 + 51, 9), "Duplicate");
  EXPECT_EQ(I32At(b, base + 10112), 2);
  EXPECT_EQ(b.substr(base + 10116 + 312, 4), "last");
  EXPECT_EQ(I32At(b, base + 17004), 800);
}

// The one used slot adds 25 + 80 = 105 bytes, giving 1701305 in all; the free slots add none.
// Tests that patch the strings part count their offsets from this layout.
TEST_F(VprnTest, MissingHtmlPartsReadBackAsFiveEmptyStrings) {
  VPrnFmt& f = store.Slot(0);
  f.inUse = 1;
  f.name = "Bare";
  ASSERT_EQ(store.Save(), 1);
  const std::string b = Bytes();
  // Five strings "L = 0, one zero byte", then four empty sections of 20 bytes.
  ASSERT_EQ(b.size(), 1701200u + 5 * 5 + 4 * 20);
  CVouPrn other;
  ASSERT_EQ(other.Load(), 1);
  for (const std::string& h : other.Slot(0).html) EXPECT_EQ(h, "");
}

TEST_F(VprnTest, FileCutShortIsKeptAsideAndReported) {
  FillWithBuiltIns(store);
  ASSERT_EQ(store.Save(), 1);
  const std::string whole = Bytes();
  // The first cut ends inside the record of slot 0, the second inside the strings behind the fixed
  // part, so both stages of reading meet the end of the file.
  for (size_t cut : {size_t(1000), whole.size() - 3}) {
    testing_support::WriteFileBytes(Path(), whole.substr(0, cut));
    host.ExpectMessage(vouprint::kMsgVprnDamaged);
    CVouPrn other;
    other.Load();
    EXPECT_EQ(other.MakeList()->Count(), 0);
    EXPECT_EQ(testing_support::ReadFileBytes(Path() + ".bad"), whole.substr(0, cut));
    EXPECT_EQ(Bytes().size(), 1701200u);  // an empty store in its place
    // Removed so that the next round finds only a copy made by its own Load.
    plat::RemoveFile(Path() + ".bad");
  }
}

// Each count is one past what the format allows. The record of slot 0 starts at byte 0, so a
// record offset serves as a file offset. The header's count is also stored in its section, which
// follows the five empty strings: 1701200 + 25 + 4 = 1701229. Both places get 101 so that they
// agree and only the limit can be at fault.
TEST_F(VprnTest, CountsPastTheLimitsMarkTheFileDamaged) {
  struct Case {
    const char* what;
    size_t off;
    int32_t value;
  } cases[] = {
      {"11 body sections", VPrnFmt::kOffNSurface, 11},
      {"31 columns", VPrnFmt::kOffNColumn, 31},
      {"101 texts in the header", VPrnFmt::kOffHeader + 4, 101},
  };
  for (const Case& c : cases) {
    VPrnFmt& f = store.Slot(0);
    // A fresh record, so that nothing from the case before shifts the strings part.
    f = VPrnFmt{};
    f.inUse = 1;
    f.name = "Damaged";
    ASSERT_EQ(store.Save(), 1);
    std::string b = Bytes();
    plat::PutI32(reinterpret_cast<uint8_t*>(b.data()), c.off, c.value);
    // The header's count in the strings part as well.
    if (c.off == VPrnFmt::kOffHeader + 4) plat::PutI32(reinterpret_cast<uint8_t*>(b.data()), 1701200 + 25 + 4, 101);
    testing_support::WriteFileBytes(Path(), b);
    host.ExpectMessage(vouprint::kMsgVprnDamaged);
    CVouPrn other;
    other.Load();
    // The file still has this slot marked as in use, so a free slot here means that nothing was
    // taken over from the damaged file.
    EXPECT_FALSE(other.Slot(0).inUse) << c.what;
    EXPECT_TRUE(plat::FileExists(Path() + ".bad")) << c.what;
    plat::RemoveFile(Path() + ".bad");
  }
}

TEST_F(VprnTest, StringLengthPastTheFileMarksItDamaged) {
  VPrnFmt& f = store.Slot(0);
  f.inUse = 1;
  f.html[0] = "<p>";
  ASSERT_EQ(store.Save(), 1);
  std::string b = Bytes();
  // The length of the first string of slot 0. The value is still positive, but added to its
  // position it passes the largest 32-bit signed number, so a bounds check must not form that sum
  // in 32 bits.
  plat::PutI32(reinterpret_cast<uint8_t*>(b.data()), 1701200, 0x7fffff00);
  testing_support::WriteFileBytes(Path(), b);
  host.ExpectMessage(vouprint::kMsgVprnDamaged);
  CVouPrn other;
  other.Load();
  EXPECT_FALSE(other.Slot(0).inUse);
}

// Single values out of range are replaced and the load still succeeds, unlike counts past their
// limits, which condemn the whole file. Copies 0 becomes 1, format 9 becomes 0 and loop type 7
// becomes 0. The body section follows the five empty strings and four empty sections, so its loop
// type lies at 1701200 + 25 + 80 + 12 = 1701317.
TEST_F(VprnTest, ValuesOutOfRangeAreBoundedOnReading) {
  VPrnFmt& f = store.Slot(0);
  f.inUse = 1;
  f.surface.resize(1);
  ASSERT_EQ(store.Save(), 1);
  std::string b = Bytes();
  auto* p = reinterpret_cast<uint8_t*>(b.data());
  plat::PutI32(p, VPrnFmt::kOffNCopies, 0);
  plat::PutI32(p, VPrnFmt::kOffFormat, 9);
  plat::PutI32(p, 1701200 + 25 + 4 * 20 + 12, 7);  // the body section's loop type
  testing_support::WriteFileBytes(Path(), b);
  CVouPrn other;
  ASSERT_EQ(other.Load(), 1);
  EXPECT_EQ(other.Slot(0).nCopies, 1);
  EXPECT_EQ(other.Slot(0).copyName[0], "Original");
  EXPECT_EQ(other.Slot(0).format, 0);
  EXPECT_EQ(other.Slot(0).surface[0].loopType, 0);
}

TEST_F(VprnTest, FileHeldElsewhereIsNeitherRecreatedNorSavedOver) {
  FillWithBuiltIns(store);
  ASSERT_EQ(store.Save(), 1);
  const std::string before = Bytes();
  plat::File holder = plat::OpenFile(Path(), plat::Access::ReadWrite, plat::Share::DenyAll, plat::Disposition::OpenExisting);
  ASSERT_TRUE(holder.IsOpen());
  host.ExpectMessage(vouprint::kMsgVprnUnreadable);
  CVouPrn other;
  EXPECT_EQ(other.Load(), 0);
  EXPECT_EQ(other.MakeList()->Count(), 0);
  EXPECT_FALSE(other.Writable());
  // The file is free again from here, yet Save must still refuse. This store never read the
  // formats, so saving its empty slots would wipe them out.
  holder.Close();
  host.ExpectMessage(vouprint::kMsgNotSaved);
  EXPECT_EQ(other.Save(), 0);
  EXPECT_EQ(Bytes(), before);
  EXPECT_EQ(host.MessageIds(), (std::vector<int>{vouprint::kMsgVprnUnreadable, vouprint::kMsgNotSaved}));
}

// A missing file counts as success: Load returns 1 and leaves a full-size empty store on disk,
// without a message.
TEST_F(VprnTest, MissingFileIsCreatedEmpty) {
  EXPECT_EQ(store.Load(), 1);
  EXPECT_EQ(Bytes().size(), 1701200u);
}

// A slot's own name does not count against it, so slot 0 may keep "SALES bill", while an empty
// name is never free. MakeUniqueName cuts to 45 characters before it looks for a clash, which
// leaves room for a suffix: 45 + 4 for " (2)" makes 49. The third copy finds both the bare name
// and " (2)" taken and gets " (3)".
TEST_F(VprnTest, NamesCompareWithoutCaseAndCopiesGetANumber) {
  store.Slot(0).inUse = 1;
  store.Slot(0).name = "Sales Bill";
  EXPECT_EQ(store.IsNameFree(1, "SALES bill"), 0);
  EXPECT_EQ(store.IsNameFree(0, "SALES bill"), 1);
  EXPECT_EQ(store.IsNameFree(1, ""), 0);

  const std::string fifty(50, 'N');
  store.Slot(0).name = fifty;
  CVouPrn::CopyFormat(store.Slot(1), store.Slot(0), 0);
  store.MakeUniqueName(1);
  EXPECT_EQ(store.Slot(1).name, fifty.substr(0, 45));  // cut first, then free
  store.Slot(0).name = fifty.substr(0, 45);
  store.Slot(1).name = fifty;
  store.MakeUniqueName(1);
  EXPECT_EQ(store.Slot(1).name, fifty.substr(0, 45) + " (2)");
  CVouPrn::CopyFormat(store.Slot(2), store.Slot(0), 0);
  store.MakeUniqueName(2);
  EXPECT_EQ(store.Slot(2).name, fifty.substr(0, 45) + " (3)");
}

TEST_F(VprnTest, CheckLinksMovesLostLinksToVoucherTypeZeroAndSaves) {
  ASSERT_EQ(store.Create(), 1);
  struct { int type, id; bool kept; } rows[] = {{1, 3, true}, {1, 4, false}, {2, 5, true}, {2, 6, false}, {0, 5, true}};
  for (int s = 0; s < 5; ++s) {
    store.Slot(s).inUse = 1;
    store.Slot(s).name = "F" + std::to_string(s);
    store.Slot(s).appliesType = rows[s].type;
    store.Slot(s).applId = rows[s].id;
  }
  // Type 1 links are looked up here and type 2 links by name, where an empty name means the target
  // is gone. Rows 1 and 3 are therefore lost. Row 4 has type 0 and keeps its id 5 without any
  // lookup.
  store.links.cusVouExists = [](int32_t id) { return id == 3; };
  store.links.ccName = [](int32_t id) { return id == 5 ? std::string("Counter") : std::string(); };
  ASSERT_EQ(store.Save(), 1);  // links are dropped from the file as it stands
  store.CheckLinks();
  for (int s = 0; s < 5; ++s) {
    EXPECT_EQ(store.Slot(s).appliesType, rows[s].kept ? rows[s].type : 0) << s;
    EXPECT_EQ(store.Slot(s).applId, rows[s].kept ? rows[s].id : 0) << s;
  }
  // Slot 2 makes this true. Slot 4 also holds id 5, but under type 0, which is no such link.
  EXPECT_EQ(store.IsCcLinked(5), 1);
  EXPECT_EQ(store.IsCcLinked(6), 0);
  EXPECT_EQ(store.IsCusVouLinked(3), 1);
  EXPECT_EQ(store.IsCusVouLinked(4), 0);
  EXPECT_EQ(store.GetLinkName(2), "Counter");
  EXPECT_EQ(store.GetLinkName(1), model::kVouType[0].name);  // now voucher type 0
  EXPECT_EQ(store.GetLinkName(7), "");                     // a free slot
  // This store has no lookups set and does not call CheckLinks, so the 0 can only come from the
  // file.
  CVouPrn other;
  ASSERT_EQ(other.Load(), 1);
  EXPECT_EQ(other.Slot(1).appliesType, 0);  // saved
}

// With no lookups set, a link cannot be proved lost and must stay. Clearing it would destroy good
// links whenever the lists it points to are not at hand.
TEST_F(VprnTest, CheckLinksWithoutTheNeighboursJudgesNothingLost) {
  store.Slot(0).inUse = 1;
  store.Slot(0).appliesType = 2;
  store.Slot(0).applId = 4;
  store.Slot(1).inUse = 1;
  store.Slot(1).appliesType = 1;
  store.Slot(1).applId = 9;
  store.CheckLinks();
  EXPECT_EQ(store.Slot(0).appliesType, 2);
  EXPECT_EQ(store.Slot(1).appliesType, 1);
  EXPECT_FALSE(plat::FileExists(Path()));  // nothing changed, nothing saved
}
