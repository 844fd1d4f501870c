// The postings of a company file's vouchers: the closing rebuild posts them
// once, a block that follows the vouchers in the file still finds them
// posted, and an import stopped before that rebuild leaves books the next
// open rebuilds.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "exchange/txtblocks.h"
#include "exchange/txtimport.h"
#include "core/store/section.h"
#include "model/accounts/acc.h"
#include "platform/sys/fs.h"
#include "tests/exchange/txtcmd_fixture.h"

namespace txt_test {
namespace {

// What posting derives for each ledger account and item, by name: its
// closing balance (items: quantity) and the number of postings it counts.
struct Posted {
  std::map<std::string, double> closing;
  std::map<std::string, int> postings;
};

Posted PostedNow() {
  Posted out;
  model::CAccList& acc = model::AccList();
  for (int i = 0; i < acc.GetRecCount(); ++i) {
    if (!acc.IsLive(i) || acc.GetKind(i) > 1) continue;
    out.closing[acc.GetAccName(i)] = acc.GetBal(i, -1);
    out.postings[acc.GetAccName(i)] = acc.GetPostingCount(i);
  }
  return out;
}

void ExpectSamePostings(const Posted& want, const Posted& got, const char* when) {
  ASSERT_EQ(got.closing.size(), want.closing.size()) << when;
  for (const auto& [name, bal] : want.closing) {
    ASSERT_TRUE(got.closing.count(name)) << when << ": " << name;
    EXPECT_NEAR(got.closing.at(name), bal, 1e-6) << when << ": " << name;
    EXPECT_EQ(got.postings.at(name), want.postings.at(name)) << when << ": " << name;
  }
}

class ImportPostingTest : public TxtCmdTest {
 protected:
  ImportPostingTest() { withStock = true; }
  void TearDown() override {
    exchange::TxtCmd().seams = {};
    TxtCmdTest::TearDown();
  }
  // The company with vouchers of every kind the generator makes, exported
  // whole; `source` is what its books show.
  std::string Export() {
    bookgen::VouGen gen(b, 11);
    model::CVoucher v(0);
    for (int i = 0; i < 150; ++i) {
      gen.Next(v);
      if (model::VouList().Add(v, {.skipAfterHook = true})) gen.Added(v, model::VouList().VouCount() - 1);
    }
    source = PostedNow();
    int posted = 0;
    for (const auto& [name, n] : source.postings) posted += n;
    EXPECT_GT(posted, 300) << "the vouchers posted";
    const std::string path = scratch / "company.txt";
    EXPECT_EQ(exchange::ExportTxtCmdFile(exchange::kExpAll, 7, path), 1);
    return path;
  }
  Posted source;
};

// A block after the vouchers sees them posted (the cash counter block here,
// through its importer's seam), as it did when each voucher was posted as
// it went in; the closing rebuild then leaves the same books.
TEST_F(ImportPostingTest, BlockAfterTheVouchersSeesThemPosted) {
  const std::string path = Export();
  ASSERT_FALSE(HasFailure());
  const std::string text = Read(path) + "CcBeg Cmd\nCcEnd Cmd\n";
  Posted seen;
  int blocks = 0;
  exchange::TxtCmd().seams.importCashCounter = [&](exchange::CTxtCmd& r) {
    ++blocks;
    seen = PostedNow();
    exchange::TxtCmdRead(r, exchange::tk::CcBeg, exchange::tk::CcEnd, {});
  };
  const std::string folder = core::Company().hdr.folder;
  ASSERT_EQ(exchange::ImportTxtCmdFile(Write("with_block.txt", text), 0, [] { return true; }), 1);
  ASSERT_NE(core::Company().hdr.folder, folder) << "the company block made a new company";
  ASSERT_EQ(blocks, 1);
  ExpectSamePostings(source, seen, "at the block after the vouchers");
  ExpectSamePostings(source, PostedNow(), "after the import");
  EXPECT_FALSE(core::Global().RebuildPending());
}

// The import's child: at message `killAt` it notes the company's folder and
// is killed, as by a crash or a person ending the program at the box.
class KilledAtMessage final : public testing_support::ScriptedHost {
 public:
  KilledAtMessage(int killAt, std::string note) : killAt_(killAt), note_(std::move(note)) {}
  int Message(int id, const std::string&, unsigned style) override {
    if (id == killAt_) {
      if (FILE* f = std::fopen(note_.c_str(), "wb")) {
        std::fputs(core::Company().hdr.folder.c_str(), f);
        std::fclose(f);
      }
      raise(SIGKILL);
    }
    return (style & core::kMbButtonMask) == core::kMbOk ? core::kIdOk : core::kIdYes;
  }

