// korvo as its main builds it, on a company another process shares: an
// account that the other process deletes after this one loaded its list,
// or a master of another kind than a line's place asks, is refused at every
// door a voucher comes in by (the entry dialog typed with keys, the model's
// Add and Modify, the scripts' VouAdd and VouUpdate, a text command file),
// nothing is stored and nothing stops the program.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/store/sync.h"
#include "exchange/txtimport.h"
#include "model/accounts/acc.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/voubuf.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "script/script.h"
#include "script/voucher_builtins.h"
#include "script/voucher_object.h"
#include "tests/shell/program_fixture.h"
#include "tools/ksc/compiler.h"

namespace {

using model::CVoucher;
using ui::testing::DialogDriver;
using ui::testing::ModalScript;

constexpr ui::KeyMods kCtrlMods{true, false, false};

class DeletedMasterDoorsTest : public testing_support::ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    ASSERT_EQ(OpenNewCompany("Two Desks"), 1);
    core::Company().CurUser().confirmAccept = 0;
    core::Company().CurUser().confirmDiscard = 0;
    core::Sync().GoNetwork();  // shared use, as on a network
    bank = Account("Union Bank", model::kGrpBank);
    kept = Account("Kept Stores", model::kGrpDebtors);
    ASSERT_GE(bank, 0);
    ASSERT_GE(kept, 0);
    script::KsbFile f;
    std::string error;
    ASSERT_TRUE(ksc::Compile("var integer n;\n", "v", &f, &error)) << error;
    const std::vector<uint8_t> bytes = f.Serialize();
    ksb = std::make_unique<script::CScript>();
    ASSERT_EQ(ksb->LoadBytes("v", "v.ksb", bytes.data(), bytes.size()), 1);
  }
  void TearDown() override {
    for (const std::string& f : modal.Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(modal.Pending(), 0u);
    ksb.reset();
    ProgramFixture::TearDown();
  }

  int Account(const std::string& name, int group) {
    model::AccRec r;
    model::CAccList::InitAccRec(r);
    r.name = name;
    r.parent = group;
    return model::AccList().AddAcc(r);
  }
  // A receipt of 100 into the bank from `party`.
  CVoucher Receipt(int party) {
    CVoucher v(core::Company().hdr.curDate);
    v.hdr.type = model::kVtReceipt;
    v.hdr.vNum = "R-" + std::to_string(model::VouList().VouCount() + 1);
    model::ASplit& dr = v.lines[0];
    model::CVouList::InitASplit(dr);
    dr.acc = bank;
    dr.amt = 100;
    model::ASplit& cr = v.lines[1];
    model::CVouList::InitASplit(cr);
    cr.acc = party;
    cr.amt = -100;
    v.hdr.cASplit = 2;
    return v;
  }
  // VouAdd (id -1) or VouUpdate of voucher `id`, as a script calls them.
  int32_t ScriptStore(int32_t id, CVoucher& v) {
    auto obj = std::make_shared<script::VoucherObject>(v);
    script::CallArgs a;
    script::CallResult r;
    a.row = id == -1 ? 217 : 216;
    if (id == -1) {
      a.a[0].object = obj.get();
      a.count = 1;
    } else {
      a.a[0].word = id;
      a.a[1].object = obj.get();
      a.count = 2;
    }
    EXPECT_TRUE(script::VoucherStoreProvider().Run(*ksb, a.row, a, r));
    return r.word;
  }
  // Deletes account `name` in another process that opens the company
  // itself, as another computer does, and with `group` given adds a master
  // of the same name under it, which takes the row; its exit status (0 done).
  int DeleteInAnotherProcess(const std::string& name, int group = -1) {
    return InAnotherComputer([&] {
      const int row = model::AccList().FindByName(name, -1);
      const int ok = row >= 0 && model::AccList().DeleteAcc(row) == 1 && (group < 0 || Account(name, group) == row);
      return ok ? 0 : 12;
    });
  }
  // Renames master `name` to `to` in another process, as another computer
  // does; its exit status (0 renamed).
  int RenameInAnotherProcess(const std::string& name, const std::string& to) {
    return InAnotherComputer([&] {
      const int row = model::AccList().FindByName(name, -1);
      model::AccRec r;
      if (row < 0 || !model::AccList().GetAcc(row, r)) return 12;
      r.name = to;
      const int ok = model::AccList().ModifyAcc(row, r) == 1;
      return ok ? 0 : 13;
    });
  }
  // The dialog door: a receipt typed into the Vouchers dialog, the party
  // line naming `name`, deleted by the other process once the line dialog
  // took it; the store refuses the save, the dialog reopens and Esc leaves.
  void TypeReceipt(const std::string& name, int& deleted, int replaceGroup = -1) {
    modal.Expect(183, [](DialogDriver& d) {
      d.Key('R', ui::KeyMods{false, false, true});
      d.Key(ui::kVkEscape);
    });
    modal.Expect(141, [](DialogDriver& d) {
      d.Key(ui::kVkReturn);
      d.Pump(50);  // line entry starts from the event loop
      d.Key(ui::kVkReturn, kCtrlMods);
    });
    modal.Expect(143, [](DialogDriver& d) {
      d.Type("Union");
      d.Key(ui::kVkReturn);
      EXPECT_EQ(d.Text(1044), "Union Bank");
      d.Key('M', ui::KeyMods{false, false, true});
      d.Type("100");
      d.Key(ui::kVkReturn, kCtrlMods);
    });
    modal.Expect(143, [&](DialogDriver& d) {
      d.Type(name.substr(0, 6));
      d.Key(ui::kVkReturn);
      EXPECT_EQ(d.Text(1044), name);
      deleted = DeleteInAnotherProcess(name, replaceGroup);
      d.Key(ui::kVkReturn, kCtrlMods);
    });
    modal.Expect(141, [](DialogDriver& d) { d.Key(ui::kVkEscape); });  // reopened as typed
    ASSERT_TRUE(App().Commands().Run(32776));
  }

  int bank = -1, kept = -1;
  std::unique_ptr<script::CScript> ksb;
  ModalScript modal;
};

