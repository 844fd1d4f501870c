// korvo as its main builds it, on a company another process shares: a
// voucher keeps every master as the person or script picked it, up to the
// write. Between the pick and the save this process runs a section that
// takes up the other's changes (custom data, a new account, a bulk save's own section, a
// read); meanwhile the other process deletes the picked party and puts
// another master into its row (same kind other name, same name other kind,
// same kind and name), or renames it. A replaced master is refused as
// deleted at every door and nothing is stored; a rename is told as such
// and the second save stores on the same master.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/company/company.h"
#include "core/values/date.h"
#include "model/accounts/acc.h"
#include "model/counter/ccconfig.h"
#include "model/custom/cusdata.h"
#include "model/groups/grprec.h"
#include "model/stock/prlist.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "script/masters_builtins.h"
#include "script/voucher_builtins.h"
#include "script/voucher_object.h"
#include "tests/shell/picked_master_fixture.h"

namespace picked_master_doors {

// The Vouchers dialog typed by keys: the party picked on line 2, changed
// there, then either Custom Data pressed on the line or a new account made
// from a third line (Ctrl+N, the line then left with Esc): either one's
// section takes up the change before Ctrl+Enter. A refused voucher reopens
// as typed: Esc leaves it, or (after a rename) Ctrl+Enter saves it again.
void TypeReceipt(ModalScript& modal, const std::string& name, const std::function<void()>& between, bool saveAgain,
                 bool newAccount) {
  modal.Expect(183, [](DialogDriver& d) {
    d.Key('R', kAltDown);
    d.Key(ui::kVkEscape);
  });
  modal.Expect(141, [newAccount](DialogDriver& d) {
    d.Key(ui::kVkReturn);
    d.Pump(50);  // line entry starts from the event loop
    if (newAccount) {
      d.Key('A', kAltDown);  // a third line
      EXPECT_EQ(d.dialog().GetRowCount(1004), 2) << "the third line was left";
    }
    d.Key(ui::kVkReturn, kCtrlDown);
  });
  modal.Expect(143, [](DialogDriver& d) {
    d.Type("Union");
    d.Key(ui::kVkReturn);
    d.Key('M', kAltDown);
    d.Type("100");
    d.Key(ui::kVkReturn, kCtrlDown);
  });
  modal.Expect(143, [between, name, newAccount](DialogDriver& d) {
    d.Type(name.substr(0, 8));
    d.Key(ui::kVkReturn);
    EXPECT_EQ(d.Text(1044), name);
    between();
    if (!newAccount) d.Key('T', kAltDown);  // Custom Data
    d.Key(ui::kVkReturn, kCtrlDown);
  });
  if (newAccount) {
    modal.Expect(143, [name](DialogDriver& d) {
      d.Key('N', kCtrlDown);  // New Account, from the account box
      EXPECT_EQ(d.Text(1044), "Freight " + name);
      d.Key(ui::kVkEscape);
    });
    modal.Expect(138, [name](DialogDriver& d) {
      EXPECT_EQ(d.dialog().GetWindowText(), "Create Account");
      d.Type("Freight " + name);
      d.Key('G', kAltDown);
      d.Type("Expenses (Ind");
      d.Key(ui::kVkTab);
      d.Key(ui::kVkReturn, kCtrlDown);
    });
  } else {
    modal.Expect(150, [](DialogDriver& d) {
      d.Type("Blue");
      d.Key(ui::kVkReturn, kCtrlDown);
    });
  }
  modal.Expect(141, [saveAgain](DialogDriver& d) {  // reopened as typed
    if (saveAgain) d.Key(ui::kVkReturn, kCtrlDown);
    else d.Key(ui::kVkEscape);
  });
}

enum Door { kDialog, kDialogNewAccount, kMultiple, kCashBank, kCounter, kModelAdd, kModelModify, kVouAdd };

// One door per case, each on its own company: the four changes at a door
// stay within the time a case may take on a loaded machine.
class PickedMasterDoorTest : public PickedMasterDoorsTest {
 protected:
  // One master picked at a door and changed by another process meanwhile.
  struct Case {
    Door door;
    Change what;
    int n;
    std::string name;
    bool item, renamed;
    int party;
    int32_t stored, count;  // the receipt stored first, and the vouchers then
    int msg;                // the message that tells it
    std::function<void()> change;
  };

