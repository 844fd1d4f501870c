// Fixture of the custom-field and custom-voucher tests: the generated company
// of the store tests (its custom tables joined through the voucher tables),
// with helpers that define fields and types and read the files back.
#pragma once

#include <algorithm>
#include <string>

#include "model/custom/cusdata.h"
#include "model/custom/cusvou.h"
#include "model/vouchers/buffer/voutype.h"
#include "tests/model/store_fixture.h"

namespace store_test {

class CustomTest : public StoreTest {
 protected:
  void TearDown() override {
    model::CusData().dialogs = {};
    model::CusData().onHistoryRead = nullptr;
    model::CusVou().dialogs = {};
    StoreTest::TearDown();
  }
  static model::CCusData& cd() { return model::CusData(); }
  static model::CCusVou& cv() { return model::CusVou(); }

  int Reopen() {
    core::Company().Close(0);
    return core::Company().Open(b.folder);
  }
  // An in-use Sales definition "Shop" of the Sales series with `sundries`
  // fresh sundry entries (the count as given, beyond 20 too), not stored.
  static model::CusVouRec SalesRec(int sundries) {
    model::CusVouRec r;
    r.name = "Shop";
    r.inUse = 1;
    r.vouType = model::kVtSales;
    r.vNumSer = model::kVtSales;
    model::CCusVou::InitEntry(r.party);
    model::CCusVou::InitEntry(r.sale);
    r.sundCount = sundries;
    for (int n = 0; n < std::min(sundries, model::kCusVouMaxEntries); ++n)
      model::CCusVou::InitEntry(r.sundries[size_t(n)]);
    return r;
  }
  // A sales-family definition in slot `slot` with `sundries` sundry entries
  // whose accounts are given, saved.
  void DefineSales(int slot, const std::string& name, int type, std::initializer_list<int> sundAccs) {
    model::CusVouRec r;
    r.name = name;
    r.inUse = 1;
    r.vouType = type;
    r.vNumSer = type;
    model::CCusVou::InitEntry(r.party);
    model::CCusVou::InitEntry(r.sale);
    for (int acc : sundAccs) {
      model::CusVouEntry& e = r.sundries[size_t(r.sundCount++)];
      model::CCusVou::InitEntry(e);
      e.acc = acc;
    }
    ASSERT_EQ(cv().PutDef(slot, r), 1);
    ASSERT_EQ(cv().Save(), 1);
  }
  // A journal-family definition with entries naming `accs`; `fixed` as given.
  void DefineJournal(int slot, const std::string& name, int fixed, std::initializer_list<int> accs,
                     int groupInSet = -1) {
    model::CusVouRec r;
    r.name = name;
    r.inUse = 1;
    r.vouType = model::kVtJournal;
    r.vNumSer = model::kVtJournal;
    r.isFixed = fixed;
    for (int acc : accs) {
      model::CusVouEntry& e = r.entries[size_t(r.entryCount++)];
      model::CCusVou::InitEntry(e);
      e.acc = acc;
    }
    if (groupInSet >= 0) r.grpLists[0][size_t(groupInSet / 32)] |= 1u << (groupInSet % 32);
    ASSERT_EQ(cv().PutDef(slot, r), 1);
    ASSERT_EQ(cv().Save(), 1);
  }
  // Writes raw bytes over a company file (tests of damaged files).
  void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    plat::File f = plat::OpenFile(plat::JoinPath(Folder(), name), plat::Access::ReadWrite, plat::Share::DenyNone,
                                  plat::Disposition::CreateAlways);
    ASSERT_TRUE(f.IsOpen());
    ASSERT_EQ(f.WriteAt(bytes.data(), bytes.size(), 0), bytes.size());
  }
};

}  // namespace store_test
