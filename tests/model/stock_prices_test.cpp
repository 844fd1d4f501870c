// Price lists: the default list of a new company, computed sale prices with
// their percentages and rounding, learning, slot and row reuse, the name
// checks, the ten-list limit and the files' bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sys/codec.h"
#include "tests/model/stock_fixture.h"
#include "tests/support/step_round_cases.h"

namespace stock_test {
namespace {

using model::CPrList;
using model::PrListDef;
using model::PrList;

class PriceListTest : public StockTest {
 protected:
  // Adds a list; its slot.
  int AddList(const std::string& name, uint32_t flags = 0, double percent = 0, double roundTo = 0) {
    PrListDef d;
    d.name = name;
    d.flags = flags;
    d.percent = percent;
    d.roundTo = roundTo;
    if (!PrList().Add(d)) return -1;
    return PrList().Find(name);
  }
  void SetPartyList(int party, int list) {
    model::AccRec r;
    ASSERT_EQ(AccList().GetAcc(party, r), 1);
    model::PartyInfo p = r.Party();
    p.prList = list;
    r.SetParty(p);
    ASSERT_EQ(AccList().ModifyAcc(party, r), 1);
  }
  int item() const { return b.items[3]; }
};

TEST_F(PriceListTest, NewCompanyHasTheDefaultListOnly) {
  PrListDef d;
  ASSERT_EQ(PrList().GetDef(0, d), 1);
  EXPECT_EQ(d.name, "Default Price List");
  EXPECT_EQ(d.flags, 0u);  // learning on for both sides, no basis
  for (int s = 1; s < CPrList::kMaxLists; ++s) EXPECT_EQ(PrList().GetDef(s, d), 0) << s;
  std::string name;
  EXPECT_EQ(PrList().GetName(4, name), 0);
  EXPECT_EQ(name, "** Deleted Price List");
  for (int i : b.items)
    for (int u = 0; u < 4; ++u) {
      EXPECT_EQ(PrList().GetPrice({.item = i, .unit = u, .side = model::kSalePrice}), 0);
      EXPECT_EQ(PrList().GetPrice({.item = i, .unit = u, .side = model::kPurchasePrice}), 0);
    }
  // "prNames": ten 80-byte slots, slot 0 in use with its name at offset 4;
  // "prlist": one block of 15,000 64-byte records.
  const std::vector<uint8_t> names = FileBytes("prNames");
  ASSERT_EQ(names.size(), 10 * model::kPrListDefSize);
  EXPECT_EQ(plat::GetI32(names.data(), 0), 1);
  EXPECT_EQ(plat::GetStr(names.data(), 4, 52), "Default Price List");
  EXPECT_EQ(plat::GetI32(names.data(), 80), 0);
  EXPECT_EQ(FileBytes("prlist").size(), size_t(CPrList::kBlock) * model::kPrRecSize);
}

// The record of (list, item) sits at list x 15,000 + item, sale prices
// before purchase prices, unit by unit.
TEST_F(PriceListTest, PricesAreStoredAtTheirRecord) {
  const int list = AddList("Wholesale");
  ASSERT_EQ(list, 1);
  PrList().SetPrice({.list = list, .item = item(), .unit = 2, .side = model::kSalePrice}, 12.5);
  PrList().SetPrice({.list = list, .item = item(), .unit = 3, .side = model::kPurchasePrice}, 7.25);
  const std::vector<uint8_t> bytes = FileBytes("prlist");
  ASSERT_EQ(bytes.size(), 2 * size_t(CPrList::kBlock) * model::kPrRecSize);
  const uint8_t* rec = bytes.data() + (size_t(CPrList::kBlock) + size_t(item())) * model::kPrRecSize;
  EXPECT_EQ(plat::GetF64(rec, 16), 12.5);
  EXPECT_EQ(plat::GetF64(rec, 56), 7.25);
  EXPECT_EQ(plat::GetF64(rec, 0), 0);
}

// A list's rounding first rounded the price to 5 decimals, so a price just
// under a tie rounded the wrong way (1.5449974 to 0.01 gave 1.55). Every
// case of the table of step roundings, as a purchase price that a list at
// 100 % rounds by its step and direction, gives the figure counted in whole
// numbers.
TEST_F(PriceListTest, ListRoundingRoundedPricesNearATieTheWrongWay) {
  const int list = AddList("Steps", model::kPrBasedOnPurc | model::kPrRound, 100, 0.01);
  ASSERT_GE(list, 1);
  const std::vector<step_round::Case> cases = step_round::Cases();
  const uint32_t modeFlag[] = {model::kPrRound, model::kPrRoundUp, model::kPrRoundDown};
  int differences = 0;
  for (int mode = 0; mode < 3; ++mode) {
    for (const char* step : {"0.01", "0.05", "0.50", "1.00", "10.00"}) {
      PrListDef def;
      ASSERT_EQ(PrList().GetDef(list, def), 1);
      def.flags = model::kPrBasedOnPurc | modeFlag[mode];
      def.roundTo = std::stod(step);
      ASSERT_EQ(PrList().Modify(list, def), 1);
      for (const step_round::Case& c : cases) {
        if (c.mode != mode || c.step != step) continue;
        PrList().SetPrice({.list = list, .item = item(), .side = model::kPurchasePrice}, std::stod(c.value));
        const double got = PrList().GetPrice({.list = list, .item = item(), .side = model::kSalePrice});
        if (got != std::stod(c.want)) {
          ++differences;
          ADD_FAILURE() << "mode " << mode << " " << c.value << " to " << step << ": " << got << ", want " << c.want;
        }
      }
    }
  }
  EXPECT_EQ(differences, 0);
}

// A list's percent of a large purchase price was a binary product whose 15
// digits read as a tie: 93.2645 % of 4,447,485,329.30 is ...954.9449985
// and was priced ...954.95. Against the product worked in whole numbers.
TEST_F(PriceListTest, PercentOfALargePriceRoundedAPaisaHigh) {
  const struct {
    int64_t pricePaise;
    int64_t pctTenThousandths;  // of a percent
  } cases[] = {{444748532930, 932645}, {462314176368, 360380}, {830, 1250000}};
  for (const auto& c : cases) {
    const int list = AddList("Large " + std::to_string(c.pctTenThousandths), model::kPrBasedOnPurc | model::kPrRound,
                             double(c.pctTenThousandths) / 10000, 0.01);
    ASSERT_GE(list, 1);
    PrList().SetPrice({.list = list, .item = item(), .side = model::kPurchasePrice}, double(c.pricePaise) / 100);
    // paise x (pct / 10^4) / 100 = paise x pct / 10^6
    const int64_t num = c.pricePaise * c.pctTenThousandths;
    const int64_t want = (2 * num + 1000000) / 2000000;
    EXPECT_EQ(PrList().GetPrice({.list = list, .item = item(), .side = model::kSalePrice}), double(want) / 100) << c.pricePaise;
  }
}

// Computed sale prices, each list rounding with its own step and direction.
TEST_F(PriceListTest, ComputedSalePricesApplyPercentAndRounding) {
  PrList().SetPrice({.item = item(), .side = model::kSalePrice}, 9.05);
  const int up = AddList("Retail", model::kPrBasedOnDef | model::kPrRoundUp, 110, 1);
  EXPECT_DOUBLE_EQ(PrList().GetPrice({.list = up, .item = item(), .side = model::kSalePrice}), 10);  // 9.955 up to 10
  const int down = AddList("Trade", model::kPrBasedOnDef | model::kPrRoundDown, 110, 1);
  EXPECT_DOUBLE_EQ(PrList().GetPrice({.list = down, .item = item(), .side = model::kSalePrice}), 9);
  const int none = AddList("Exact", model::kPrBasedOnDef | model::kPrRound, 200, 0);
  EXPECT_DOUBLE_EQ(PrList().GetPrice({.list = none, .item = item(), .side = model::kSalePrice}), 18.1);

  // A list on its own purchase prices; purchase prices stay the stored ones.
  const int own = AddList("Cost Plus", model::kPrBasedOnPurc | model::kPrRound, 125, 0.5);
  PrList().SetPrice({.list = own, .item = item(), .side = model::kPurchasePrice}, 8.3);
  PrList().SetPrice({.list = own, .item = item(), .side = model::kSalePrice}, 99);  // never read
  EXPECT_DOUBLE_EQ(PrList().GetPrice({.list = own, .item = item(), .side = model::kSalePrice}), 10.5);  // 10.375 to the nearest 0.5
  EXPECT_DOUBLE_EQ(PrList().GetPrice({.list = own, .item = item(), .side = model::kPurchasePrice}), 8.3);
  EXPECT_DOUBLE_EQ(PrList().GetPrice({.list = up, .item = item(), .side = model::kPurchasePrice}), 0);  // stored purchase price of "Retail"

  // The default list itself on its purchase prices: a list on the default
  // list applies both percentages, each with its own rounding.
  PrListDef def;
  ASSERT_EQ(PrList().GetDef(0, def), 1);
  def.flags = model::kPrBasedOnPurc | model::kPrRound;
  def.percent = 120;
  def.roundTo = 0.5;
  ASSERT_EQ(PrList().Modify(0, def), 1);
  PrList().SetPrice({.item = item(), .side = model::kPurchasePrice}, 8.1);
  EXPECT_DOUBLE_EQ(PrList().GetPrice({.item = item(), .side = model::kSalePrice}), 9.5);     // 9.72 to 9.5
  EXPECT_DOUBLE_EQ(PrList().GetPrice({.list = down, .item = item(), .side = model::kSalePrice}), 10);   // 9.5 x 1.1 = 10.45 down to 10
  EXPECT_DOUBLE_EQ(PrList().GetPrice({.list = up, .item = item(), .side = model::kSalePrice}), 11);     // 10.45 up to 11
}

// A list not in use, a party without a list or no party reads and writes
// the default list; the party's own list otherwise.
TEST_F(PriceListTest, PartiesAndFreeSlotsUseTheDefaultList) {
  const int list = AddList("Dealers");
  const int party = b.customers[0];
  SetPartyList(party, list);
  PrList().SetPrice({.item = item(), .unit = 1, .side = model::kSalePrice}, 5);
  PrList().SetPrice({.list = list, .item = item(), .unit = 1, .side = model::kSalePrice}, 4);
  EXPECT_DOUBLE_EQ(PrList().GetItemPrice(party, item(), 1, model::kSalePrice), 4);
  EXPECT_DOUBLE_EQ(PrList().GetItemPrice(b.customers[1], item(), 1, model::kSalePrice), 5);
  EXPECT_DOUBLE_EQ(PrList().GetItemPrice(-1, item(), 1, model::kSalePrice), 5);
  PrList().SetPrice({.list = 7, .item = item(), .unit = 1, .side = model::kSalePrice}, 6);  // slot 7 is free
  EXPECT_DOUBLE_EQ(PrList().GetPrice({.item = item(), .unit = 1, .side = model::kSalePrice}), 6);
  EXPECT_DOUBLE_EQ(PrList().GetPrice({.list = 7, .item = item(), .unit = 1, .side = model::kSalePrice}), 6);
}

// saleNoLearn keeps the list's sale prices while purchases are learned.
TEST_F(PriceListTest, SaleNoLearnKeepsSalePricesWhilePurchasesLearn) {
  const int list = AddList("Fixed", model::kPrSaleNoLearn);
  const int party = b.customers[0];
  SetPartyList(party, list);
  PrList().SetPrice({.list = list, .item = item(), .side = model::kSalePrice}, 20);
  PrList().LearnPrice(party, item(), 0, model::kSalePrice, 23);
  PrList().LearnPrice(party, item(), 0, model::kPurchasePrice, 14);
  EXPECT_DOUBLE_EQ(PrList().GetPrice({.list = list, .item = item(), .side = model::kSalePrice}), 20);
  EXPECT_DOUBLE_EQ(PrList().GetPrice({.list = list, .item = item(), .side = model::kPurchasePrice}), 14);
  // The default list learns both.
  PrList().LearnPrice(b.customers[1], item(), 0, model::kSalePrice, 23);
  EXPECT_DOUBLE_EQ(PrList().GetPrice({.item = item(), .side = model::kSalePrice}), 23);
  PrList().LearnPrice(b.customers[1], -1, 0, model::kSalePrice, 30);  // no item: nothing
  EXPECT_DOUBLE_EQ(PrList().GetPrice({.item = item(), .side = model::kSalePrice}), 23);
}

TEST_F(PriceListTest, AnEleventhListIsRefused) {
  for (int i = 1; i < CPrList::kMaxLists; ++i) ASSERT_EQ(AddList("List " + std::to_string(i)), i);
  host.ExpectMessage(57678);
  EXPECT_EQ(PrList().CanAdd(), 0);
  ASSERT_FALSE(host.seen().empty());
  EXPECT_NE(host.seen().back().text.find("more than 10 price lists"), std::string::npos);
  EXPECT_EQ(AddList("Eleventh"), -1);  // no free slot: refused without a message
}

TEST_F(PriceListTest, NameChecks) {
  host.ExpectMessage(57684);
  EXPECT_EQ(AddList(""), -1);
  EXPECT_EQ(host.seen().back().text, "Price list cannot be blank.");
  ASSERT_EQ(AddList("Retail"), 1);
  host.ExpectMessage(61207);
  EXPECT_EQ(AddList("RETAIL"), -1);
  EXPECT_EQ(host.seen().back().text, "Price list 'RETAIL' already present.");
  PrListDef d;
  d.name = "retail";
  host.ExpectMessage(61207);
  EXPECT_EQ(PrList().Modify(0, d), 0);
  ASSERT_EQ(PrList().GetDef(0, d), 1);
  EXPECT_EQ(d.name, "Default Price List");
}

// A deleted list's slot taken again starts with zero prices; a list a live
// party names cannot be deleted, nor can the default list.
TEST_F(PriceListTest, DeletingAndReusingASlot) {
  const int list = AddList("Old");
  PrList().SetPrice({.list = list, .item = item(), .side = model::kSalePrice}, 42);
  SetPartyList(b.customers[0], list);
  EXPECT_EQ(PrList().Delete(list), 0);
  SetPartyList(b.customers[0], 0);
  EXPECT_EQ(PrList().Delete(0), 0);
  ASSERT_EQ(PrList().Delete(list), 1);
  EXPECT_EQ(PrList().Find("Old"), -1);
  ASSERT_EQ(AddList("New"), list);
  EXPECT_EQ(PrList().GetPrice({.list = list, .item = item(), .side = model::kSalePrice}), 0);
}

// A deleted account's row taken by a new item starts with zero prices in
// every list.
TEST_F(PriceListTest, ReusedAccountRowStartsWithZeroPrices) {
  const int list = AddList("Second");
  model::AccRec r;
  model::CAccList::InitAccRec(r);
  r.name = "Short-lived";
  r.parent = model::kGrpItems;
  const int row = AccList().AddAcc(r);
  ASSERT_GE(row, 0);
  PrList().SetPrice({.item = row, .side = model::kSalePrice}, 11);
  PrList().SetPrice({.list = list, .item = row, .unit = 2, .side = model::kPurchasePrice}, 13);
  ASSERT_EQ(AccList().DeleteAcc(row), 1);
  r.name = "Newcomer";
  ASSERT_EQ(AccList().AddAcc(r), row);
  EXPECT_EQ(PrList().GetPrice({.item = row, .side = model::kSalePrice}), 0);
  EXPECT_EQ(PrList().GetPrice({.list = list, .item = row, .unit = 2, .side = model::kPurchasePrice}), 0);
}

// Each list, unit and side names a price of its own: a table of distinct
// prices written through SetPrice reads back one for one through GetPrice,
// so no option is taken for another.
TEST_F(PriceListTest, EachListUnitAndSideKeepsItsOwnPrice) {
  const int second = AddList("Second");
  ASSERT_EQ(second, 1);
  struct Case {
    model::PriceOf at;
    double price;
  };
  std::vector<Case> cases;
  for (int list : {0, second})
    for (int unit = 0; unit < CPrList::kUnits; ++unit)
      for (model::PriceSide side : {model::kSalePrice, model::kPurchasePrice})
        cases.push_back({{.list = list, .item = item(), .unit = unit, .side = side},
                         double(100 * list + 10 * unit + (side == model::kSalePrice ? 1 : 2))});
  for (const Case& c : cases) PrList().SetPrice(c.at, c.price);
  for (const Case& c : cases)
    EXPECT_EQ(PrList().GetPrice(c.at), c.price) << "list " << c.at.list << " unit " << c.at.unit << " side " << c.at.side;
  // The sale price sits before the purchase price in the stored record.
  const std::vector<uint8_t> bytes = FileBytes("prlist");
  const uint8_t* rec = bytes.data() + size_t(item()) * model::kPrRecSize;
  EXPECT_EQ(plat::GetF64(rec, 8), 11);
  EXPECT_EQ(plat::GetF64(rec, 40), 12);
  // The other items keep no price.
  EXPECT_EQ(PrList().GetPrice({.item = b.items[0], .side = model::kSalePrice}), 0);
}

// The import and script path: one unit's two prices, the other units kept;
// a list outside 0-9, a free slot or a unit outside 0-3 is refused.
TEST_F(PriceListTest, SettingOneUnitKeepsTheOthers) {
  PrList().SetPrice({.item = item(), .side = model::kSalePrice}, 3);
  PrList().SetPrice({.item = item(), .unit = 2, .side = model::kPurchasePrice}, 4);
  ASSERT_EQ(PrList().SetUnitPrices(0, item(), 1, 7, 6), 1);
  EXPECT_EQ(PrList().GetPrice({.item = item(), .side = model::kSalePrice}), 3);
  EXPECT_EQ(PrList().GetPrice({.item = item(), .unit = 2, .side = model::kPurchasePrice}), 4);
  EXPECT_EQ(PrList().GetPrice({.item = item(), .unit = 1, .side = model::kSalePrice}), 7);
  EXPECT_EQ(PrList().GetPrice({.item = item(), .unit = 1, .side = model::kPurchasePrice}), 6);
  const size_t before = FileBytes("prlist").size();
  EXPECT_EQ(PrList().SetUnitPrices(10, item(), 0, 1, 1), 0);
  EXPECT_EQ(PrList().SetUnitPrices(-1, item(), 0, 1, 1), 0);
  EXPECT_EQ(PrList().SetUnitPrices(5, item(), 0, 1, 1), 0);
  EXPECT_EQ(PrList().SetUnitPrices(0, item(), 4, 1, 1), 0);
  EXPECT_EQ(PrList().SetUnitPrices(0, CPrList::kBlock, 0, 1, 1), 0);
  PrList().SetPrice({.item = item(), .unit = 4, .side = model::kSalePrice}, 99);
  EXPECT_EQ(FileBytes("prlist").size(), before);
  EXPECT_EQ(PrList().GetPrice({.item = item(), .unit = 4, .side = model::kSalePrice}), 0);
}

// The Edit Account dialog's common prices go to the default list, unit 0.
TEST_F(PriceListTest, CommonPricesOfTheItemDialog) {
  ASSERT_TRUE(AccList().dialogs.setCommonPrices);
  AccList().dialogs.setCommonPrices(item(), 15.5, 11.25);
  EXPECT_EQ(PrList().GetPrice({.item = item(), .side = model::kSalePrice}), 15.5);
  EXPECT_EQ(PrList().GetPrice({.item = item(), .side = model::kPurchasePrice}), 11.25);
}

TEST_F(PriceListTest, ListsForCombosAndPickers) {
  AddList("Zeta");
  AddList("Alpha");
  std::vector<std::pair<std::string, int32_t>> combo{{"stale", 9}};
  PrList().FillCombo(combo);
  ASSERT_EQ(combo.size(), 3u);
  EXPECT_EQ(combo[1], std::make_pair(std::string("Zeta"), int32_t(1)));
  core::ListboxServer list;
  PrList().FillList(list);
  ASSERT_EQ(list.VisibleCount(), 3);
  EXPECT_EQ(list.NameAt(0), "Alpha");
  EXPECT_EQ(list.IdAt(0), 2);
}

TEST_F(PriceListTest, SalePricesOfComputedListsCannotBeEdited) {
  const int def = AddList("On Default", model::kPrBasedOnDef, 100);
  const int purc = AddList("On Purchase", model::kPrBasedOnPurc, 100);
  host.ExpectMessage(32775);
  EXPECT_EQ(PrList().CanEditPrices(def), 0);
  host.ExpectMessage(1530);
  EXPECT_EQ(PrList().CanEditPrices(purc), 0);
  EXPECT_EQ(PrList().CanEditPrices(0), 1);
}

// A company whose default list is not in use does not open.
TEST_F(PriceListTest, CompanyWithoutTheDefaultListDoesNotOpen) {
  PrListDef d;
  ASSERT_EQ(PrList().GetDef(0, d), 1);
  d.inUse = 0;
  ASSERT_EQ(PrList().Modify(0, d), 1);
  core::Company().Close(0);
  host.AllowMessage(0);
  host.ExpectMessage(core::kMsgFileWontOpen);  // the open names "prNames"
  EXPECT_EQ(core::Company().Open(b.folder), 0);
}

// An emptied "prlist" (a damaged copy) gets zero prices for the lists in
// use at the next open, so prices can be set again.
TEST_F(PriceListTest, EmptiedPriceFileIsExtendedAtOpen) {
  const int list = AddList("Second");
  PrList().SetPrice({.list = list, .item = item(), .side = model::kSalePrice}, 5);
  core::Company().Close(0);
  core::Global().SetCompanyPath(Folder());
  {
    core::CRecFile prices("prlist", int32_t(model::kPrRecSize));
    ASSERT_EQ(prices.Create(), 1);
  }
  core::Global().SetCompanyPath("");
  ASSERT_EQ(core::Company().Open(b.folder), 1);
  EXPECT_EQ(FileBytes("prlist").size(), 2 * size_t(CPrList::kBlock) * model::kPrRecSize);
  EXPECT_EQ(PrList().GetPrice({.list = list, .item = item(), .side = model::kSalePrice}), 0);
  PrList().SetPrice({.list = list, .item = item(), .side = model::kSalePrice}, 6);
  EXPECT_EQ(PrList().GetPrice({.list = list, .item = item(), .side = model::kSalePrice}), 6);
}


// Names longer than the stored field are cut as the file keeps them before
// they are compared, so two names that differ only past the cut are one
// name and the list reads the same before and after the company reopens.
TEST_F(PriceListTest, LongNamesThatDifferPastTheFieldAreOneName) {
  const std::string stem(60, 'W');
  ASSERT_EQ(AddList(stem + "1"), 1);
  std::string name;
  ASSERT_EQ(PrList().GetName(1, name), 1);
  EXPECT_EQ(name, std::string(51, 'W'));
  host.ExpectMessage(61207);
  EXPECT_EQ(AddList(stem + "2"), -1);
  PrListDef d;
  ASSERT_EQ(PrList().GetDef(1, d), 1);
  d.name = stem + "3";
  host.ExpectMessage(61207);
  EXPECT_EQ(PrList().Modify(0, d), 0);
  ASSERT_EQ(PrList().Modify(1, d), 1);
  ASSERT_EQ(PrList().GetName(1, name), 1);
  EXPECT_EQ(name, std::string(51, 'W'));
}

}  // namespace
}  // namespace stock_test