  void AtDoor(Door only);
  // A custom field on receipts, and the counter's configuration with one on
  // the Sales header.
  void SetUpDoors();
  // The voucher made through the door, the master changed between the pick
  // and the save.
  void Through(const Case& c);
  void ThroughTheDialog(const Case& c);
  void ThroughMultipleVouchers(const Case& c);
  void ThroughCashBank(const Case& c);
  void ThroughTheCounter(const Case& c);
  void ThroughTheModel(const Case& c);
  void ThroughVouAdd(const Case& c);
  // A rename stored once on the same master; a deletion stored nothing.
  void Told(const Case& c);
};

void PickedMasterDoorTest::SetUpDoors() {
  ASSERT_EQ(model::CusData().AddField(model::kCusPlaceACr + model::kVtReceipt, "Colour", model::kCftString), 1);
  // The counter: a configuration selling on a sales account for cash, and
  // one custom field on the Sales header, asked at each sale.
  const int sales = Account("Counter Sales", model::kGrpSales);
  ASSERT_GE(sales, 0);
  model::CcConfigRec cfg = model::CcConfigRec::Fresh();
  cfg.name = "Desk";
  cfg.accSale = sales;
  cfg.drAcc = 0;  // Cash
  cfg.vNum = model::kVtSales;
  cfg.flags = model::kCcUseGun | model::kCcEditCusFld | model::kCcDefault;
  ASSERT_EQ(model::CcConfig().Put(0, cfg), 1);
  ASSERT_EQ(model::CusData().AddField(65, "Transporter", model::kCftString), 1);
}

void PickedMasterDoorTest::ThroughTheDialog(const Case& c) {
  TypeReceipt(modal, c.name, c.change, c.renamed, c.door == kDialogNewAccount);
  ASSERT_TRUE(App().Commands().Run(32776));
  if (c.door == kDialogNewAccount) {
    EXPECT_GE(model::AccList().FindByName("Freight " + c.name, model::kKindAccount), 0)
        << "the account made from the line";
  }
}

void PickedMasterDoorTest::ThroughMultipleVouchers(const Case& c) {
  modal.Expect(249, [&](DialogDriver& dd) {
    dd.Key('V', kAltDown);
    dd.Type("R");  // Receipt: the bank debited, the party credited
    dd.Key('B', kAltDown);
    dd.Type("Union");
    dd.Key(ui::kVkTab);
    dd.Key('C', kAltDown);
    dd.Type(c.name.substr(0, 8));
    dd.Key(ui::kVkTab);
    dd.Key('M', kAltDown);
    dd.Type("100");
    const int32_t today = core::Company().hdr.curDate;
    dd.Key('F', kAltDown);
    dd.Type(core::DateText(core::MakeDate(core::MonthOf(today), 1)));
    dd.Key('T', kAltDown);
    dd.Type(core::DateText(core::MakeDate(core::MonthOf(today), 28)));
    dd.Key('G', kAltDown);
    ASSERT_EQ(dd.dialog().GetRowCount(1004), 1);
    c.change();
    dd.Click(ui::kIdOk);  // the bulk save's own section takes up the change
    EXPECT_EQ(dd.dialog().GetRowCount(1004), 1) << "the refused row stays";
    if (c.renamed) {
      dd.Click(ui::kIdOk);
      EXPECT_EQ(dd.dialog().GetRowCount(1004), 0);
    } else {
      host->ExpectMessage(57701, core::kIdYes);  // the refused row is dropped only when asked
    }
    dd.Key(ui::kVkEscape);
  });
  ASSERT_TRUE(App().Commands().Run(32898));
}

void PickedMasterDoorTest::ThroughCashBank(const Case& c) {
  // The bank picked from the list, a receipt from the party typed on
  // the page; OK's bulk save opens its own section.
  host->ExpectMessage(57700, core::kIdYes);
  host->ExpectMessage(c.msg);
  if (c.renamed) host->ExpectMessage(57700, core::kIdYes);
  else host->ExpectMessage(57701, core::kIdYes);  // leaving the refused row
  modal.Expect(kAccountPickList, [](DialogDriver& dd) {
    dd.Type("Union");
    dd.Click(ui::kIdOk);
  });
  modal.Expect(269, [&](DialogDriver& dd) {
    dd.Key('C', kAltDown);
    dd.Type(c.name.substr(0, 8));
    dd.Key(ui::kVkTab);
    dd.SetText(1031, "100");  // Received
    dd.Key('A', kAltDown);
    ASSERT_EQ(dd.dialog().GetRowCount(1004), 1);
    c.change();
    dd.Click(ui::kIdOk);
    if (c.renamed) {
      EXPECT_FALSE(dd.Ended()) << "the refused row stays on the page";
      dd.Click(ui::kIdOk);
      EXPECT_TRUE(dd.Ended()) << "saved the second time";
    } else {
      EXPECT_EQ(dd.dialog().GetRowCount(1004), 1) << "the refused row stays";
      dd.Key(ui::kVkEscape);
    }
  });
  modal.Expect(kAccountPickList, [](DialogDriver& dd) { dd.Click(ui::kIdCancel); });
  ASSERT_TRUE(App().Commands().Run(32912));
}

void PickedMasterDoorTest::ThroughTheCounter(const Case& c) {
  // An item scanned by its code, changed there, then the sale added:
  // the header's custom field asks first (its section takes up the
  // change).
  modal.Expect(226, [&](DialogDriver& dd) {
    dd.SetText(1202, "SB" + std::to_string(c.n));  // scanned by its code
    dd.Key(ui::kVkReturn);
    ASSERT_EQ(dd.dialog().GetRowCount(1004), 1);
    c.change();
    modal.Expect(150, [](DialogDriver& cd) {
      cd.Type("Roadways");
      cd.Key(ui::kVkReturn, kCtrlDown);
    });
    dd.Click(ui::kIdOk);
    EXPECT_EQ(dd.dialog().GetRowCount(1004), 1) << "the refused sale stays on the screen";
    if (c.renamed) {
      modal.Expect(150, [](DialogDriver& cd) { cd.Key(ui::kVkReturn, kCtrlDown); });
      dd.Click(ui::kIdOk);
      EXPECT_EQ(dd.dialog().GetRowCount(1004), 0) << "stored the second time";
    }
    host->ExpectMessage(32773, core::kIdYes);
    dd.Click(ui::kIdCancel);
  });
  ASSERT_TRUE(App().Commands().Run(32884));
}

void PickedMasterDoorTest::ThroughTheModel(const Case& c) {
  if (c.door == kModelAdd) {
    CVoucher v = Receipt(c.party);
    c.change();
    Read();
    EXPECT_EQ(model::VouList().Add(v, {.skipAfterHook = true}), 0);
    if (c.renamed) {
      EXPECT_EQ(model::VouList().Add(v, {.skipAfterHook = true}), 1);
    }
    return;
  }
  CVoucher v(0);
  ASSERT_EQ(model::VouList().Read(c.stored, v, model::kVpAll), 1);
  v.lines[1].acc = c.party;  // picked for the edit
  model::VouChecks::NotePicks(v);
  c.change();
  Read();
  EXPECT_EQ(model::VouList().Modify(c.stored, v), 0);
  if (c.renamed) {
    EXPECT_EQ(model::VouList().Modify(c.stored, v), 1);
  }
  model::CVouList::FreeParts(v);
}

void PickedMasterDoorTest::ThroughVouAdd(const Case& c) {
  // The script makes its voucher and sets the party (VouSetAAccount),
  // reads, then adds it.
  script::VoucherObject obj(core::Company().hdr.curDate);
  CVoucher& v = obj.v;
  v = Receipt(kept);
  v.picks.clear();
  script::CallArgs a;
  script::CallResult r;
  a.row = 199;
  a.a[0].object = &obj;
  a.a[1].word = 1;
  a.a[2].word = c.party;
  a.count = 3;
  ASSERT_TRUE(script::VoucherValueProvider().Run(*ksb, a.row, a, r));
  ASSERT_EQ(v.lines[1].acc, c.party);
  c.change();
  Read();
  script::CallArgs add;
  add.row = 217;
  add.a[0].object = &obj;
  add.count = 1;
  ASSERT_TRUE(script::VoucherStoreProvider().Run(*ksb, add.row, add, r));
  EXPECT_EQ(r.word, 0);
  if (c.renamed) {
    ASSERT_TRUE(script::VoucherStoreProvider().Run(*ksb, add.row, add, r));
    EXPECT_EQ(r.word, 1);
  }
}

void PickedMasterDoorTest::Through(const Case& c) {
  switch (c.door) {
    case kDialog:
    case kDialogNewAccount: return ThroughTheDialog(c);
    case kMultiple: return ThroughMultipleVouchers(c);
    case kCashBank: return ThroughCashBank(c);
    case kCounter: return ThroughTheCounter(c);
    case kModelAdd:
    case kModelModify: return ThroughTheModel(c);
    case kVouAdd: return ThroughVouAdd(c);
  }
}

void PickedMasterDoorTest::Told(const Case& c) {
  const std::string text = Said(c.msg);
  if (c.renamed) {
    EXPECT_NE(text.find("'" + c.name + "', which was changed on another computer meanwhile: it is now '" + c.name +
                        " Renamed'"),
              std::string::npos)
        << text;
    // Stored on the same master, once.
    const int32_t id = c.door == kModelModify ? c.stored : c.count;
    EXPECT_EQ(model::VouList().VouCount(), c.door == kModelModify ? c.count : c.count + 1);
    CVoucher back(0);
    ASSERT_EQ(model::VouList().Read(id, back, model::kVpLines | model::kVpItems), 1);
    EXPECT_EQ(c.item ? back.items[0].item : back.lines[1].acc, c.party);
    EXPECT_EQ(model::AccList().GetAccName(c.party), c.name + " Renamed");
  } else {
    EXPECT_NE(text.find(std::string(c.item ? "the item '" : "the account '") + c.name +
                        "', which was deleted on another computer meanwhile"),
              std::string::npos)
        << text;
    EXPECT_EQ(model::VouList().VouCount(), c.count) << "nothing stored";
    EXPECT_EQ(model::AccList().GetPostingCount(c.party), 0) << "nothing posted on the master in the row";
    CVoucher back(0);
    ASSERT_EQ(model::VouList().Read(c.stored, back, model::kVpLines), 1);
    EXPECT_EQ(back.lines[1].acc, kept) << "the stored receipt is as it was";
  }
}

void PickedMasterDoorTest::AtDoor(Door only) {
  const struct {
    Door door;
    const char* name;
  } doors[] = {
      {kDialog, "the Vouchers dialog with Custom Data"},
      {kDialogNewAccount, "the Vouchers dialog with New Account from a line"},
      {kMultiple, "Multiple Vouchers"},
      {kCashBank, "the Cash/Bank page"},
      {kCounter, "the counter with a header custom field"},
      {kModelAdd, "the model's Add after a read"},
      {kModelModify, "the model's Modify after a read"},
      {kVouAdd, "a script's VouAdd after a read"},
  };
  const struct {
    Change change;
    const char* what;
  } changes[] = {
      {kOtherName, "same kind, other name"},
      {kOtherKind, "same name, other kind"},
      {kSameName, "same kind, same name"},
      {kRename, "renamed"},
  };
  host->AllowMessage(1443, core::kIdYes);
  host->AllowMessage(1186, core::kIdNo);
  ASSERT_NO_FATAL_FAILURE(SetUpDoors());
  int n = 0;
  for (const auto& d : doors)
    for (const auto& c : changes) {
      if (d.door != only) continue;
      SCOPED_TRACE(std::string(d.name) + ", " + c.what);
      const bool item = d.door == kCounter;
      const std::string name = std::to_string(100 + ++n) + (item ? " Soap Bars" : " Acme Traders");
      const int party = Account(name, item ? model::kGrpItems : model::kGrpDebtors);
      if (item) {
        model::AccRec r;
        ASSERT_EQ(model::AccList().GetAcc(party, r), 1);
        r.code = "SB" + std::to_string(n);
        ASSERT_EQ(model::AccList().ModifyAcc(party, r), 1);
        model::PrList().SetPrice({.item = party, .side = model::kSalePrice}, 10);
      }
      ASSERT_GE(party, 0);
      CVoucher first(core::Company().hdr.curDate);
      first = Receipt(kept);
      ASSERT_EQ(model::VouList().Add(first, {.skipAfterHook = true}), 1);
      const int32_t stored = model::VouList().VouCount() - 1;
      const int32_t count = model::VouList().VouCount();
      const bool renamed = c.change == kRename;
      int changed = -1;
      auto change = [&] {
        changed = ChangeInAnotherProcess(name, c.change, item ? model::kKindItem : model::kKindAccount);
      };
      // The message that tells it: per line, or in the bulk list.
      int msg = renamed ? 61265 : 61264;
      if (d.door == kMultiple || d.door == kCashBank) msg = 61544;
      if (d.door != kCashBank) host->ExpectMessage(msg);
      const Case at{d.door, c.change, n, name, item, renamed, party, stored, count, msg, change};
      ASSERT_NO_FATAL_FAILURE(Through(at));
      ASSERT_EQ(changed, 0) << "the other process did not change the master";
      ASSERT_NO_FATAL_FAILURE(Told(at));
    }
  ASSERT_EQ(core::Company().RebuildBooks(), 1);
  EXPECT_EQ(core::Company().RebuildProblems(), 0);
}

TEST_F(PickedMasterDoorTest, TheVouchersDialogWithCustomDataRefusesAReplacedMaster) { AtDoor(kDialog); }
TEST_F(PickedMasterDoorTest, TheVouchersDialogWithNewAccountFromALineRefusesAReplacedMaster) {
  AtDoor(kDialogNewAccount);
}
TEST_F(PickedMasterDoorTest, MultipleVouchersRefusesAReplacedMaster) { AtDoor(kMultiple); }
TEST_F(PickedMasterDoorTest, TheCashBankPageRefusesAReplacedMaster) { AtDoor(kCashBank); }
TEST_F(PickedMasterDoorTest, TheCounterWithAHeaderCustomFieldRefusesAReplacedMaster) { AtDoor(kCounter); }
TEST_F(PickedMasterDoorTest, TheModelsAddAfterAReadRefusesAReplacedMaster) { AtDoor(kModelAdd); }
TEST_F(PickedMasterDoorTest, TheModelsModifyAfterAReadRefusesAReplacedMaster) { AtDoor(kModelModify); }
TEST_F(PickedMasterDoorTest, AScriptsVouAddAfterAReadRefusesAReplacedMaster) { AtDoor(kVouAdd); }


// A script finds the party by name, the other process replaces or renames
// it, a read takes that up, and only then the script sets the found row on
// a line and adds the voucher: the line names the master the find returned.
TEST_F(PickedMasterDoorsTest, AScriptsFoundMasterSetAfterAReadIsTheOneFound) {
  const struct {
    Change change;
    const char* what;
  } changes[] = {
      {kOtherName, "same kind, other name"},
      {kOtherKind, "same name, other kind"},
      {kSameName, "same kind, same name"},
      {kRename, "renamed"},
  };
  int n = 0;
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    const std::string name = std::to_string(200 + ++n) + " Acme Traders";
    const int party = Account(name, model::kGrpDebtors);
    ASSERT_GE(party, 0);
    const int32_t count = model::VouList().VouCount();
    script::CallArgs find;
    script::CallResult found;
    find.row = 219;  // GetFaAccountId
    find.a[0].text = name;
    find.count = 1;
    ASSERT_TRUE(script::MastersProvider().Run(*ksb, find.row, find, found));
    ASSERT_EQ(found.word, party);
    ASSERT_EQ(ChangeInAnotherProcess(name, c.change), 0) << "the other process did not change the master";
    Read();
    script::VoucherObject obj(core::Company().hdr.curDate);
    obj.v = Receipt(kept);
    obj.v.picks.clear();
    script::CallArgs set;
    script::CallResult r;
    set.row = 199;  // VouSetAAccount
    set.a[0].object = &obj;
    set.a[1].word = 1;
    set.a[2].word = found.word;
    set.count = 3;
    ASSERT_TRUE(script::VoucherValueProvider().Run(*ksb, set.row, set, r));
    ASSERT_EQ(obj.v.lines[1].acc, party);
    const bool renamed = c.change == kRename;
    const int msg = renamed ? 61265 : 61264;
    host->ExpectMessage(msg);
    script::CallArgs add;
    add.row = 217;  // VouAdd
    add.a[0].object = &obj;
    add.count = 1;
    ASSERT_TRUE(script::VoucherStoreProvider().Run(*ksb, add.row, add, r));
    EXPECT_EQ(r.word, 0);
    const std::string text = Said(msg);
    if (renamed) {
      EXPECT_NE(text.find("'" + name + "', which was changed on another computer meanwhile"), std::string::npos)
          << text;
      ASSERT_TRUE(script::VoucherStoreProvider().Run(*ksb, add.row, add, r));
      EXPECT_EQ(r.word, 1) << "stored the second time";
      ASSERT_EQ(model::VouList().VouCount(), count + 1);
      CVoucher back(0);
      ASSERT_EQ(model::VouList().Read(count, back, model::kVpLines), 1);
      EXPECT_EQ(back.lines[1].acc, party);
      EXPECT_EQ(model::AccList().GetAccName(party), name + " Renamed");
    } else {
      EXPECT_NE(text.find("the account '" + name + "', which was deleted on another computer meanwhile"),
                std::string::npos)
          << text;
      EXPECT_EQ(model::VouList().VouCount(), count) << "nothing stored";
      EXPECT_EQ(model::AccList().GetPostingCount(party), 0) << "nothing posted on the master in the row";
    }
  }
}

