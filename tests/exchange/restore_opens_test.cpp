// Restoring archives of a real company whose tables are missing, damaged or
// not plain files: the restore replaced a working company with one that did
// not open. Each is refused with a message that names the file, the old
// company stays byte for byte and still opens; a whole backup restores.
#include <sys/stat.h>

#include <functional>
#include <memory>
#include <vector>

#include "testdata/books_gen.h"
#include "core/company/audit.h"
#include "core/company/company.h"
#include "core/host/msgbox.h"
#include "model/vouchers/store/voulist.h"
#include "tests/exchange/bkup_fixture.h"

namespace bkup_test {
namespace {

struct Broken;

class RestoreOpensTest : public BkupTest {
 protected:
  void SetUp() override {
    BkupTest::SetUp();
    core::Global().ClearRebuild();
    ASSERT_EQ(bookgen::MakeCompany(data, 12, 4, books), 1);
    core::Company().Close(0);
    comp = plat::JoinPath(data, books.folder);
    stem = exchange::CBkup::Stem(books.folder);
    ui.archive = stem + ".bku";
  }
  void TearDown() override {
    core::Company().Close(0);
    core::Company().ClearTables();
    core::Company().hdr = core::CompHdr{};
    core::CAudit::Reset();
    core::Global().SetCompanyPath("");
    core::Global().ClearRebuild();
    BkupTest::TearDown();
  }
  // The company copied aside, changed by `change`, and backed up from there
  // into the drive's archive of the company's name.
  void BackUpChanged(const std::function<void(const std::string& folder)>& change) {
    const std::string staged = plat::JoinPath(dir / "staged", books.folder);
    std::string out;
    ASSERT_EQ(RunTool({"rm", "-rf", dir / "staged"}, out), 0) << out;
    plat::MakePath(dir / "staged");
    ASSERT_EQ(RunTool({"cp", "-a", comp, staged}, out), 0) << out;
    change(staged);
    const std::string dest = exchange::CBkup::BackupDest(drive);
    plat::MakePath(dest);
    ASSERT_EQ(bkup.BackupComp(dest, staged, stem, books.folder, 1), 1);
    ASSERT_EQ(RunTool({"rm", "-rf", dir / "staged"}, out), 0) << out;
  }
  int Opens() {
    const int opened = core::Company().Open(books.folder);
    core::Company().Close(0);
    return opened;
  }

  void ExpectRefused(const Broken& c);

