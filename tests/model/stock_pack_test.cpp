// Packaging definitions and production procedures: runs appended and never
// compacted, the use counts that posting and the rebuild keep, the delete
// checks, and procedures that change only under exclusive use.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "core/store/sync.h"
#include "platform/sys/codec.h"
#include "tests/model/stock_fixture.h"

namespace stock_test {
namespace {

using model::Pack;
using model::PkgDef;
using model::PkgItem;
using model::Prod;
using model::ProdDef;
using model::ProdItem;

class PackTest : public StockTest {
 protected:
  int A() const { return b.items[0]; }
  int P(int n) const { return b.items[size_t(1 + n)]; }
  std::vector<PkgItem> Items(int n) const {
    std::vector<PkgItem> out;
    for (int i = 0; i < n; ++i) out.push_back({P(i), 6.0 * (i + 1)});
    return out;
  }
  int AddDef(const std::string& name, int loose, int n) {
    PkgDef d = model::CPack::InitDef();
    d.name = name;
    d.looseItem = loose;
    return Pack().Add(d, Items(n));
  }
  int UseCount(int index) {
    Pack().Load();
    const PkgDef* d = Pack().GetPkgGrp(index);
    return d ? d->useCount : -1;
  }
};

TEST_F(PackTest, NewCompanyHasNoDefinitionsOrProcedures) {
  EXPECT_EQ(Pack().Count(), 0);
  EXPECT_EQ(Pack().FillList()->Count(), 0);
  EXPECT_EQ(Prod().Count(), 0);
  EXPECT_EQ(Prod().FillList()->Count(), 0);
  for (const char* f : {"pkggrp", "pkgitem", "prodHdr", "prodItem"}) EXPECT_TRUE(FileBytes(f).empty()) << f;
}

TEST_F(PackTest, DefinitionRecordsAndASecondDefinitionOfOneLooseItem) {
  ASSERT_EQ(AddDef("Six Pack", A(), 2), 1);
  EXPECT_EQ(AddDef("Other Pack", A(), 1), 0);
  ASSERT_EQ(Pack().Count(), 1);
  const std::vector<uint8_t> grp = FileBytes("pkggrp");
  ASSERT_EQ(grp.size(), model::kPkgDefSize);
  EXPECT_EQ(plat::GetStr(grp.data(), 0, 52), "Six Pack");
  EXPECT_EQ(plat::GetI32(grp.data(), 52), A());
  EXPECT_EQ(plat::GetI32(grp.data(), 56), 0);  // use count
  EXPECT_EQ(plat::GetI32(grp.data(), 60), 2);
  EXPECT_EQ(plat::GetI32(grp.data(), 64), 0);
  const std::vector<uint8_t> items = FileBytes("pkgitem");
  ASSERT_EQ(items.size(), 2 * model::kPkgItemSize);
  EXPECT_EQ(plat::GetI32(items.data(), 16), P(1));
  EXPECT_EQ(plat::GetF64(items.data(), 24), 12.0);
  EXPECT_EQ(Pack().FindByLooseItem(A()), 0);
  EXPECT_EQ(Pack().FindByName("six pack"), 0);
  EXPECT_EQ(Pack().GetItemCount(0), 2);
  std::vector<PkgItem> got;
  ASSERT_EQ(Pack().GetItems(0, got), 1);
  EXPECT_EQ(got, Items(2));
  EXPECT_EQ(Pack().GetItems(1, got), 0);
  // The account list's filter of a definition's pack items.
  ASSERT_TRUE(AccList().packItemsOf);
  EXPECT_EQ(AccList().packItemsOf(A()), (std::vector<int>{P(0), P(1)}));
}

// Growing a run moves it to the end of "pkgitem"; shrinking keeps it.
TEST_F(PackTest, GrowingMovesTheRunShrinkingKeepsIt) {
  ASSERT_EQ(AddDef("First", A(), 2), 1);
  ASSERT_EQ(AddDef("Second", P(5), 1), 1);  // run at 2
  PkgDef d = *Pack().GetPkgGrp(0);
  ASSERT_EQ(Pack().Modify(0, d, Items(3)), 1);
  EXPECT_EQ(Pack().GetPkgGrp(0)->firstItem, 3);
  EXPECT_EQ(FileBytes("pkgitem").size(), 6 * model::kPkgItemSize);
  d = *Pack().GetPkgGrp(0);
  ASSERT_EQ(Pack().Modify(0, d, Items(1)), 1);
  EXPECT_EQ(Pack().GetPkgGrp(0)->firstItem, 3);
  EXPECT_EQ(Pack().GetPkgGrp(0)->nPackItem, 1);
  EXPECT_EQ(FileBytes("pkgitem").size(), 6 * model::kPkgItemSize);
  std::vector<PkgItem> got;
  ASSERT_EQ(Pack().GetItems(0, got), 1);
  EXPECT_EQ(got, Items(1));
}

// Posting a Package or Un-Package voucher counts a use of the loose item's
// definition; a cancelled one does not; deleting the voucher takes it back.
// A used definition cannot be deleted.
TEST_F(PackTest, PostingAndDeletingMovesTheUseCount) {
  ASSERT_EQ(AddDef("Six Pack", A(), 1), 1);
  CVoucher v = Package(Day(0, 5), A(), 6, P(0), 1);
  const int32_t id = Add(v);
  ASSERT_GE(id, 0);
  EXPECT_EQ(UseCount(0), 1);
  CVoucher u = Package(Day(0, 6), A(), 6, P(0), 1);
  u.hdr.type = model::kVtUnPackage;
  ASSERT_GE(Add(u), 0);
  EXPECT_EQ(UseCount(0), 2);
  CVoucher c = Package(Day(0, 7), A(), 6, P(0), 1);
  c.hdr.flags = model::kVfCanceled;
  ASSERT_GE(Add(c), 0);
  EXPECT_EQ(UseCount(0), 2);
  EXPECT_EQ(Pack().CanDelete(0), 0);
  EXPECT_EQ(Pack().Delete(0), 0);
  ASSERT_EQ(VouList().Delete(id), 1);
  EXPECT_EQ(UseCount(0), 1);
  // An item without a definition: nothing is counted anywhere.
  CVoucher o = Package(Day(0, 8), P(3), 2, P(4), 1);
  ASSERT_GE(Add(o), 0);
  EXPECT_EQ(UseCount(0), 1);
  EXPECT_EQ(FileBytes("pkggrp").size(), model::kPkgDefSize);
}

// After a rebuild every use count equals the posting packaging vouchers
// whose first item line is the definition's loose item.
TEST_F(PackTest, RebuildRecountsTheUseCounts) {
  ASSERT_EQ(AddDef("One", A(), 1), 1);
  ASSERT_EQ(AddDef("Two", P(2), 1), 1);
  for (int i = 0; i < 3; ++i) {
    CVoucher v = Package(Day(1, 1 + i), A(), 1, P(0), 1);
    ASSERT_GE(Add(v), 0);
  }
  CVoucher n = Package(Day(1, 9), P(2), 1, P(0), 1);
  n.hdr.flags = model::kVfNoPost;
  ASSERT_GE(Add(n), 0);
  CVoucher w = Package(Day(1, 10), P(2), 1, P(0), 1);
  ASSERT_GE(Add(w), 0);
  Pack().AddUse(A());  // counts gone astray
  Pack().AddUse(P(2));
  Pack().AddUse(P(2));
  ASSERT_EQ(UseCount(0), 4);
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  EXPECT_EQ(UseCount(0), 3);
  EXPECT_EQ(UseCount(1), 1);
}

// An item that is a loose item or a pack item of a definition, or on a
// line of a procedure, cannot be deleted from the account list.
TEST_F(PackTest, ItemsOfDefinitionsAndProceduresCannotBeDeleted) {
  ASSERT_EQ(AddDef("Six Pack", A(), 2), 1);
  ProdDef p;
  model::CProd::InitDef(p);
  p.name = "Blend";
  p.items = {{P(6), 1}, {P(7), -2}};
  ASSERT_EQ(Prod().Add(p), 1);
  struct Case {
    int item;
    int message;
    const char* text;
  } const cases[] = {
      {A(), 61228, "The item 'Item 1' is used in a packaging definition.\nCannot delete the item."},
      {P(1), 61228, "The item 'Item 3' is used in a packaging definition.\nCannot delete the item."},
      {P(7), 61229, "The item 'Item 9' is used in a production procedure.\nCannot delete the item."},
  };
  for (const Case& c : cases) {
    host.ExpectMessage(c.message);
    EXPECT_EQ(AccList().CanDelete(c.item, 1), 0) << c.item;
    EXPECT_EQ(host.seen().back().text, c.text);
  }
  EXPECT_EQ(AccList().CanDelete(P(8), 1), 1);
}

TEST_F(PackTest, DeletingADefinitionClosesTheGapAndKeepsTheRuns) {
  ASSERT_EQ(AddDef("First", A(), 1), 1);
  ASSERT_EQ(AddDef("Second", P(5), 2), 1);
  ASSERT_EQ(Pack().Delete(0), 1);
  ASSERT_EQ(Pack().Count(), 1);
  EXPECT_EQ(Pack().GetPkgGrp(0)->name, "Second");
  EXPECT_EQ(Pack().FindByLooseItem(A()), -1);
  EXPECT_EQ(FileBytes("pkggrp").size(), model::kPkgDefSize);
  EXPECT_EQ(FileBytes("pkgitem").size(), 3 * model::kPkgItemSize);
  std::vector<PkgItem> got;
  ASSERT_EQ(Pack().GetItems(0, got), 1);
  EXPECT_EQ(got, Items(2));
  EXPECT_EQ(AddDef("Again", A(), 1), 1);  // the loose item is free again
}

using ProdTest = PackTest;

TEST_F(ProdTest, ProceduresKeepTheirLinesAndSigns) {
  ProdDef p;
  model::CProd::InitDef(p);
  EXPECT_EQ(p.firstItem, -1);
  p.name = "Bread";
  p.items = {{P(0), 10}, {P(1), -2.5}, {P(2), -0.25}};
  ASSERT_EQ(Prod().Add(p), 1);
  ProdDef got;
  ASSERT_EQ(Prod().Get(0, got), 1);
  EXPECT_EQ(got.name, "Bread");
  EXPECT_EQ(got.itemCount, 3);
  EXPECT_EQ(got.items, p.items);
  EXPECT_EQ(Prod().Get(1, got), 0);
  EXPECT_EQ(got.itemCount, 0);
  EXPECT_EQ(got.firstItem, -1);
  const std::vector<uint8_t> hdr = FileBytes("prodHdr"), lines = FileBytes("prodItem");
  ASSERT_EQ(hdr.size(), model::kProdDefSize);
  EXPECT_EQ(plat::GetI32(hdr.data(), 52), 3);
  EXPECT_EQ(plat::GetI32(hdr.data(), 56), 0);
  ASSERT_EQ(lines.size(), 3 * model::kProdItemSize);
  EXPECT_EQ(plat::GetF64(lines.data(), 16 + 8), -2.5);
  EXPECT_EQ(Prod().FindByName("BREAD"), 0);
  EXPECT_EQ(Prod().FindItem(P(2)), 0);
  EXPECT_EQ(Prod().FindItem(P(3)), -1);
  p.items.assign(501, {P(0), 1});
  EXPECT_EQ(Prod().Add(p), 0);
}

TEST_F(ProdTest, GrowingMovesTheRunShrinkingKeepsItAndDeleteIsFree) {
  ProdDef p;
  model::CProd::InitDef(p);
  p.name = "Mix";
  p.items = {{P(0), 1}, {P(1), -1}};
  ASSERT_EQ(Prod().Add(p), 1);
  p.name = "Other";
  ASSERT_EQ(Prod().Add(p), 1);  // run at 2
  ProdDef m;
  ASSERT_EQ(Prod().Get(0, m), 1);
  m.items.push_back({P(2), -3});
  ASSERT_EQ(Prod().Modify(0, m), 1);
  EXPECT_EQ(Prod().GetProc(0)->firstItem, 4);
  m.items.resize(1);
  ASSERT_EQ(Prod().Modify(0, m), 1);
  EXPECT_EQ(Prod().GetProc(0)->firstItem, 4);
  EXPECT_EQ(FileBytes("prodItem").size(), 7 * model::kProdItemSize);
  // A production voucher entered from a procedure keeps its lines after the
  // procedure is gone.
  CVoucher v(Day(0, 3));
  v.hdr.type = model::kVtProduction;
  ASSERT_EQ(Prod().Get(1, m), 1);
  for (size_t i = 0; i < m.items.size(); ++i) {
    v.items[i].item = m.items[i].item;
    v.items[i].qty = m.items[i].qty;
  }
  v.hdr.cISplit = int32_t(m.items.size());
  const int32_t id = Add(v);
  ASSERT_GE(id, 0);
  ASSERT_EQ(Prod().Delete(1), 1);
  ASSERT_EQ(Prod().Count(), 1);
  CVoucher back(0);
  ASSERT_EQ(VouList().Read(id, back, model::kVpItems), 1);
  EXPECT_EQ(back.hdr.cISplit, 2);
  EXPECT_EQ(back.items[1].qty, -1);
}

// Another computer has the company open: the Production Procedures command
// is refused with 57659 and neither file changes.
TEST_F(ProdTest, SecondComputersProcedureCommandIsRefused) {
  ProdDef p;
  model::CProd::InitDef(p);
  p.name = "Mix";
  p.items = {{P(0), 1}, {P(1), -1}};
  ASSERT_EQ(Prod().Add(p), 1);
  core::Sync().GoNetwork();
  ASSERT_EQ(core::Global().networkFlag, 1);
  const std::vector<uint8_t> hdr = FileBytes("prodHdr"), lines = FileBytes("prodItem");
  int ready[2], done[2];
  ASSERT_EQ(pipe(ready), 0);
  ASSERT_EQ(pipe(done), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {  // the other computer: holds "sync" as an open company does
    close(ready[0]);
    close(done[1]);  // ends with the test process whatever happens there
    plat::File sync = plat::OpenFile(plat::JoinPath(Folder(), "sync"), plat::Access::ReadWrite,
                                     plat::Share::DenyNone, plat::Disposition::OpenExisting);
    const char ok = sync.IsOpen() ? 1 : 0;
    (void)!write(ready[1], &ok, 1);
    char c;
    (void)!read(done[0], &c, 1);
    _exit(0);
  }
  close(ready[1]);
  close(done[0]);
  struct Reap {
    pid_t pid;
    int fd;
    ~Reap() {
      close(fd);
      if (pid <= 0) return;
      kill(pid, SIGKILL);
      int status = 0;
      waitpid(pid, &status, 0);
    }
  } reap{pid, done[1]};
  char ok = 0;
  ASSERT_EQ(read(ready[0], &ok, 1), 1);
  close(ready[0]);
  ASSERT_EQ(ok, 1);
  bool ran = false;
  Prod().dialogs.listProcedures = [&] {
    ran = true;
    ProdDef q;
    model::CProd::InitDef(q);
    q.name = "Lost";
    Prod().Add(q);
  };
  host.ExpectMessage(1443, core::kIdYes);
  host.ExpectMessage(57659);
  EXPECT_EQ(Prod().Edit(), 0);
  EXPECT_FALSE(ran);
  // The Packaging and Price Lists commands likewise.
  bool other = false;
  Pack().dialogs.listPackaging = [&] { other = true; };
  model::PrList().dialogs.editPriceLists = [&] { other = true; };
  host.ExpectMessage(1443, core::kIdYes);
  host.ExpectMessage(57659);
  EXPECT_EQ(Pack().Edit(), 0);
  host.ExpectMessage(1443, core::kIdNo);
  host.ExpectMessage(57659);
  EXPECT_EQ(model::PrList().EditPriceLists(), 0);
  EXPECT_FALSE(other);
  Pack().dialogs = {};
  model::PrList().dialogs = {};
  (void)!write(done[1], "x", 1);
  int status = 0;
  waitpid(pid, &status, 0);
  reap.pid = -1;
  EXPECT_EQ(FileBytes("prodHdr"), hdr);
  EXPECT_EQ(FileBytes("prodItem"), lines);
  // Alone again: the command runs under exclusive use.
  host.ExpectMessage(1443, core::kIdYes);
  host.ExpectMessage(1186, core::kIdYes);
  EXPECT_EQ(Prod().Edit(), 1);
  EXPECT_TRUE(ran);
  EXPECT_EQ(Prod().FindByName("Lost"), 1);
  Prod().dialogs = {};
}

}  // namespace
}  // namespace stock_test
