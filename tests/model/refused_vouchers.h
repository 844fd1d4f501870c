// Vouchers every door to the store must refuse, shared by the tests of each
// door (the model, the scripts' built-ins, text command files): an
// unbalanced journal, an edit of an order that drops the line a purchase is
// based on, and a purchase based on a deleted order. The books are set up
// once per test; what the books held before is compared after the refusal
// and again after a rebuild.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "model/accounts/acc.h"
#include "model/vouchers/buffer/voubuf.h"
#include "model/vouchers/buffer/voutype.h"
#include "tests/model/store_fixture.h"

namespace store_test {

enum class Refused { kUnbalanced, kUnbalancedEdit, kDroppedBaseLine, kDeletedBase };

struct RefusedCase {
  Refused what;
  const char* name;
  int message;  // the store's refusal
};

inline const RefusedCase kRefusedCases[] = {
    {Refused::kUnbalanced, "a new journal of 100 and -40", 61256},
    {Refused::kUnbalancedEdit, "a balanced journal edited to 77 and -7", 61256},
    {Refused::kDroppedBaseLine, "an order edited without the line a purchase is based on", 61258},
    {Refused::kDeletedBase, "a purchase based on a deleted order", 61257},
};

class RefusedVoucherTest : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    if (HasFatalFailure()) return;
    // An order of two lines, a purchase taking up part of its second line,
    // a balanced journal, and a second order, deleted.
    order = Add2LineOrder();
    ASSERT_GE(order, 0);
    CVoucher p = Trade(model::kVtPurchase, Day(1, 5), b.suppliers[0], b.items[1], 2, 10, order);
    p.items[0].basedOnSplit = 1;
    ASSERT_GE(Add(p), 0);
    CVoucher j = Pair(model::kVtJournal, Day(1, 6), b.expenses[0], b.cash, 50);
    journal = Add(j);
    ASSERT_GE(journal, 0);
    deleted = Add2LineOrder();
    ASSERT_GE(deleted, 0);
    ASSERT_EQ(VouList().Delete(deleted, {.tell = true}), 1);
  }

  int32_t Add2LineOrder() {
    CVoucher o = Trade(model::kVtPOOut, Day(1, 2), b.suppliers[0], b.items[0], 4, 10);
    o.hdr.flags = 0;
    model::ISplit& l = o.items[1];
    model::CVouList::InitISplit(l);
    l = o.items[0];
    l.item = b.items[1];
    o.hdr.cISplit = 2;
    o.lines[0].amt = -80;
    o.lines[1].amt = 80;
    o.hdr.amtParty = -80;
    return Add(o);
  }

  // The voucher the case hands to the door; for the edits, its id in `id`.
  CVoucher Build(Refused what, int32_t& id) {
    id = -1;
    switch (what) {
      case Refused::kUnbalanced: {
        CVoucher v(Day(1, 7));
        v.hdr.type = model::kVtJournal;
        bookgen::VouGen::Line(v, b.expenses[1], 100);
        bookgen::VouGen::Line(v, b.cash, -40);
        return v;
      }
      case Refused::kUnbalancedEdit: {
        id = journal;
        CVoucher v(0);
        EXPECT_EQ(VouList().Read(journal, v, model::kVpAll), 1);
        v.lines[0].amt = 77;
        v.lines[1].amt = -7;
        return v;
      }
      case Refused::kDroppedBaseLine: {
        id = order;
        CVoucher v(0);
        EXPECT_EQ(VouList().Read(order, v, model::kVpAll), 1);
        model::CVouList::RemoveISplit(v, 1);
        v.lines[0].amt = -40;
        v.lines[1].amt = 40;
        v.hdr.amtParty = -40;
        return v;
      }
      case Refused::kDeletedBase:
      default:
        return Trade(model::kVtPurchase, Day(1, 8), b.suppliers[0], b.items[0], 1, 10, deleted);
    }
  }

  // What the books hold: the posting files, the lists and the vouchers' derived words.
  std::map<std::string, std::vector<uint8_t>> Books() {
    std::map<std::string, std::vector<uint8_t>> s;
    for (int m = 0; m < core::Company().hdr.booksCount; ++m) {
      char name[16];
      snprintf(name, sizeof name, "t%04d", m);
      s[name] = FileBytes(name);
    }
    for (const char* f : {"voulist", "isplit", "asplit", "osDoclst", "regTot"}) s[f] = FileBytes(f);
    return s;
  }

  // After the refusal: nothing changed, the order still refuses its delete,
  // and a rebuild finds nothing to mend and changes no balance.
  void ExpectBooksUnchanged(const std::map<std::string, std::vector<uint8_t>>& before) {
    const auto now = Books();
    for (const auto& [name, bytes] : before) EXPECT_TRUE(now.at(name) == bytes) << name << " changed";
    host.AllowMessage(57645);
    EXPECT_EQ(VouList().Delete(order, {.tell = true}), 0) << "the order's line is still taken up";
    ASSERT_EQ(core::Company().RebuildBooks(), 1);
    EXPECT_EQ(core::Company().RebuildProblems(), 0);
    const auto rebuilt = Books();
    for (const auto& [name, bytes] : before) {
      if (name[0] != 't') continue;  // posting files
      EXPECT_TRUE(rebuilt.at(name) == bytes) << name << " changed by the rebuild";
    }
  }

  int32_t order = -1, journal = -1, deleted = -1;
};

}  // namespace store_test