TEST_F(DeletedMasterDoorsTest, AVoucherOnAnAccountAnotherComputerDeletedWasStoredAndStoppedItsReaders) {
  // Each door gets an account of its own, loaded here, then deleted there.
  enum Door { kDialog, kModelAdd, kModelModify, kVouAdd, kVouUpdate, kImport };
  const struct {
    Door door;
    const char* name;
  } doors[] = {
      {kDialog, "the entry dialog's save"}, {kModelAdd, "the model's Add"},   {kModelModify, "the model's Modify"},
      {kVouAdd, "the scripts' VouAdd"},     {kVouUpdate, "the scripts' VouUpdate"},
      {kImport, "a text command file"},
  };
  // The rebuilds (an import's closing one, the last one here) take the company for themselves.
  host->AllowMessage(1443, core::kIdYes);
  host->AllowMessage(1186, core::kIdNo);
  CVoucher first = Receipt(kept);
  ASSERT_EQ(model::VouList().Add(first, {.skipAfterHook = true}), 1);
  const int32_t stored = model::VouList().VouCount() - 1;
  int n = 0;
  for (const auto& d : doors) {
    SCOPED_TRACE(d.name);
    const std::string name = "Gone Traders " + std::to_string(++n);
    const int gone = Account(name, model::kGrpDebtors);
    ASSERT_GE(gone, 0);
    const int32_t count = model::VouList().VouCount();
    int deleted = -1;
    if (d.door == kDialog) {
      host->ExpectMessage(61251);
      TypeReceipt(name, deleted);
    } else {
      deleted = DeleteInAnotherProcess(name);
      ASSERT_TRUE(model::AccList().IsLive(gone)) << "this process still shows the account";
      CVoucher v = Receipt(gone);
      switch (d.door) {
        case kModelAdd:
          host->ExpectMessage(61251);
          EXPECT_EQ(model::VouList().Add(v, {.skipAfterHook = true}), 0);
          break;
        case kModelModify:
          host->ExpectMessage(61251);
          EXPECT_EQ(model::VouList().Modify(stored, v), 0);
          break;
        case kVouAdd:
          host->ExpectMessage(61251);
          EXPECT_EQ(ScriptStore(-1, v), 0);
          break;
        case kVouUpdate:
          host->ExpectMessage(61251);
          EXPECT_EQ(ScriptStore(stored, v), 0);
          break;
        default: {
          // The file's voucher run reloads the list first: the name is no
          // longer there, and the file is refused naming it.
          const std::string file = programDir / "gone.txt";
          FILE* f = std::fopen(file.c_str(), "wb");
          ASSERT_NE(f, nullptr);
          std::fprintf(f,
                       "VouBeg Cmd\n  Date Date %s\n  Voutype vtype Receipt\n"
                       "  AccSplBeg Cmd\n    Acc Acc Union Bank\n    Amt Amt 100.0000\n  AccSplEnd Cmd\n"
                       "  AccSplBeg Cmd\n    Acc Acc %s\n    Amt Amt -100.0000\n  AccSplEnd Cmd\nVouEnd Cmd\n",
                       core::DateText(core::Company().hdr.curDate), name.c_str());
          std::fclose(f);
          host->ExpectMessage(1399);  // "Error on line '9'. Import Aborted!" with the name
          EXPECT_EQ(exchange::ImportTxtCmdFile(file, 1), 0);
          bool named = false;
          for (const auto& s : host->seen())
            if (s.id == 1399) named = s.text.find("Invalid Account name '" + name + "'") != std::string::npos;
          EXPECT_TRUE(named);
          break;
        }
      }
    }
    ASSERT_EQ(deleted, 0) << "the other process did not delete the account";
    EXPECT_FALSE(model::AccList().IsLive(gone));
    EXPECT_EQ(model::VouList().VouCount(), count) << "nothing stored";
    CVoucher back(0);
    ASSERT_EQ(model::VouList().Read(stored, back, model::kVpLines), 1);
    EXPECT_EQ(back.lines[1].acc, kept) << "the stored receipt is as it was";
  }
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  EXPECT_EQ(core::Company().RebuildProblems(), 0) << "no voucher names a deleted account";
}

