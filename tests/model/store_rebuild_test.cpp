// The rebuild of the books reproduces what posting derived: seeded random
// sequences of add, modify (dates, amounts, quantities, removed lines,
// halved adjustments, canceled and not-posted toggled, documents taken up
// beyond their quantity) and delete over a generated company, then a full
// rebuild, give the same posting files, bill and document lists, register
// totals, month counts, batch balances and use counts, and day chains in id
// order; before and after the rebuild the books agree with an independent
// computation from the stored vouchers. Amounts are quarters halved a few
// times at most, so every sum is exact whatever its order.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <tuple>

#include "model/accounts/acc.h"
#include "model/custom/cusvou.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "platform/sys/fs.h"
#include "tests/model/store_derived.h"
#include "tests/model/store_snapshot.h"
#include "tests/model/store_fixture.h"
#include "tests/support/file_size_limit.h"

namespace store_test {
namespace {

using namespace model;

class RebuildTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    VouList().hooks.packUse = [this](int32_t item, int up) { packUses[item] += up ? 1 : -1; };
    VouList().hooks.cusVouUse = [this](int32_t id, int up) { cusUses[id] += up ? 1 : -1; };
    // The owners of these counts reset them in their own rebuild steps.
    core::Company().Join(core::CCompany::kPackaging, {nullptr, nullptr, nullptr, [this] {
                           packUses.clear();
                           return 1;
                         }});
    core::Company().Join(core::CCompany::kCusVouTypes, {nullptr, nullptr, nullptr, [this] {
                           cusUses.clear();
                           return 1;
                         }});
  }

  Books Snapshot() {
    return store_test::Snapshot([this](const std::string& name) { return FileBytes(name); }, packUses, cusUses);
  }

  // The books before and after a rebuild the same, each checked against the
  // vouchers; every day's chain in id order.
  void RebuildKeepsTheBooks();

  std::map<int32_t, int> packUses, cusUses;
};

// Seeds run by default; KORVO_STORE_SEEDS asks for more (the sanitizer runs use 20 or more;
// 30 seeds passed when the store first refused dangling base links).
int SeedCount() {
  const char* env = std::getenv("KORVO_STORE_SEEDS");
  const int n = env ? std::atoi(env) : 0;
  return n > 0 ? n : 3;
}

// The oracle of base links, from the stored vouchers alone: whether a live
// voucher other than `id` names a line of `id` that `edit` (the new version
// of `id`, whose stored version is `stored`) leaves out or puts another item
// at.
bool EditDropsABaseLine(int32_t id, const CVoucher& stored, const CVoucher& edit) {
  CVoucher o(0);
  for (int32_t other = 0; other < VouList().VouCount(); ++other) {
    if (other == id || !VouList().Read(other, o, kVpItems)) continue;
    for (int n = 0; n < o.hdr.cISplit; ++n) {
      const int32_t line = o.items[n].basedOnSplit;
      if (o.items[n].basedOnVou != id || line < 0 || line >= stored.hdr.cISplit) continue;
      if (line >= edit.hdr.cISplit || edit.items[line].item != stored.items[line].item) return true;
    }
  }
  return false;
}

// One random step of modify: new date, amounts doubled, quantities changed,
// a line removed, adjustments halved, canceled or not-posted toggled.
void Mutate(bookgen::VouGen& gen, CVoucher& v) {
  switch (gen.Pick(7)) {
    case 0:
      v.hdr.date = gen.Date();
      for (int n = 0; n < v.hdr.cASplit; ++n) v.lines[n].amt *= 2;
      v.hdr.amtParty *= 2;
      break;
    case 1:
      for (int n = 0; n < v.hdr.cISplit; ++n) v.items[n].qty *= gen.Pick(2) ? 1.5 : 0.5;
      break;
    case 2:
      if (v.hdr.cISplit > 1) {
        CVouList::RemoveISplit(v, gen.Pick(v.hdr.cISplit));
      } else if (v.hdr.cASplit > 2) {
        // The last line's amount moves to the first, so the voucher balances.
        const int last = v.hdr.cASplit - 1;
        v.lines[0].amt += v.lines[last].amt;
        if (v.lines[0].acc == v.hdr.party) v.hdr.amtParty = v.lines[0].amt;
        CVouList::RemoveASplit(v, last);
      }
      break;
    case 3:
      for (int n = 0; n < v.hdr.cASplit; ++n)
        for (OsbSplit& a : v.osbSplits[n]) a.amt /= 2;
      break;
    case 4:
      v.hdr.flags ^= kVfCanceled;
      break;
    case 5:
      v.hdr.flags ^= kVfNoPost;
      break;
    default:
      v.hdr.date = gen.Date();
      break;
  }
}


