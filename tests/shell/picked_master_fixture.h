// The fixture of the tests of masters as picked: korvo as its main builds
// it, on a company another process shares, and the helpers that change a
// master there (deleted and another put into its row, or renamed).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/store/sync.h"
#include "core/values/date.h"
#include "model/accounts/acc.h"
#include "model/counter/ccconfig.h"
#include "model/custom/cusdata.h"
#include "model/custom/cusrec.h"
#include "model/groups/grprec.h"
#include "model/stock/prlist.h"
#include "model/vouchers/buffer/voubuf.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/voulist.h"
#include "platform/ui/harness.h"
#include "platform/ui/keys.h"
#include "script/masters_builtins.h"
#include "script/script.h"
#include "script/voucher_builtins.h"
#include "script/voucher_object.h"
#include "tests/shell/program_fixture.h"
#include "tools/ksc/compiler.h"

namespace picked_master_doors {

using model::CVoucher;
using ui::testing::DialogDriver;
using ui::testing::ModalScript;

constexpr ui::KeyMods kCtrlDown{true, false, false};
constexpr ui::KeyMods kAltDown{false, false, true};
constexpr int kAccountPickList = 135;  // the pick list of accounts

// What the other process does to a master: deletes it and puts another in
// its row (of another name, of another kind, of the same name), renames it,
// or deletes it and leaves its row free.
enum Change { kOtherName, kOtherKind, kSameName, kRename, kDeleted };

class PickedMasterDoorsTest : public testing_support::ProgramFixture {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    ASSERT_EQ(OpenNewCompany("Shared Desks"), 1);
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
  // A receipt of 100 into the bank from `party`, its masters picked now.
  CVoucher Receipt(int party) {
    CVoucher v(core::Company().hdr.curDate);
    v.hdr.type = model::kVtReceipt;
    v.hdr.vNum = "R-" + std::to_string(model::VouList().VouCount() + 1);
    for (int n : {0, 1}) model::CVouList::InitASplit(v.lines[size_t(n)]);
    v.lines[0].acc = bank;
    v.lines[0].amt = 100;
    v.lines[1].acc = party;
    v.lines[1].amt = -100;
    v.hdr.cASplit = 2;
    model::VouChecks::NotePicks(v);
    return v;
  }
  // A read as any report or script makes one: its section takes up what
  // the other process changed.
  static void Read() {
    if (core::StartRead()) core::EndRead();
  }
  // In another process that opens the company itself, as another computer
  // does: master `name` deleted and another put into its row (under `group`
  // when given), or renamed (to `renamed` when given, else `name` +
  // " Renamed"). Its exit status (0 done).
  int ChangeInAnotherProcess(const std::string& name, Change change, int kind = model::kKindAccount, int group = -1,
                             const std::string& renamed = "") {
    return InAnotherComputer([&] {
      const int row = model::AccList().FindByName(name, kind);
      if (row < 0) return 12;
      int ok = 0;
      if (change == kRename) {
        model::AccRec r;
        ok = model::AccList().GetAcc(row, r);
        r.name = renamed.empty() ? name + " Renamed" : renamed;
        ok = ok && model::AccList().ModifyAcc(row, r) == 1;
      } else if (change == kDeleted) {
        ok = model::AccList().DeleteAcc(row) == 1;
      } else {
        const std::string now = change == kOtherName ? "Zenith " + name : name;
        const int own = group >= 0 ? group : kind == model::kKindItem ? model::kGrpItems : model::kGrpDebtors;
        const int other = kind == model::kKindItem ? model::kGrpDebtors : model::kGrpItems;
        const int group = change == kOtherKind ? other : own;
        ok = model::AccList().DeleteAcc(row) == 1 && Account(now, group) == row;
      }
      return ok ? 0 : 13;
    });
  }
  // The text of the last message `id` shown.
  std::string Said(int id) {
    std::string text;
    for (const auto& s : host->seen())
      if (s.id == id) text = s.text;
    return text;
  }

  int bank = -1, kept = -1;
  std::unique_ptr<script::CScript> ksb;
  ModalScript modal;
};


}  // namespace picked_master_doors