// A line naming a master of another kind than its place asks (names are
// unique only within a kind) is refused at every door with the message
// that says so, and nothing is stored: through the dialog, the other
// computer put an item of the party's name in the party's row after this
// one listed it; through the others, the line names a service head.
TEST_F(DeletedMasterDoorsTest, ALineOnAMasterOfAnotherKindIsRefusedAtEveryDoor) {
  enum Door { kDialog, kModelAdd, kModelModify, kVouAdd, kVouUpdate, kImport };
  const struct {
    Door door;
    const char* name;
  } doors[] = {
      {kDialog, "the entry dialog's save"}, {kModelAdd, "the model's Add"},   {kModelModify, "the model's Modify"},
      {kVouAdd, "the scripts' VouAdd"},     {kVouUpdate, "the scripts' VouUpdate"},
      {kImport, "a text command file"},
  };
  host->AllowMessage(1443, core::kIdYes);
  host->AllowMessage(1186, core::kIdNo);
  const int head = Account("Site Repairs", model::kGrpService);
  ASSERT_GE(head, 0);
  CVoucher first = Receipt(kept);
  ASSERT_EQ(model::VouList().Add(first, {.skipAfterHook = true}), 1);
  const int32_t stored = model::VouList().VouCount() - 1;
  int n = 0;
  for (const auto& d : doors) {
    SCOPED_TRACE(d.name);
    const int32_t count = model::VouList().VouCount();
    int msg = 61263;
    std::string said = "'Site Repairs', which is a service head; the line needs an account";
    CVoucher v = Receipt(head);
    switch (d.door) {
      case kDialog: {
        const std::string name = "Twin Traders " + std::to_string(++n);
        const int party = Account(name, model::kGrpDebtors);
        ASSERT_GE(party, 0);
        msg = 61264;
        said = "Line 2 of the voucher names the account '" + name + "', which was deleted on another computer";
        host->ExpectMessage(msg);
        int replaced = -1;
        TypeReceipt(name, replaced, model::kGrpItems);
        ASSERT_EQ(replaced, 0) << "the other process put an item in the party's row";
        EXPECT_EQ(model::AccList().GetKind(party), model::kKindItem);
        EXPECT_EQ(model::AccList().GetPostingCount(party), 0) << "nothing posted on the item";
        break;
      }
      case kModelAdd:
        host->ExpectMessage(msg);
        EXPECT_EQ(model::VouList().Add(v, {.skipAfterHook = true}), 0);
        break;
      case kModelModify:
        host->ExpectMessage(msg);
        EXPECT_EQ(model::VouList().Modify(stored, v), 0);
        break;
      case kVouAdd:
        host->ExpectMessage(msg);
        EXPECT_EQ(ScriptStore(-1, v), 0);
        break;
      case kVouUpdate:
        host->ExpectMessage(msg);
        EXPECT_EQ(ScriptStore(stored, v), 0);
        break;
      case kImport: {
        const std::string file = programDir / "wrongkind.txt";
        FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fprintf(f,
                     "VouBeg Cmd\n  Date Date %s\n  Voutype vtype Receipt\n"
                     "  AccSplBeg Cmd\n    Acc Acc Union Bank\n    Amt Amt 100.0000\n  AccSplEnd Cmd\n"
                     "  AccSplBeg Cmd\n    Serv ServAcc Site Repairs\n    Amt Amt -100.0000\n  AccSplEnd Cmd\n"
                     "VouEnd Cmd\n",
                     core::DateText(core::Company().hdr.curDate));
        std::fclose(f);
        host->ExpectMessage(msg);
        host->ExpectMessage(1410, core::kIdNo);  // not skipped: the import stops
        host->ExpectMessage(1399);
        EXPECT_EQ(exchange::ImportTxtCmdFile(file, 1), 0);
        break;
      }
    }
    std::string text;
    for (const auto& s : host->seen())
      if (s.id == msg) text = s.text;
    EXPECT_NE(text.find(said), std::string::npos) << text;
    EXPECT_EQ(model::VouList().VouCount(), count) << "nothing stored";
    EXPECT_EQ(model::AccList().GetPostingCount(head), 0) << "nothing posted on the service head";
    CVoucher back(0);
    ASSERT_EQ(model::VouList().Read(stored, back, model::kVpLines), 1);
    EXPECT_EQ(back.lines[1].acc, kept) << "the stored receipt is as it was";
  }
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  EXPECT_EQ(core::Company().RebuildProblems(), 0) << "no voucher names a master of the wrong kind";
}