 private:
  int killAt_;
  std::string note_;
};

// Three lines on half a paisa: the rounding moves one, which is told
// (a free text, id 0) after the company's write section.
const char kMovedVoucher[] =
    "VouBeg Cmd\n  Date Date 10/04/2025\n  Voutype vtype Journal\n"
    "  AccSplBeg Cmd\n    Acc Acc Cash\n    Amt Amt 3.090000\n  AccSplEnd Cmd\n"
    "  AccSplBeg Cmd\n    Acc Acc Profit and Loss Account\n    Amt Amt -1.545000\n  AccSplEnd Cmd\n"
    "  AccSplBeg Cmd\n    Acc Acc Profit and Loss Account\n    Amt Amt -1.545000\n  AccSplEnd Cmd\n"
    "VouEnd Cmd\n";

// A company file's import killed at a box it shows after its vouchers went
// in unposted, before its closing rebuild: the next open rebuilds and shows
// the books of the import run to its end. A file that fails removes its
// company when run to its end; killed at its error's box, it leaves the
// company marked unfinished, which the next open refuses (and offers to
// delete, No here).
TEST_F(ImportPostingTest, ImportKilledBeforeItsClosingRebuildLeftBooksUnposted) {
  const std::string path = Export();
  ASSERT_FALSE(HasFailure());
  const std::string file = Read(path);
  const struct {
    const char* what;
    std::string text;
    std::vector<int> told;  // by the import run to its end
    int killAt;
    int result;
  } cases[] = {
      {"at the box of the lines the rounding moved", file + kMovedVoucher, {0}, 0, 1},
      {"at the error's box of a file that fails", file + "Junk Str x\n", {61220, core::kMsgImportRemoved}, 61220, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int id : c.told) host.ExpectMessage(id);
    const std::string in = Write("killed.txt", c.text);
    ASSERT_EQ(exchange::ImportTxtCmdFile(in, 0, [] { return true; }), c.result);
    ASSERT_EQ(core::Company().isOpen, c.result == 1) << "a file that failed left its company";
    const Posted whole = c.result ? PostedNow() : Posted{};
    core::Company().Close(0);

    const std::string note = scratch / "killed_folder";
    plat::RemoveFile(note);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      KilledAtMessage killer(c.killAt, note);
      exchange::ImportTxtCmdFile(in, 0, [] { return true; });
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed at its box";
    const std::string folder = Read(note);
    ASSERT_FALSE(folder.empty());

    core::Global().ClearRebuild();
    if (!c.result) {
      host.ExpectMessage(core::kMsgImportUnfinished, core::kIdNo);
      EXPECT_EQ(core::Company().Open(folder, {}), 0);
      EXPECT_FALSE(core::Company().isOpen);
      continue;
    }
    host.ExpectMessage(1426);  // the rebuild the open runs, with this program alone in
    host.ExpectMessage(1443, core::kIdYes);
    host.ExpectMessage(1186, core::kIdNo);
    ASSERT_EQ(core::Company().Open(folder, {}), 1);
    EXPECT_EQ(core::Company().hdr.folder, folder);
    ExpectSamePostings(whole, PostedNow(), "at the next open");
    EXPECT_FALSE(core::Global().RebuildPending());
    EXPECT_FALSE(plat::FileExists(plat::JoinPath(core::Company().FolderPath(), core::CCompany::kRebuildMarker)));
    core::Company().Close(0);
  }
}

// Refuses every write to the company's "sync" file (a full disk) from the
// first box that is told after the company's write section: the closing
// rebuild's write section cannot be had.
class SyncRefusedAfterSection final : public testing_support::ScriptedHost {
 public:
  ~SyncRefusedAfterSection() override { plat::SetWriteFault(nullptr); }
  int Message(int id, const std::string&, unsigned style) override {
    told.push_back(id);
    if (id == 0) plat::SetWriteFault(&Refuse);
    return (style & core::kMbButtonMask) == core::kMbOk ? core::kIdOk : core::kIdYes;
  }
  std::vector<int> told;

 private:
  static bool Refuse(const plat::File& f, int64_t, size_t) {
    const std::string& p = f.Path();
    return p.size() >= 5 && p.compare(p.size() - 5, 5, "/sync") == 0;
  }
};

// The disk refuses the closing rebuild its start: the import is no
// success, and the next open rebuilds the books the import left unposted.
TEST_F(ImportPostingTest, RefusedClosingRebuildReportedAsSuccess) {
  const std::string path = Export();
  ASSERT_FALSE(HasFailure());
  const std::string in = Write("refused.txt", Read(path) + kMovedVoucher);
  host.ExpectMessage(0);
  ASSERT_EQ(exchange::ImportTxtCmdFile(in, 0, [] { return true; }), 1);
  const Posted whole = PostedNow();
  core::Company().Close(0);

  std::string folder;
  {
    SyncRefusedAfterSection refusing;
    EXPECT_EQ(exchange::ImportTxtCmdFile(in, 0, [] { return true; }), 0) << "a rebuild that never ran was a success";
    EXPECT_TRUE(std::find(refusing.told.begin(), refusing.told.end(), 61255) != refusing.told.end())
        << "the rebuild's write section was had";
    folder = core::Company().hdr.folder;
    EXPECT_TRUE(plat::FileExists(plat::JoinPath(core::Company().FolderPath(), core::CCompany::kRebuildMarker)));
    plat::SetWriteFault(nullptr);
    core::Company().Close(0);
  }
  core::Global().ClearRebuild();
  host.ExpectMessage(1426);  // the rebuild the open runs, with this program alone in
  host.ExpectMessage(1443, core::kIdYes);
  host.ExpectMessage(1186, core::kIdNo);
  ASSERT_EQ(core::Company().Open(folder, {}), 1);
  ExpectSamePostings(whole, PostedNow(), "at the next open");
  EXPECT_FALSE(core::Global().RebuildPending());
  EXPECT_FALSE(plat::FileExists(plat::JoinPath(core::Company().FolderPath(), core::CCompany::kRebuildMarker)));
}

}  // namespace
}  // namespace txt_test