// One seed's sequence of vouchers added, edited and deleted in one section.
struct RebuildSeedRun {
  struct DocInfo {
    int32_t type = -1, party = -1;
    std::vector<std::pair<int32_t, double>> items;  // item, quantity as added
  };
  RebuildSeedRun(bookgen::Books& b, uint32_t seed) : gen(b, seed) {}
  bookgen::VouGen gen;
  std::vector<int32_t> ids, docs;
  std::map<int32_t, DocInfo> docInfo;
  CVoucher v{0};
};

// A voucher added: of the generator's kinds, an order or challan, a voucher
// based on one, a packing or a custom journal; its first two items batch-wise.
// False where the step ends without the generator pruned.
bool AddOneVoucher(RebuildSeedRun& run, const bookgen::Books& b, const std::vector<int32_t>& batchIds, int step,
                   int& refusedDeleted) {
  bookgen::VouGen& gen = run.gen;
  CVoucher& v = run.v;
  std::vector<int32_t>& ids = run.ids;
  std::vector<int32_t>& docs = run.docs;
  using DocInfo = RebuildSeedRun::DocInfo;
  std::map<int32_t, DocInfo>& docInfo = run.docInfo;
  const int kind = gen.Pick(10);
  if (kind < 6) {
    gen.Next(v);
  } else if (kind == 6) {  // an order, or a challan
    gen.Trade(v, gen.Pick(2) ? kVtPurchase : kVtSales);
    const bool out = v.hdr.type == kVtSales;
    v.hdr.type = out ? kVtChallanOut : kVtPOOut;
    v.hdr.flags = gen.Pick(6) == 0 ? kVfCanceled : 0u;
    for (int n = 0; n < v.hdr.cISplit; ++n) v.items[n].qty = out ? -(1 + n) * 4.0 : (1 + n) * 4.0;
  } else if (kind == 7 && !docs.empty()) {  // a voucher taking up part of a document, or more
    const int32_t doc = docs[size_t(gen.Pick(int(docs.size())))];
    const DocInfo& d = docInfo.at(doc);
    const bool out = d.type == kVtChallanOut;
    gen.Trade(v, out ? kVtSales : kVtPurchase);
    v.hdr.party = d.party;
    v.lines[0].acc = d.party;
    v.hdr.flags = out ? kVfCreateOsb : (kVfCreateOsb | kVfPostItems);
    // Any of its lines, the one item or two.
    const int line = gen.Pick(int(d.items.size()));
    v.hdr.cISplit = 1;
    v.items[0].item = d.items[size_t(line)].first;
    const double q = gen.Pick(4) == 0 ? std::fabs(d.items[size_t(line)].second) + 3 : 1;  // over-taken
    v.items[0].qty = out ? -q : q;
    v.items[0].basedOnVou = doc;
    v.items[0].basedOnSplit = line;
    VouHdr now;
    if (!VouList().GetHdr(doc, now) || (now.flags & kVfDeleted)) {
      // A deleted document: the store refuses the link.
      ++refusedDeleted;
      const int32_t count = VouList().VouCount();
      EXPECT_EQ(VouList().Add(v, {.skipAfterHook = true}), 0) << "step " << step << ": based on deleted " << doc;
      EXPECT_EQ(VouList().VouCount(), count);
      return false;
    }
  } else if (kind == 8) {  // packing: two item lines, no account lines
    VouList().InitVoucher(v);
    v.hdr.type = kVtPackage;
    v.hdr.date = gen.Date();
    for (int n = 0; n < 2; ++n) {
      CVouList::InitISplit(v.items[n]);
      v.items[n].item = b.items[size_t(2 + n)];
      v.items[n].qty = n ? -2 : 1;
    }
    v.hdr.cISplit = 2;
  } else {  // a journal of a custom type, sometimes canceled or not posted
    gen.Journal(v);
    v.hdr.flags = kVfCusVou | (gen.Pick(3) == 0 ? kVfCanceled : gen.Pick(3) == 0 ? kVfNoPost : 0u);
    v.hdr.cusVouId = gen.Pick(3);
  }
  // Batch-wise lines for the first two items.
  for (int n = 0; n < v.hdr.cISplit; ++n)
    for (int i = 0; i < 2; ++i)
      if (v.items[n].item == b.items[size_t(i)]) v.items[n].batchId = batchIds[size_t(i * 2 + gen.Pick(2))];
  if (!VouList().Add(v, {.skipAfterHook = true})) return false;  // refused: adjusts a bill canceled meanwhile
  const int32_t id = VouList().VouCount() - 1;
  gen.Added(v, id);
  ids.push_back(id);
  if (v.hdr.type == kVtPOOut || v.hdr.type == kVtChallanOut) {
    docs.push_back(id);
    DocInfo& d = docInfo[id];
    d.type = v.hdr.type;
    d.party = v.hdr.party;
    for (int n = 0; n < v.hdr.cISplit; ++n) d.items.push_back({v.items[n].item, v.items[n].qty});
  }
  return true;
}