// A party renamed on another computer while this one typed a receipt on
// it: the save is refused with 61265 naming the new name, the dialog
// reopens showing the line under that name, and Ctrl+Enter saves it as it
// stands, on the same party.
TEST_F(DeletedMasterDoorsTest, AReceiptOnAPartyRenamedElsewhereSavesAgainFromTheReopenedDialog) {
  const int party = Account("Olden Traders", model::kGrpDebtors);
  ASSERT_GE(party, 0);
  const int32_t count = model::VouList().VouCount();
  int renamed = -1;
  host->ExpectMessage(61265);
  modal.Expect(183, [](DialogDriver& d) {
    d.Key('R', ui::KeyMods{false, false, true});
    d.Key(ui::kVkEscape);
  });
  modal.Expect(141, [](DialogDriver& d) {
    d.Key(ui::kVkReturn);
    d.Pump(50);
    d.Key(ui::kVkReturn, kCtrlMods);
  });
  modal.Expect(143, [](DialogDriver& d) {
    d.Type("Union");
    d.Key(ui::kVkReturn);
    d.Key('M', ui::KeyMods{false, false, true});
    d.Type("100");
    d.Key(ui::kVkReturn, kCtrlMods);
  });
  modal.Expect(143, [&](DialogDriver& d) {
    d.Type("Olden");
    d.Key(ui::kVkReturn);
    EXPECT_EQ(d.Text(1044), "Olden Traders");
    renamed = RenameInAnotherProcess("Olden Traders", "Newer Traders");
    d.Key(ui::kVkReturn, kCtrlMods);
  });
  std::string shown;
  modal.Expect(141, [&](DialogDriver& d) {  // reopened as typed
    for (int r = 0; r < d.dialog().GetRowCount(1004); ++r)
      for (int c = 0; c < 4; ++c) shown += d.dialog().GetCell(1004, r, c) + "|";
    d.Key(ui::kVkReturn, kCtrlMods);  // saved again, as the message asks
  });
  ASSERT_TRUE(App().Commands().Run(32776));
  ASSERT_EQ(renamed, 0);
  EXPECT_NE(shown.find("Newer Traders"), std::string::npos) << shown;
  std::string text;
  for (const auto& s : host->seen())
    if (s.id == 61265) text = s.text;
  EXPECT_NE(text.find("'Olden Traders', which was changed on another computer meanwhile: it is now 'Newer Traders'"),
            std::string::npos)
      << text;
  ASSERT_EQ(model::VouList().VouCount(), count + 1) << "saved the second time";
  CVoucher back(0);
  ASSERT_EQ(model::VouList().Read(count, back, model::kVpLines), 1);
  EXPECT_EQ(back.lines[1].acc, party);
  EXPECT_EQ(model::AccList().GetAccName(party), "Newer Traders");
}