// A script's calls as the interpreter makes them: a find by name, and a
// receipt from the found party added.
class ScriptFindTest : public PickedMasterDoorsTest {
 protected:
  int32_t Find(const std::string& name) {
    script::CallArgs find;
    script::CallResult found;
    find.row = 219;  // GetFaAccountId
    find.a[0].text = name;
    find.count = 1;
    EXPECT_TRUE(script::MastersProvider().Run(*ksb, find.row, find, found));
    return found.word;
  }
  // A new voucher, the found row set on its line 2 (VouSetAAccount), then
  // VouAdd `tries` times while refused; what the last VouAdd returned.
  int32_t AddReceipt(int32_t found, int tries = 1) {
    script::VoucherObject obj(core::Company().hdr.curDate);
    obj.v = Receipt(kept);
    obj.v.picks.clear();
    script::CallArgs set;
    script::CallResult r;
    set.row = 199;
    set.a[0].object = &obj;
    set.a[1].word = 1;
    set.a[2].word = found;
    set.count = 3;
    EXPECT_TRUE(script::VoucherValueProvider().Run(*ksb, set.row, set, r));
    script::CallArgs add;
    add.row = 217;
    add.a[0].object = &obj;
    add.count = 1;
    for (int n = 0; n < tries; ++n) {
      EXPECT_TRUE(script::VoucherStoreProvider().Run(*ksb, add.row, add, r));
      if (r.word) break;
    }
    return r.word;
  }
  // Renamed by this program, as Edit Account does.
  static bool RenameHere(int row, const std::string& to) {
    model::AccRec r;
    if (!model::AccList().GetAcc(row, r)) return false;
    r.name = to;
    return model::AccList().ModifyAcc(row, r) == 1;
  }
};