// A stored voucher edited: refused where it drops a line others are based
// on or stops what others adjust.
void EditOneVoucher(RebuildSeedRun& run, int step, int& refusedDropped, bool& done) {
  bookgen::VouGen& gen = run.gen;
  CVoucher& v = run.v;
  const int32_t id = run.ids[size_t(gen.Pick(int(run.ids.size())))];
  if (!VouList().Read(id, v, kVpAll)) return;
  CVoucher stored(0);
  ASSERT_EQ(VouList().Read(id, stored, kVpAll), 1);
  Mutate(gen, v);
  if (!VouList().Checks().Validate(v, 1)) {  // a line removed below the type's minimum
    VouList().FreeParts(v);
    return;
  }
  const bool drops = EditDropsABaseLine(id, stored, v);
  refusedDropped += drops;
  // Canceling or unposting a voucher others adjust is refused too, and
  // so is leaving it below their sum, to another party or after them.
  const bool stops = !drops && (VouChecks::StopPostingRefusal(id, stored, v) != 0 ||
                                VouList().Checks().AdjustedBillChange(id, stored, v) != VouBillChange::kNone);
  ASSERT_EQ(VouList().Modify(id, v), drops || stops ? 0 : 1) << "step " << step;
  VouList().FreeParts(stored);
  VouList().FreeParts(v);
  done = true;
}

void RebuildTest::RebuildKeepsTheBooks() {
  CheckAgainstVouchers("before the rebuild");
  const Books before = Snapshot();
  ASSERT_FALSE(before.bills.empty());
  ASSERT_FALSE(before.docs.empty());
  ASSERT_FALSE(before.packUses.empty());
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  EXPECT_EQ(core::Company().RebuildProblems(), 0);
  CheckAgainstVouchers("after the rebuild");
  ExpectSameBooks(before, Snapshot());

  // Every day's chain is in id order.
  for (int32_t day = 0; day < VouList().DayCount(); ++day) {
    DayRec rec;
    ASSERT_EQ(VouList().PeekDay(day, rec), 1);
    int32_t last = -1;
    for (int32_t id = rec.first; id != -1; id = VouList().GetNext(id)) {
      EXPECT_GT(id, last) << "day " << day;
      last = id;
    }
    EXPECT_EQ(last, rec.last);
  }
}