// A service voucher whose header names its service head as the party, as
// the scripts' VouAdd builds one (the party from line 0) and as stored
// vouchers may hold it, is a sound voucher: added, and edited again.
TEST_F(DeletedMasterDoorsTest, AServiceVoucherAddedByAScriptIsStoredAndEditedAgain) {
  const int head = Account("Free Training", model::kGrpService);
  ASSERT_GE(head, 0);
  CVoucher v(core::Company().hdr.curDate);
  v.hdr.type = model::kVtService;
  v.hdr.vNum = "S-1";
  for (int n : {0, 1}) model::CVouList::InitASplit(v.lines[size_t(n)]);
  v.lines[0].acc = head;
  v.lines[0].amt = 40;
  v.lines[1].acc = kept;
  v.hdr.cASplit = 2;
  const int32_t id = model::VouList().VouCount();
  ASSERT_EQ(ScriptStore(-1, v), 1) << "VouAdd stores the service voucher";
  model::VouHdr h;
  ASSERT_EQ(model::VouList().GetHdr(id, h), 1);
  EXPECT_EQ(h.party, head) << "the party VouAdd gives it";
  CVoucher edit(0);
  ASSERT_EQ(model::VouList().Read(id, edit, model::kVpAll), 1);
  edit.lines[0].amt = 55;
  EXPECT_EQ(model::VouList().Modify(id, edit), 1) << "the stored voucher is edited";
  EXPECT_EQ(ScriptStore(id, edit), 1) << "VouUpdate";
  model::VouList().FreeParts(edit);
  host->AllowMessage(1443, core::kIdYes);
  host->AllowMessage(1186, core::kIdNo);
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  EXPECT_EQ(core::Company().RebuildProblems(), 0);
}

}  // namespace