// The rename of a master a script found on another computer is told at the
// first voucher set from the find; the script's find then takes it up, and
// the next voucher made from the same find is stored with no message.
TEST_F(ScriptFindTest, TheRenameOfAScriptsFoundMasterWasToldOnEveryVoucherOfTheFind) {
  const std::string name = "401 Acme Traders";
  const int party = Account(name, model::kGrpDebtors);
  ASSERT_GE(party, 0);
  const int32_t count = model::VouList().VouCount();
  ASSERT_EQ(Find(name), party);
  ASSERT_EQ(ChangeInAnotherProcess(name, kRename), 0);
  Read();
  host->ExpectMessage(61265);
  EXPECT_EQ(AddReceipt(party, 2), 1) << "stored when added again";
  EXPECT_EQ(AddReceipt(party), 1) << "the next voucher of the same find";
  EXPECT_EQ(AddReceipt(party), 1);
  ASSERT_EQ(model::VouList().VouCount(), count + 3);
  for (int32_t id = count; id < count + 3; ++id) {
    CVoucher back(0);
    ASSERT_EQ(model::VouList().Read(id, back, model::kVpLines), 1);
    EXPECT_EQ(back.lines[1].acc, party);
  }
}

// A master the script found and this program renamed afterwards is the
// same master: no message says another computer changed it. A rename or a
// replacement made there after this program's own rename is still told.
// A master picked after this program renamed it and another computer gave
// the old name back is picked as it is: stored at once, by a script's find
// or a dialog's pick, and a rename there afterwards to the name given here
// is still told.
TEST_F(ScriptFindTest, ARenameMadeOnThisComputerWasToldAsAnotherComputers) {
  const struct {
    const char* what;
    bool backThere;   // another computer gave the old name back
    bool pickedLast;  // picked after the renames (else found before them)
    bool byDialog;    // picked as a dialog does (else found by the script)
    Change elsewhere; // then on another computer; kSameName: nothing
    int msg;          // 0: stored at once
  } cases[] = {
      {"renamed here only", false, false, false, kSameName, 0},
      {"renamed here, then there", false, false, false, kRename, 61265},
      {"renamed here, then replaced there", false, false, false, kOtherName, 61264},
      {"renamed here, renamed back there, found now", true, true, false, kSameName, 0},
      {"renamed here, renamed back there, picked now in a dialog", true, true, true, kSameName, 0},
      {"renamed here, renamed back there, found, renamed there as here", true, true, false, kRename, 61265},
      {"renamed here, renamed back there, picked in a dialog, renamed there as here", true, true, true, kRename, 61265},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = std::to_string(410 + ++n) + " Acme Traders";
    const std::string here = name + " Here";
    const int party = Account(name, model::kGrpDebtors);
    ASSERT_GE(party, 0);
    const int32_t count = model::VouList().VouCount();
    if (!c.pickedLast) { ASSERT_EQ(Find(name), party); }
    ASSERT_TRUE(RenameHere(party, here));
    const std::string now = c.backThere ? name : here;
    if (c.backThere) {
      ASSERT_EQ(ChangeInAnotherProcess(here, kRename, model::kKindAccount, -1, name), 0);
      Read();
      ASSERT_EQ(model::AccList().GetAccName(party), name);
    }
    if (c.pickedLast && !c.byDialog) { ASSERT_EQ(Find(now), party); }
    CVoucher picked = Receipt(party);  // a dialog's masters, picked now
    // After the old name came back, the rename there gives the name given here.
    const std::string renamed = c.backThere ? here : now + " Renamed";
    if (c.msg) {
      ASSERT_EQ(ChangeInAnotherProcess(now, c.elsewhere, model::kKindAccount, -1, renamed), 0);
      Read();
      host->ExpectMessage(c.msg);
    }
    // Added again as the person or the script does after a refusal.
    const auto add = [&] { return c.byDialog ? model::VouList().Add(picked) : AddReceipt(party); };
    const int32_t added = add();
    if (!c.msg) {
      EXPECT_EQ(added, 1) << "stored with no message";
      EXPECT_EQ(model::VouList().VouCount(), count + 1);
      continue;
    }
    EXPECT_EQ(added, 0);
    EXPECT_EQ(model::VouList().VouCount(), count) << "nothing stored";
    const std::string text = Said(c.msg);
    const std::string told =
        c.msg == 61265 ? "'" + now + "', which was changed on another computer meanwhile: it is now '" + renamed + "'"
                       : "'" + now + "', which was deleted on another computer meanwhile";
    EXPECT_NE(text.find(told), std::string::npos) << text;
    if (c.msg == 61265) {
      EXPECT_EQ(add(), 1) << "the rename told, stored when added again";
      EXPECT_EQ(model::VouList().VouCount(), count + 1);
    }
  }
}