TEST_F(RebuildTest, ARebuildReproducesWhatPostingDerived) {
  // Two batches for each of the first two items.
  std::vector<int32_t> batchIds;
  for (int i = 0; i < 4; ++i) {
    BatchRec r = FreshBatchRec(Day(0, 1));
    r.item = b.items[size_t(i / 2)];
    r.name = "B" + std::to_string(i);
    batchIds.push_back(BatchList().Append(r));
  }
  // The journal types the vouchers of kind 9 are entered through.
  for (int slot = 0; slot < 3; ++slot) {
    model::CusVouRec r;
    r.name = "Journal Type " + std::to_string(slot);
    r.inUse = 1;
    r.vouType = kVtJournal;
    r.vNumSer = kVtJournal;
    ASSERT_EQ(model::CusVou().PutDef(slot, r), 1);
  }
  ASSERT_EQ(model::CusVou().Save(), 1);
  host.AllowMessage(1382);  // an adjustment of a bill canceled meanwhile
  host.AllowMessage(57638);  // a bill others adjust is not deleted
  host.AllowMessage(model::VouChecks::kMsgEditAdjusted);  // nor edited below what they adjust
  host.AllowMessage(57645);  // a document others are based on is not deleted
  for (int msg : {61810, 61811, 61812, 61813}) host.AllowMessage(msg);  // nor canceled or unposted
  host.AllowMessage(61257);  // a line based on a deleted document
  host.AllowMessage(61258);  // an edit dropping a line others are based on
  host.AllowMessage(61261);  // an adjustment of a bill deleted meanwhile
  int refusedDeleted = 0, refusedDropped = 0;
  for (int seed = 0; seed < SeedCount(); ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RebuildSeedRun run(b, 20261214u + uint32_t(seed));
    // One change section around the sequence: one commit instead of one per voucher.
    core::WriteSection section(core::SectionId::kBulkVouchers);
    ASSERT_TRUE(section.held());
    for (int step = 0; step < 400; ++step) {
      const int r = run.gen.Pick(100);
      if (r < 55 || run.ids.size() < 10) {
        if (!AddOneVoucher(run, b, batchIds, step, refusedDeleted)) continue;
      } else if (r < 85) {
        bool done = false;
        ASSERT_NO_FATAL_FAILURE(EditOneVoucher(run, step, refusedDropped, done));
        if (!done) continue;
      } else {  // delete (refused while others depend on it)
        VouList().Delete(run.ids[size_t(run.gen.Pick(int(run.ids.size())))]);
      }
      run.gen.Prune();
    }
    section.End();
    ASSERT_NO_FATAL_FAILURE(RebuildKeepsTheBooks());
    if (HasFailure()) break;
  }
  EXPECT_GT(refusedDeleted, 0) << "no voucher was based on a deleted document";
  EXPECT_GT(refusedDropped, 0) << "no edit dropped a line others are based on";
}


