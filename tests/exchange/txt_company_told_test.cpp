// An import holds write sections: a company block's new company to the end
// of the file, a run of voucher blocks to the run's end. What it has to say
// is told once the section has ended, so no message box waits on a person
// while every other computer's write waits.
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "core/host/msgbox.h"
#include "core/store/recfile.h"
#include "core/store/sync.h"
#include "exchange/txtimport.h"
#include "tests/exchange/txtcmd_fixture.h"

namespace txt_test {
namespace {

using exchange::ImportTxtCmdFile;

// Notes the write depth at each message box the import opens.
class WriteDepthAtEachBox : public testing_support::ScriptedHost {
 public:
  std::vector<std::pair<int, int>> boxes;  // message id, write depth
  int Message(int id, const std::string& text, unsigned style) override {
    boxes.emplace_back(id, core::Sync().WriteDepth());
    return ScriptedHost::Message(id, text, style);
  }
};

std::string Line(const std::string& acc, const std::string& amt) {
  return "  AccSplBeg Cmd\n    Acc Acc " + acc + "\n    Amt Amt " + amt + "\n  AccSplEnd Cmd\n";
}

TEST_F(TxtCmdTest, CompanyBlocksImportShowedItsMessagesInsideItsWriteSection) {
  const std::string company = "CompBeg Cmd\n  Name Str Told Co\n  FirstYear Int 2025\n  FirstMon Int 3\nCompEnd Cmd\n";
  // Three lines on half a paisa: the rounding moves one, which is told.
  const std::string moved = "VouBeg Cmd\n  Date Date 10/04/2025\n  Voutype vtype Journal\n" + Line("Cash", "3.090000") +
                            Line("Profit and Loss Account", "-1.545000") +
                            Line("Profit and Loss Account", "-1.545000") + "VouEnd Cmd\n";
  const struct {
    const char* what;
    std::string text;
    std::vector<int> told;  // 0: a free text
    int result;
  } cases[] = {
      {"lines the rounding moved", company + moved, {0}, 1},
      {"a word no block knows, after a voucher", company + moved + "Junk Str x\n", {61220, 1402}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteDepthAtEachBox watch;
    for (int id : c.told) watch.ExpectMessage(id);
    EXPECT_EQ(ImportTxtCmdFile(Write("told.txt", c.text), 0, [] { return true; }), c.result);
    std::vector<int> ids;
    for (const auto& [id, depth] : watch.boxes) {
      ids.push_back(id);
      EXPECT_EQ(depth, 0) << "message " << id << " was shown inside the import's write section";
    }
    EXPECT_EQ(ids, c.told);
    EXPECT_EQ(core::Sync().WriteDepth(), 0);
  }
  EXPECT_EQ(core::Company().hdr.name, "Told Co");
}

TEST_F(TxtCmdTest, VoucherRunShowedItsMessagesInsideItsWriteSection) {
  const std::string voucher = "VouBeg Cmd\n  Date Date 10/04/2025\n  Voutype vtype Journal\n" + Line("Cash", "5.00") +
                              Line("Sales Account", "-5.00");
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a word no block knows, after a voucher", voucher + "VouEnd Cmd\nJunk Str x\n"},
      {"a word no block knows, inside a voucher", voucher + "  Junk Str x\nVouEnd Cmd\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteDepthAtEachBox watch;
    watch.ExpectMessage(61220);
    watch.ExpectMessage(1401);
    EXPECT_EQ(ImportTxtCmdFile(Write("run.txt", c.text), 0, [] { return true; }), 0);
    std::vector<int> ids;
    for (const auto& [id, depth] : watch.boxes) {
      ids.push_back(id);
      EXPECT_EQ(depth, 0) << "message " << id << " was shown inside the voucher run's write section";
    }
    EXPECT_EQ(ids, (std::vector<int>{61220, 1401}));
    EXPECT_EQ(core::Sync().WriteDepth(), 0);
  }
}


// An exception that is none of the import's own (no memory, a company's
// script or a cash counter's importer failing) passes through the import;
// what the import held to tell until its write section ended is told all
// the same, once, after the section.
TEST_F(TxtCmdTest, ForeignExceptionLeavingTheImportDroppedItsHeldMessages) {
  const std::string company = "CompBeg Cmd\n  Name Str Told Co\n  FirstYear Int 2025\n  FirstMon Int 3\nCompEnd Cmd\n";
  const std::string voucher = "VouBeg Cmd\n  Date Date 10/04/2025\n  Voutype vtype Journal\n" + Line("Cash", "5.00") +
                              Line("Profit and Loss Account", "-5.00") + "VouEnd Cmd\n";
  const std::string said = "Checked by the company's script";
  const auto say = [&] { core::GetHost().Message(0, said, core::kMbOk | core::kMbIconInformation); };
  // The script says its word on the first voucher added and fails on the
  // second; the cash counter's importer says it and fails at once.
  const auto scriptFailing = [&](std::function<void()> fail) {
    return [say, fail, added = 0](model::CVoucher&, int32_t) mutable {
      if (++added == 1) say();
      else fail();
    };
  };
  const std::function<void()> noMemory = [] { throw std::bad_alloc(); };
  const std::function<void()> scriptError = [] { throw std::runtime_error("the script stopped"); };
  const struct {
    const char* what;
    std::string text;
    bool script;  // else the cash counter block fails
    std::function<void()> fail;
    const std::type_info& thrown;
  } cases[] = {
      {"the open company's voucher run, a script failing", voucher + voucher, true, scriptError,
       typeid(std::runtime_error)},
      {"a company block's voucher run, no memory", company + voucher + voucher, true, noMemory, typeid(std::bad_alloc)},
      {"a company block, a cash counter block failing", company + "CcBeg Cmd\nCcEnd Cmd\n", false, scriptError,
       typeid(std::runtime_error)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    exchange::CTxtCmd& r = exchange::TxtCmd();
    if (c.script) {
      model::VouList().hooks.afterAdd = scriptFailing(c.fail);
    } else {
      r.seams.importCashCounter = [&](exchange::CTxtCmd&) {
        say();
        c.fail();
      };
    }
    WriteDepthAtEachBox watch;
    watch.AllowMessage(0);
    const std::type_info* thrown = nullptr;
    try {
      ImportTxtCmdFile(Write("foreign.txt", c.text), 0, [] { return true; });
    } catch (const std::exception& e) {
      thrown = &typeid(e);
    }
    ASSERT_NE(thrown, nullptr) << "the exception did not come out of the import";
    EXPECT_EQ(*thrown, c.thrown);
    EXPECT_EQ(watch.boxes, (std::vector<std::pair<int, int>>{{0, 0}})) << "told once, outside the write section";
    for (const auto& s : watch.seen()) EXPECT_EQ(s.text, said);
    EXPECT_EQ(core::Sync().WriteDepth(), 0);
    // What else an exception passing through leaves (the file open, the
    // import's no-flush span) is put back as after any test.
    model::VouList().hooks.afterAdd = nullptr;
    r.seams.importCashCounter = nullptr;
    r.CloseRead(0, 1);
    while (core::IsNoFlush()) core::EndNoFlush();
  }
}

}  // namespace
}  // namespace txt_test
