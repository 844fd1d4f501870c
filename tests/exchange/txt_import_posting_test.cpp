// The postings of a company file's vouchers: the closing rebuild posts them
// once, and a block that follows the vouchers in the file still finds them
// posted.
#include <map>
#include <string>

#include "exchange/txtblocks.h"
#include "exchange/txtimport.h"
#include "model/accounts/acc.h"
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

}  // namespace
}  // namespace txt_test