// Books made only by adding vouchers in id order are what a rebuild makes
// of them: every record file of the folder (headers with their day links,
// the day table, register totals, month counts, lists, lines, posting
// files) comes out of the rebuild byte for byte as it went in. The tables
// the rebuild recreates may lose a tail of empty records.
TEST_F(RebuildTest, ARebuildOfBooksAddedInOrderLeavesEveryFileAsItWas) {
  bookgen::VouGen gen(b, 20261215u);
  CVoucher v(0);
  core::WriteSection section(core::SectionId::kBulkVouchers);
  ASSERT_TRUE(section.held());
  int added = 0;
  for (int i = 0; i < 600; ++i) {
    gen.Next(v);
    if (!VouList().Add(v, {.skipAfterHook = true})) continue;
    gen.Added(v, VouList().VouCount() - 1);
    gen.Prune();
    ++added;
  }
  section.End();
  ASSERT_GT(added, 500);
  // Most days hold several vouchers, so the day links are chains, not single entries.
  int chained = 0;
  for (int32_t day = 0; day < VouList().DayCount(); ++day) {
    DayRec rec;
    ASSERT_EQ(VouList().PeekDay(day, rec), 1);
    chained += rec.first != rec.last;
  }
  ASSERT_GT(chained, 100);

  // Files the rebuild writes by its nature: its log, the locks and markers.
  const std::set<std::string> notRecords = {"rebuild.log", "sync", "access", "commits", "exUser", "company", "journal"};
  const std::map<std::string, size_t> zeroTails = {
      {"regTot", kRegTotRecSize}, {"stat", kStatRecSize}, {"prboes", kDayRecSize}};
  auto snapshot = [&] {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const std::string& name : plat::ListFolder(Folder(), "*")) {
      if (notRecords.count(name)) continue;
      // The counter of a table that may lose its empty tail follows its length.
      if (name.size() > 4 && name.ends_with(".ctr") && zeroTails.count(name.substr(0, name.size() - 4))) continue;
      auto tail = zeroTails.find(name);
      files[name] = tail == zeroTails.end() ? FileBytes(name) : TrimZeroRecords(FileBytes(name), tail->second);
    }
    return files;
  };
  const auto before = snapshot();
  ASSERT_TRUE(before.count("voulist") && before.count("prboes") && before.count("t0000"));
  // The same-day links are derived: the rebuild must make them again, not
  // keep what it finds.
  core::WriteSection cut(core::SectionId::kModifyVoucher);
  ASSERT_TRUE(cut.held());
  for (int32_t id = 0; id < VouList().VouCount(); ++id) ASSERT_EQ(VouList().SetNext(id, -1), 1);
  cut.End();
  host.ExpectNotes(true);  // the rebuild shows its log
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  // Each day whose chain the cut links left short is told, and linked again.
  EXPECT_EQ(core::Company().RebuildProblems(), chained);
  ExpectSameFiles(before, snapshot());
}

// A rebuild whose writes the disk refuses (a full disk) is not done: it
// reports failure and the request stays in the folder, so the next open
// rebuilds again; that rebuild, with room, gives the books back whole.
TEST_F(RebuildTest, ARebuildWithRefusedWritesReportsFailureAndTheNextOpenRebuilds) {
  bookgen::VouGen gen(b, 20261216u);
  CVoucher v(0);
  core::WriteSection section(core::SectionId::kBulkVouchers);
  ASSERT_TRUE(section.held());
  for (int i = 0; i < 400; ++i) {
    gen.Next(v);
    if (!VouList().Add(v, {.skipAfterHook = true})) continue;
    gen.Added(v, VouList().VouCount() - 1);
    gen.Prune();
  }
  section.End();
  const std::vector<uint8_t> regTot = TrimZeroRecords(FileBytes("regTot"), kRegTotRecSize);
  const std::vector<uint8_t> posted = FileBytes("t0000");
  ASSERT_GT(regTot.size(), 8 * kRegTotRecSize);
  const std::string marker = plat::JoinPath(Folder(), core::CCompany::kRebuildMarker);
  host.AllowMessage(61254);
  host.AllowMessage(1426);
  host.AllowMessage(1288);  // the next open finds a table cut short
  host.AllowMessage(1443, core::kIdYes);  // its rebuild takes the company for itself
  host.AllowMessage(1186, core::kIdNo);
  // Tables the rebuild makes afresh grow past this limit; those it rewrites
  // in place do not.
  const uint64_t refusedBefore = core::RefusedWriteCount();
  int done;
  {
    testing_support::FileSizeLimit full(regTot.size() / 2);
    done = core::Company().RebuildBooks();
  }
  ASSERT_NE(core::RefusedWriteCount(), refusedBefore) << "the limit refused no write of the rebuild";
  EXPECT_EQ(done, 0);
  EXPECT_TRUE(core::Global().RebuildPending());
  EXPECT_TRUE(plat::FileExists(marker));
  core::Company().Close(0);
  ASSERT_EQ(core::Company().Open(b.folder), 1);
  EXPECT_FALSE(core::Global().RebuildPending());
  EXPECT_FALSE(plat::FileExists(marker));
  EXPECT_TRUE(TrimZeroRecords(FileBytes("regTot"), kRegTotRecSize) == regTot);
  EXPECT_TRUE(FileBytes("t0000") == posted);
}