// In the Sales voucher dialog the party is chosen, then renamed from the
// party's Find (Edit on the found row) and the sale finished: it is stored
// on the renamed party with no message of another computer.
TEST_F(PickedMasterDoorsTest, APartyRenamedFromTheSalesDialogWasToldAsChangedOnAnotherComputer) {
  host->AllowMessage(1443, core::kIdYes);
  host->AllowMessage(1186, core::kIdNo);
  host->AllowMessage(61191);  // selling the item takes its stock below its minimum
  ASSERT_GE(Account("Shop Sales", model::kGrpSales), 0);
  const std::string name = "421 Acme Traders";
  const int party = Account(name, model::kGrpDebtors);
  const int item = Account("421 Soap Bars", model::kGrpItems);
  ASSERT_GE(party, 0);
  ASSERT_GE(item, 0);
  const int32_t count = model::VouList().VouCount();
  modal.Expect(183, [](DialogDriver& d) {
    d.Key('S', kAltDown);
    d.Key(ui::kVkEscape);
  });
  modal.Expect(151, [&](DialogDriver& d) {
    d.Key('Y', kAltDown);
    d.Type(name.substr(0, 8));
    d.Key(ui::kVkReturn);
    EXPECT_EQ(d.Text(1055), name);
    d.Click(1442);  // the party's Find
    d.Key('A', kAltDown);  // an item line
    d.Key(ui::kVkReturn, kCtrlDown);
  });
  modal.Expect(231, [&](DialogDriver& d) {
    d.Type(name.substr(0, 8));
    d.Key('G', kAltDown);
    d.Key('E', kAltDown);  // Edit the found account
    d.Click(ui::kIdCancel);  // nothing picked
  });
  modal.Expect(138, [](DialogDriver& d) {
    d.Key(ui::kVkEnd);
    d.Type(" Here");
    d.Key(ui::kVkReturn, kCtrlDown);
  });
  modal.Expect(202, [](DialogDriver& d) { d.Key(ui::kVkReturn, kCtrlDown); });  // the party's information
  modal.Expect(152, [](DialogDriver& d) {
    d.Key('N', kAltDown);
    d.Type("421 Soap");
    d.Key(ui::kVkReturn);
    d.Key('Q', kAltDown);
    d.Type("2");
    d.Key(ui::kVkReturn);
    d.Key('R', kAltDown);
    d.Type("10");
    d.Key(ui::kVkReturn);
    d.Key(ui::kVkReturn, kCtrlDown);
  });
  ASSERT_TRUE(App().Commands().Run(32776));
  EXPECT_EQ(model::AccList().GetAccName(party), name + " Here");
  ASSERT_EQ(model::VouList().VouCount(), count + 1) << "stored at the first OK";
  CVoucher back(0);
  ASSERT_EQ(model::VouList().Read(count, back, model::kVpLines | model::kVpItems), 1);
  EXPECT_EQ(back.hdr.party, party);
  ASSERT_EQ(back.hdr.cISplit, 1);
  EXPECT_EQ(back.items[0].item, item);
}

}  // namespace picked_master_doors
