// The browse script over a seeded generated company, run by name through
// the runner: a fixture that hands each shown table to the test and the
// postings of the year worked out straight from the stored vouchers.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>

#include "browsers/br_builtins.h"
#include "browsers/rows.h"
#include "browsers/runner.h"
#include "browsers/script_menu.h"
#include "browsers/script_set.h"
#include "model/vouchers/store/cpvou.h"
#include "tests/support/temp_dir.h"
#include "model/groups/grp.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voutype.h"
#include "core/store/section.h"
#include "core/values/textutil.h"
#include "script/format/ksb_file.h"
#include "script/script.h"
#include "tests/browsers/browse_script.h"
#include "tests/browsers/br_fixture.h"
#include "tests/model/store_fixture.h"

namespace browse_test {

using namespace browsers;

// A window that hands the finished table of every pass to the test.
class InspectingView : public BrowserView {
 public:
  void Setup(script::BrowseContext&) override {}
  int Show(script::BrowseContext& ctx) override {
    ++shows;
    title = ctx.run.def.title;
    if (inspect) inspect(ctx.run);
    return answer ? answer() : kEndClose;
  }
  int32_t DrillValue() const override { return 0; }
  std::function<void(const BrRun&)> inspect;
  // The end code the window leaves with (kEndClose when unset).
  std::function<int()> answer;
  std::string title;
  int shows = 0;
};

// Per account: debits and credits of the year; per voucher type: count and
// the sum of the debit lines, from the store itself.
struct Postings {
  std::map<int, double> dr, cr;
  std::map<int, std::vector<int32_t>> vouchersOf;  // ids posting to the account, in date order
  int count[24] = {};
  double amount[24] = {};
  int monthCount[24][12] = {};
};

class BrowseReportsTest : public store_test::StoreTest {
 protected:
  // The seeded 20,000-voucher company of the benchmarks; suites that need
  // less (every month and type still carrying vouchers) ask for fewer.
  virtual int VoucherCount() const { return 20000; }

  void SetUp() override {
    StoreTest::SetUp();
    if (HasFatalFailure()) return;
    browse_test::LoadBrowseScript(browse);
    if (HasFatalFailure()) return;
    InstallBrowserSeams();
    script::SetScriptHostSeam(&PlainBrowserHost());
    Runner().SetView(&view);
    from = Day(0, 1);
    to = Day(11, 31);
    SetPeriod(-1);
    // The seeded stream, in one change section like the benchmark's.
    bookgen::VouGen gen(b, 7);
    model::CVoucher v(0);
    core::WriteSection section(core::SectionId::kBulkVouchers);
    for (int i = 0; i < VoucherCount(); ++i) {
      gen.Next(v);
      const int32_t id = Add(v);
      if (id >= 0) gen.Added(v, id);
      if ((i & 127) == 0) gen.Prune();
    }
    section.End();
    ReadPostings();
  }
  void TearDown() override {
    Runner().SetView(nullptr);
    script::SetScriptHostSeam(nullptr);
    RemoveBrowserSeams();
    browse.reset();
    script::CScript::ProgramPeriod() = script::Period{};
    StoreTest::TearDown();
  }
  void SetPeriod(int32_t account) { script::CScript::ProgramPeriod() = script::Period{from, from, to, account}; }

  void ReadPostings() {
    model::VouIter it;
    model::VouList().IterStart(it, core::DateRange{from, to}, -1, -1, model::kVpLines, 0);
    model::CVoucher v(0);
    while (model::VouList().IterNext(it, v)) {
      const int t = v.hdr.type;
      double pos = 0;
      for (int l = 0; l < v.hdr.cASplit; ++l) {
        const model::ASplit& s = v.lines[size_t(l)];
        if (s.amt > 0) pos += s.amt;
        if (!(model::kVouType[t].classBits & model::kVcPostAcc)) continue;
        (s.amt > 0 ? post.dr : post.cr)[s.acc] += std::fabs(s.amt);
        std::vector<int32_t>& ids = post.vouchersOf[s.acc];
        if (ids.empty() || ids.back() != it.lastId) ids.push_back(it.lastId);
      }
      ++post.count[t];
      post.amount[t] += pos;
      ++post.monthCount[t][(v.hdr.date >> 8) - b.firstMonth];
    }
  }

  // Opens group `name` and runs `check` on its table; the window showed once.
  // `skipParam` 1 opens it as from another browser: with the period's
  // account, its question for the account not asked.
  void Open(const char* name, std::function<void(const BrRun&)> check, int skipParam = 0) {
    view.shows = 0;
    bool ran = false;
    view.inspect = [&](const BrRun& run) {
      ran = true;
      check(run);
    };
    Runner().OpenBrowser(*browse, name, skipParam);
    view.inspect = nullptr;
    EXPECT_EQ(view.shows, 1) << name;
    EXPECT_TRUE(ran) << name;
    EXPECT_TRUE(host.seen().empty()) << name << ": " << (host.seen().empty() ? "" : host.seen()[0].text);
  }

  int BrowserIndex(const std::string& name) const {
    const script::KsbFile& f = browse->File();
    for (int i = 0; i < f.Count(script::kTabBrowsers); ++i)
      if (core::EqualNoCase(script::GetText(f.Rec(script::kTabBrowsers, i), script::brw::kName,
                                            script::brw::kNameSize),
                            name))
        return i;
    return -1;
  }
  static bool Blank(const BrRun& run, int32_t r, int col) {
    uint32_t f = 0;
    GetCellInt(run, r, col, &f);
    return (f & kCellBlank) != 0;
  }
  // The amount of the first side-`side` line labelled `label` of a
  // two-sided statement; `found` tells whether there was one.
  static double SideAmount(const BrRun& run, int side, int32_t label, bool* found = nullptr) {
    for (int32_t r = 0; r < run.table.RowCount(); ++r) {
      if (Blank(run, r, side * 2)) continue;
      if ((GetCellInt(run, r, side * 2) & 0xffffff) == label) {
        if (found) *found = true;
        return GetCellAmt(run, r, side * 2 + 1);
      }
    }
    if (found) *found = false;
    return 0;
  }
  // The main lines of a side (bold, not indented deeper), as the total adds them.
  static double SideSum(const BrRun& run, int side) {
    double s = 0;
    for (int32_t r = 0; r < run.table.RowCount(); ++r) {
      uint32_t f = 0;
      GetCellInt(run, r, side * 2, &f);
      if (f & kCellBlank) continue;
      if ((f & (kCellBold | kCellIndent | kCellLevel)) == (kCellBold | kCellIndent)) s += GetCellAmt(run, r, side * 2 + 1);
    }
    return s;
  }

  std::unique_ptr<script::CScript> browse;
  InspectingView view;
  Postings post;
  int32_t from = 0, to = 0;
};

}  // namespace browse_test