// The host of a rebuilding child that is killed part-way through the
// posting pass, after the `stopAt`-th voucher of `total` (0 = the last):
// nothing the pass holds in memory has reached the files then.
class KilledInThePostingPass final : public core::Host {
 public:
  explicit KilledInThePostingPass(int stopAt) : stopAt_(stopAt) {}
  int Message(int id, const std::string&, unsigned) override { return id == 1443 ? core::kIdYes : core::kIdNo; }
  bool RetryLocking(const std::string&) override { return false; }
  bool Prompt(const std::string&, const std::string&, std::string&) override { return false; }
  void ProgressPush(const std::string& text) override { stack_.push_back(text); }
  void ProgressPop() override {
    if (!stack_.empty()) stack_.pop_back();
  }
  void ProgressStep(int pos, int total) override {
    if (!stack_.empty() && stack_.back() == "Posting Vouchers" && pos == (stopAt_ ? stopAt_ : total)) raise(SIGKILL);
  }
  [[noreturn]] void Fatal(const std::string&) override { _exit(20); }

 private:
  int stopAt_;
  std::vector<std::string> stack_;
};

// A rebuild killed while its posting pass holds the headers, day chains,
// totals and lists in memory leaves the request behind: the next open
// rebuilds, and the books come out as they went in.
TEST_F(RebuildTest, ARebuildKilledInItsPostingPassIsDoneAgainByTheNextOpen) {
  bookgen::VouGen gen(b, 20261217u);
  CVoucher v(0);
  core::WriteSection section(core::SectionId::kBulkVouchers);
  ASSERT_TRUE(section.held());
  for (int i = 0; i < 300; ++i) {
    gen.Next(v);
    if (!VouList().Add(v, {.skipAfterHook = true})) continue;
    gen.Added(v, VouList().VouCount() - 1);
    gen.Prune();
  }
  section.End();
  const Books before = Snapshot();
  const std::vector<uint8_t> headers = FileBytes("voulist"), days = FileBytes("prboes");
  const int32_t count = VouList().VouCount();
  ASSERT_GT(count, 250);
  const std::string folder = b.folder;
  host.AllowMessage(1426);
  host.AllowMessage(1443, core::kIdYes);
  host.AllowMessage(1186, core::kIdNo);
  const struct {
    const char* name;
    int stopAt;
  } cases[] = {{"half-way", count / 2}, {"after the last voucher", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    core::Company().Close(0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      KilledInThePostingPass killer(c.stopAt);
      core::SetHost(&killer);
      try {
        if (core::Company().Open(folder) != 1) _exit(11);
        core::Company().RebuildBooks();
      } catch (...) {
        _exit(13);
      }
      _exit(12);  // the pass ended without the kill
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the child was not killed in the pass: " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    const std::string log = plat::JoinPath(Folder(), "rebuild.log");
    plat::RemoveFile(log);
    // The killed pass had not written the day chains yet: the rebuild
    // links them again and shows its log saying so.
    host.ExpectNotes(true);
    ASSERT_EQ(core::Company().Open(folder), 1);
    EXPECT_TRUE(plat::FileExists(log)) << "the open did not rebuild";
    EXPECT_NE(testing_support::ReadFileBytes(log).find("linked wrongly"), std::string::npos);
    EXPECT_FALSE(core::Global().RebuildPending());
    const Books after = Snapshot();
    for (const auto& [name, bytes] : before.files) EXPECT_TRUE(bytes == after.files.at(name)) << name;
    EXPECT_EQ(before.postCounts, after.postCounts);
    EXPECT_EQ(before.bills, after.bills);
    EXPECT_TRUE(before.vouchers == after.vouchers);
    EXPECT_TRUE(FileBytes("voulist") == headers);
    EXPECT_TRUE(FileBytes("prboes") == days);
  }
}

}  // namespace
}  // namespace store_test