  bookgen::Books books;
  std::string comp, stem;
};

void Remove(const std::string& folder, const char* name) { ASSERT_TRUE(plat::RemoveFile(plat::JoinPath(folder, name))); }

// Bytes of the file's own size that no table takes.
void Garble(const std::string& folder, const char* name) {
  const std::string path = plat::JoinPath(folder, name);
  std::string bytes = testing_support::ReadFileBytes(path);
  ASSERT_FALSE(bytes.empty()) << name;
  uint32_t x = 2463534242u;
  for (char& c : bytes) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    c = char(x | 0x80);
  }
  testing_support::WriteFileBytes(path, bytes);
}

struct Broken {
  const char* label;
  std::function<void(const std::string& folder)> change;
  int msg;           // the refusal
  const char* file;  // the file it names
};

// The archive of the company changed by `c` is refused with its message;
// the old company stays byte for byte, no temporary is left, it still opens.
void RestoreOpensTest::ExpectRefused(const Broken& c) {
  BackUpChanged(c.change);
  ASSERT_EQ(Opens(), 1);
  const auto before = Snapshot(comp);
  host.ExpectMessage(c.msg);
  EXPECT_EQ(bkup.Restore(), 0);
  ASSERT_FALSE(host.seen().empty());
  EXPECT_EQ(host.seen().back().text, core::FormatMsgId(c.msg, c.file));
  EXPECT_EQ(Snapshot(comp), before);
  EXPECT_EQ(plat::ListFolder(data, "*", true), std::vector<std::string>{books.folder});  // no temporary left
  EXPECT_EQ(Opens(), 1);
}

class BrokenArchive : public RestoreOpensTest, public ::testing::WithParamInterface<Broken> {};

TEST_P(BrokenArchive, RestoreReplacedAWorkingCompanyWithOneThatDoesNotOpen) {
  ExpectRefused(GetParam());
}

// A table cut or filled without its counter: the open would cut it or
// raise the counter, and the refusal says so.
constexpr int kMissing = 61312, kDamaged = 61313, kNotPlain = 61314, kCounter = 61317;

INSTANTIATE_TEST_SUITE_P(
    Tables, BrokenArchive,
    ::testing::Values(
        Broken{"noGroups", [](const std::string& f) { Remove(f, "groups"); }, kMissing, "groups"},
        Broken{"noAccounts", [](const std::string& f) { Remove(f, "accounts"); }, kMissing, "accounts"},
        Broken{"noVoucherHeaders", [](const std::string& f) { Remove(f, "voulist"); }, kMissing, "voulist"},
        Broken{"noItemLines", [](const std::string& f) { Remove(f, "isplit"); }, kMissing, "isplit"},
        Broken{"noCustomValues", [](const std::string& f) { Remove(f, "cusdata"); }, kMissing, "cusdata"},
        Broken{"headerOnly",
               [](const std::string& f) {
                 for (const std::string& name : plat::ListFolder(f, "*"))
                   if (name != "company" && name != "sync") Remove(f, name.c_str());
                 for (const std::string& sub : plat::ListFolder(f, "*", true)) plat::RemoveTree(plat::JoinPath(f, sub));
               },
               kMissing, "groups"},
        Broken{"garbageGroups", [](const std::string& f) { Garble(f, "groups"); }, kDamaged, "groups"},
        Broken{"garbageAccounts", [](const std::string& f) { Garble(f, "accounts"); }, kDamaged, "accounts"},
        Broken{"groupsCutShort",
               [](const std::string& f) { ASSERT_EQ(truncate((f + "/groups").c_str(), 272 * 10), 0); }, kCounter,
               "groups"},
        Broken{"accountUnderAGroupNotInUse",
               [](const std::string& f) {
                 // The last account's parent group: a slot no group uses.
                 const std::string path = f + "/accounts";
                 std::string bytes = testing_support::ReadFileBytes(path);
                 ASSERT_GE(bytes.size(), 968u);
                 plat::PutI32(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size() - 968 + 228, 499);
                 testing_support::WriteFileBytes(path, bytes);
               },
               kDamaged, "accounts"},
        Broken{"garbageVoucherHeaders",
               [](const std::string& f) { testing_support::WriteFileBytes(f + "/voulist", std::string(168 * 3, '\x7f')); },
               kCounter, "voulist"},
        Broken{"numberingSeriesCutShort",
               [](const std::string& f) { ASSERT_EQ(truncate((f + "/vnumsch").c_str(), 112 * 20), 0); }, kCounter,
               "vnumsch"},
        Broken{"accountsAFolder",
               [](const std::string& f) {
                 Remove(f, "accounts");
                 plat::MakePath(f + "/accounts");
                 testing_support::WriteFileBytes(f + "/accounts/x", "x");
               },
               kNotPlain, "accounts"},
        Broken{"auditFileAFolder",
               [](const std::string& f) {
                 plat::RemoveFile(f + "/audInfo");
                 plat::MakePath(f + "/audInfo");
                 testing_support::WriteFileBytes(f + "/audInfo/x", "x");
               },
               kNotPlain, "audInfo"}),
    [](const auto& info) { return std::string(info.param.label); });

// A company with a few vouchers: sales with item lines, receipts adjusting
// their bills, journals and contras. Damaged line files were restored and the
// first read of a voucher ended the program.
class VoucherLinesTest : public RestoreOpensTest {
 protected:
  void SetUp() override {
    RestoreOpensTest::SetUp();
    ASSERT_EQ(core::Company().Open(books.folder), 1);
    model::CVouList& store = model::VouList();
    bookgen::VouGen gen(books, 7);
    model::CVoucher v(0);
    bool items = false, adjusted = false;
    for (int i = 0; i < 60 && !(items && adjusted && store.VouCount() >= 8); ++i) {
      gen.Next(v);
      if (!store.Add(v, {.skipAfterHook = true})) continue;
      gen.Added(v, store.VouCount() - 1);
      items |= v.hdr.cISplit > 0;
      adjusted |= v.hdr.cASplit > 0 && v.lines[0].nOsbSplit > 0;
    }
    ASSERT_TRUE(items && adjusted);
    for (int32_t id = 0; id < store.VouCount(); ++id) {
      auto read = std::make_unique<model::CVoucher>(0);
      ASSERT_EQ(store.Read(id, *read, kAllParts), 1) << id;
      stored.push_back(std::move(read));
    }
    core::Company().Close(0);
  }
  static constexpr int32_t kAllParts = model::kVpHeader | model::kVpItems | model::kVpLines | model::kVpSplits;
  std::vector<std::unique_ptr<model::CVoucher>> stored;
};

class BrokenVoucherLines : public VoucherLinesTest, public ::testing::WithParamInterface<Broken> {};

TEST_P(BrokenVoucherLines, RestoredDamagedLinesEndedTheProgramOnRead) {
  ExpectRefused(GetParam());
}

// Bytes no amount takes (about 1e306 each).
void Overrun(const std::string& folder, const char* name) {
  const std::string path = plat::JoinPath(folder, name);
  const size_t size = testing_support::ReadFileBytes(path).size();
  ASSERT_GT(size, 0u) << name;
  testing_support::WriteFileBytes(path, std::string(size, '\x7f'));
}

INSTANTIATE_TEST_SUITE_P(
    Lines, BrokenVoucherLines,
    ::testing::Values(Broken{"garbageItemLines", [](const std::string& f) { Garble(f, "isplit"); }, kDamaged, "isplit"},
                      Broken{"garbageAccountLines", [](const std::string& f) { Garble(f, "asplit"); }, kDamaged,
                             "asplit"},
                      Broken{"garbageBillAdjustments", [](const std::string& f) { Overrun(f, "osb"); }, kDamaged,
                             "osb"},
                      Broken{"itemLinesCutShort",
                             [](const std::string& f) { ASSERT_EQ(truncate((f + "/isplit").c_str(), 96), 0); },
                             kCounter, "isplit"}),
    [](const auto& info) { return std::string(info.param.label); });

// A sound archive with vouchers restores, and every voucher reads back as it was.
TEST_F(VoucherLinesTest, SoundArchiveWithVouchersRestoresAndReadsBack) {
  BackUpChanged([](const std::string&) {});
  EXPECT_EQ(bkup.Restore(), 1);
  EXPECT_EQ(host.MessageIds(), std::vector<int>{kMsgRestored});
  ASSERT_EQ(core::Company().Open(books.folder), 1);
  model::CVouList& store = model::VouList();
  ASSERT_EQ(store.VouCount(), int32_t(stored.size()));
  for (int32_t id = 0; id < store.VouCount(); ++id) {
    auto read = std::make_unique<model::CVoucher>(0);
    ASSERT_EQ(store.Read(id, *read, kAllParts), 1) << id;
    const model::CVoucher& was = *stored[size_t(id)];
    EXPECT_EQ(read->hdr, was.hdr) << id;
    for (int n = 0; n < was.hdr.cISplit; ++n) EXPECT_EQ(read->items[size_t(n)], was.items[size_t(n)]) << id;
    for (int n = 0; n < was.hdr.cASplit; ++n) {
      EXPECT_EQ(read->lines[size_t(n)], was.lines[size_t(n)]) << id;
      EXPECT_EQ(read->osbSplits[size_t(n)], was.osbSplits[size_t(n)]) << id;
    }
  }
  core::Company().Close(0);
}

// The same company backed up whole restores, and opens after the restore.
TEST_F(RestoreOpensTest, WholeBackupRestoresAndOpens) {
  BackUpChanged([](const std::string&) {});
  testing_support::WriteFileBytes(comp + "/junk", "made after the backup");
  EXPECT_EQ(bkup.Restore(), 1);
  EXPECT_FALSE(plat::FileExists(comp + "/junk"));
  EXPECT_EQ(Opens(), 1);
  EXPECT_EQ(host.MessageIds(), std::vector<int>{kMsgRestored});
}

}  // namespace
}  // namespace bkup_test
