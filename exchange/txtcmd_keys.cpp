// The keyword table of text command files and its case-blind lookup.
#include "exchange/txtcmd_keys.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/values/textutil.h"

namespace exchange {

// Translates between keyword texts and their numeric ids in both directions from one constant
// table. From text to id, FindTxtCmdKey folds the letter case and probes a hash table that is
// filled from this array on the first call and not changed after. From id to text, TxtCmdKeyName
// takes the number inside the id as a position here, counted from 1, and builds nothing. The order
// of the rows therefore matters: each must stand at the place its id's number gives, or its name
// can no longer be looked up by id. The closing ListEnd row lies outside the counted range and is
// not entered in the hash table.
const TxtCmdKey kTxtCmdKey[kTxtCmdKeyCount + 1] = {
  {tk::CompBeg, "CompBeg"},
  {tk::CompEnd, "CompEnd"},
  {tk::Name, "Name"},
  {tk::Addr1, "Addr1"},
  {tk::Addr2, "Addr2"},
  {tk::Addr3, "Addr3"},
  {tk::Addr4, "Addr4"},
  {tk::CurncyHi, "CurncyHi"},
  {tk::CurncyLo, "CurncyLo"},
  {tk::FirstYear, "FirstYear"},
  {tk::FirstMon, "FirstMon"},
  {tk::IsInv, "IsInv"},
  {tk::PrnameBeg, "PrnameBeg"},
  {tk::PrnameEnd, "PrnameEnd"},
  {tk::Percent, "Percent"},
  {tk::AmtRound, "AmtRound"},
  {tk::FInUse, "FInUse"},
  {tk::PrsaleNolearn, "PrsaleNolearn"},
  {tk::PrpurcNolearn, "PrpurcNolearn"},
  {tk::PrsaleBaseDef, "PrsaleBaseDef"},
  {tk::PrsaleBasePurc, "PrsaleBasePurc"},
  {tk::RoundUp, "RoundUp"},
  {tk::RoundDown, "RoundDown"},
  {tk::Round, "Round"},
  {tk::Id, "Id"},
  {tk::PrlistBeg, "PrlistBeg"},
  {tk::PrlistEnd, "PrlistEnd"},
  {tk::PritemBeg, "PritemBeg"},
  {tk::PritemEnd, "PritemEnd"},
  {tk::PrSale, "PrSale"},
  {tk::PrPurc, "PrPurc"},
  {tk::Item, "Item"},
  {tk::UnitNo, "UnitNo"},
  {tk::VnumBeg, "VnumBeg"},
  {tk::VnumEnd, "VnumEnd"},
  {tk::Type, "Type"},
  {tk::Reset, "Reset"},
  {tk::Start, "Start"},
  {tk::Manual, "Manual"},
  {tk::AllowEdit, "AllowEdit"},
  {tk::Renumber, "Renumber"},
  {tk::Blank, "Blank"},
  {tk::Format, "Format"},
  {tk::CusvouentryBeg, "CusvouentryBeg"},
  {tk::CusvouentryEnd, "CusvouentryEnd"},
  {tk::Prompt, "Prompt"},
  {tk::Emttype, "Emttype"},
  {tk::Basedon, "Basedon"},
  {tk::Amt, "Amt"},
  {tk::FAccPerc, "FAccPerc"},
  {tk::FEditPerc, "FEditPerc"},
  {tk::Factor, "Factor"},
  {tk::RoundType, "RoundType"},
  {tk::RoundTo, "RoundTo"},
  {tk::FAmtEdit, "FAmtEdit"},
  {tk::FAccFlag, "FAccFlag"},
  {tk::Acc, "Acc"},
  {tk::SelAcc, "SelAcc"},
  {tk::SelAmt, "SelAmt"},
  {tk::SelPerc, "SelPerc"},
  {tk::RunTotal, "RunTotal"},
  {tk::SignType, "SignType"},
  {tk::CusvousaleBeg, "CusvousaleBeg"},
  {tk::CusvousaleEnd, "CusvousaleEnd"},
  {tk::CusSaleBeg, "CusSaleBeg"},
  {tk::CusSaleEnd, "CusSaleEnd"},
  {tk::CusPartyBeg, "CusPartyBeg"},
  {tk::CusPartyEnd, "CusPartyEnd"},
  {tk::CusSundBeg, "CusSundBeg"},
  {tk::CusSundEnd, "CusSundEnd"},
  {tk::CusvoufaBeg, "CusvoufaBeg"},
  {tk::CusvoufaEnd, "CusvoufaEnd"},
  {tk::FFixed, "FFixed"},
  {tk::CusEntryBeg, "CusEntryBeg"},
  {tk::CusEntryEnd, "CusEntryEnd"},
  {tk::GrplistBeg, "GrplistBeg"},
  {tk::GrplistEnd, "GrplistEnd"},
  {tk::Group, "Group"},
  {tk::DrFirstBeg, "DrFirstBeg"},
  {tk::DrFirstEnd, "DrFirstEnd"},
  {tk::DrRestBeg, "DrRestBeg"},
  {tk::DrRestEnd, "DrRestEnd"},
  {tk::CrFirstBeg, "CrFirstBeg"},
  {tk::CrFirstEnd, "CrFirstEnd"},
  {tk::CrRestBeg, "CrRestBeg"},
  {tk::CrRestEnd, "CrRestEnd"},
  {tk::CcBeg, "CcBeg"},
  {tk::CcEnd, "CcEnd"},
  {tk::CcfEddate, "CcfEddate"},
  {tk::CcfEdrate, "CcfEdrate"},
  {tk::CcfIsdefault, "CcfIsdefault"},
  {tk::CcfUsecode, "CcfUsecode"},
  {tk::CcfEdcusfld, "CcfEdcusfld"},
  {tk::CcfEdcusfldsale, "CcfEdcusfldsale"},
  {tk::CcfEdcusflditem, "CcfEdcusflditem"},
  {tk::CcfEdqty, "CcfEdqty"},
  {tk::CcfUsegun, "CcfUsegun"},
  {tk::CcfAcceptreturn, "CcfAcceptreturn"},
  {tk::Accsale, "Accsale"},
  {tk::Accdr, "Accdr"},
  {tk::Accdisc, "Accdisc"},
  {tk::FUseBarCode, "FUseBarCode"},
  {tk::VouFmt, "VouFmt"},
  {tk::VnumSer, "VnumSer"},
  {tk::HotKey, "HotKey"},
  {tk::AddInfo, "AddInfo"},
  {tk::EndArray, "EndArray"},
  {tk::BatchBeg, "BatchBeg"},
  {tk::BatchEnd, "BatchEnd"},
  {tk::Balance, "Balance"},
  {tk::MfgDate, "MfgDate"},
  {tk::Days, "Days"},
  {tk::CusDefBeg, "CusDefBeg"},
  {tk::CusDefEnd, "CusDefEnd"},
  {tk::CusFldBeg, "CusFldBeg"},
  {tk::CusFldEnd, "CusFldEnd"},
  {tk::CusDefAccBeg, "CusDefAccBeg"},
  {tk::CusDefSaleBeg, "CusDefSaleBeg"},
  {tk::CusDefPurcBeg, "CusDefPurcBeg"},
  {tk::CusDefVouBeg, "CusDefVouBeg"},
  {tk::CusDefPackBeg, "CusDefPackBeg"},
  {tk::CusDefUnpackBeg, "CusDefUnpackBeg"},
  {tk::CusDefProdBeg, "CusDefProdBeg"},
  {tk::CusDefCusvouBeg, "CusDefCusvouBeg"},
  {tk::CusDefSecEnd, "CusDefSecEnd"},
  {tk::Order, "Order"},
  {tk::IsHidden, "IsHidden"},
  {tk::ProdBeg, "ProdBeg"},
  {tk::ProdEnd, "ProdEnd"},
  {tk::Count, "Count"},
  {tk::ProdItemBeg, "ProdItemBeg"},
  {tk::ProdItemEnd, "ProdItemEnd"},
  {tk::Qty, "Qty"},
  {tk::PackBeg, "PackBeg"},
  {tk::PackEnd, "PackEnd"},
  {tk::PackItemBeg, "PackItemBeg"},
  {tk::PackItemEnd, "PackItemEnd"},
  {tk::Ratio, "Ratio"},
  {tk::SrdRemBeg, "SrdRemBeg"},
  {tk::StdRemEnd, "StdRemEnd"},
  {tk::GrpBeg, "GrpBeg"},
  {tk::GrpEnd, "GrpEnd"},
  {tk::ParentGrp, "ParentGrp"},
  {tk::DefCssBeg, "DefCssBeg"},
  {tk::DefCssEnd, "DefCssEnd"},
  {tk::CostGrpBeg, "CostGrpBeg"},
  {tk::CostGrpEnd, "CostGrpEnd"},
  {tk::ItemGrpBeg, "ItemGrpBeg"},
  {tk::ItemGrpEnd, "ItemGrpEnd"},
  {tk::CssBeg, "CssBeg"},
  {tk::CssEnd, "CssEnd"},
  {tk::ParentCostGrp, "ParentCostGrp"},
  {tk::ParentItemGrp, "ParentItemGrp"},
  {tk::CostBeg, "CostBeg"},
  {tk::CostEnd, "CostEnd"},
  {tk::Description, "Description"},
  {tk::OpBal, "OpBal"},
  {tk::AccBeg, "AccBeg"},
  {tk::AccEnd, "AccEnd"},
  {tk::AccAuxPartyBeg, "AccAuxPartyBeg"},
  {tk::AccAuxPartyEnd, "AccAuxPartyEnd"},
  {tk::OfficePhone, "OfficePhone"},
  {tk::ResiPhone, "ResiPhone"},
  {tk::Fax, "Fax"},
  {tk::MobilePhone, "MobilePhone"},
  {tk::Email, "Email"},
  {tk::Cst, "Cst"},
  {tk::Sst, "Sst"},
  {tk::Pan, "Pan"},
  {tk::FBillByBill, "FBillByBill"},
  {tk::CreditLimit, "CreditLimit"},
  {tk::Prname, "Prname"},
  {tk::AccAuxDutyBeg, "AccAuxDutyBeg"},
  {tk::AccAuxDutyEnd, "AccAuxDutyEnd"},
  {tk::AccAuxFassBeg, "AccAuxFassBeg"},
  {tk::AccAuxFassEnd, "AccAuxFassEnd"},
  {tk::Year, "Year"},
  {tk::HalfYear, "HalfYear"},
  {tk::ItemBeg, "ItemBeg"},
  {tk::ItemEnd, "ItemEnd"},
  {tk::Code, "Code"},
  {tk::MinQty, "MinQty"},
  {tk::MaxQty, "MaxQty"},
  {tk::FBatch, "FBatch"},
  {tk::PriUnit, "PriUnit"},
  {tk::PriDigits, "PriDigits"},
  {tk::SecUnitBeg, "SecUnitBeg"},
  {tk::SecUnitEnd, "SecUnitEnd"},
  {tk::Digits, "Digits"},
  {tk::SaleTaxBeg, "SaleTaxBeg"},
  {tk::SaleTaxEnd, "SaleTaxEnd"},
  {tk::PurcTaxBeg, "PurcTaxBeg"},
  {tk::PurcTaxEnd, "PurcTaxEnd"},
  {tk::CusData, "CusData"},
  {tk::VouBeg, "VouBeg"},
  {tk::VouEnd, "VouEnd"},
  {tk::Remark, "Remark"},
  {tk::Date, "Date"},
  {tk::VouNum, "VouNum"},
  {tk::Ref, "Ref"},
  {tk::Cons, "Cons"},
  {tk::Nopost, "Nopost"},
  {tk::Cancel, "Cancel"},
  {tk::Osb, "Osb"},
  {tk::Audited, "Audited"},
  {tk::Postitems, "Postitems"},
  {tk::IsCusVou, "IsCusVou"},
  {tk::IsCcVou, "IsCcVou"},
  {tk::AccSplitCount, "AccSplitCount"},
  {tk::ItemSplitCount, "ItemSplitCount"},
  {tk::Party, "Party"},
  {tk::PartyAmt, "PartyAmt"},
  {tk::AccSplBeg, "AccSplBeg"},
  {tk::AccSplEnd, "AccSplEnd"},
  {tk::FCooked, "FCooked"},
  {tk::CspCount, "CspCount"},
  {tk::OsbCount, "OsbCount"},
  {tk::Cost, "Cost"},
  {tk::Bill, "Bill"},
  {tk::Rate, "Rate"},
  {tk::CostSplBeg, "CostSplBeg"},
  {tk::CostSplEnd, "CostSplEnd"},
  {tk::OsbBeg, "OsbBeg"},
  {tk::OsbEnd, "OsbEnd"},
  {tk::ItemSplBeg, "ItemSplBeg"},
  {tk::ItemSplEnd, "ItemSplEnd"},
  {tk::DelVouBeg, "DelVouBeg"},
  {tk::DelVouEnd, "DelVouEnd"},
  {tk::SecQty, "SecQty"},
  {tk::SecUnit, "SecUnit"},
  {tk::BatchId, "BatchId"},
  {tk::CusvouData, "CusvouData"},
  {tk::CcCusVouId, "CcCusVouId"},
  {tk::HasInv, "HasInv"},
  {tk::UseCostCenters, "UseCostCenters"},
  {tk::UseBillByBill, "UseBillByBill"},
  {tk::ShowNote, "ShowNote"},
  {tk::CountOsbSlabs, "CountOsbSlabs"},
  {tk::OsbSlabs, "OsbSlabs"},
  {tk::ReconnDate, "ReconnDate"},
  {tk::Voutype, "Voutype"},
  {tk::Vnum, "Vnum"},
  {tk::SplitId, "SplitId"},
  {tk::Lockdate, "Lockdate"},
  {tk::VnumintBeg, "VnumintBeg"},
  {tk::FBalBeg, "FBalBeg"},
  {tk::FBalEnd, "FBalEnd"},
  {tk::Adminpw, "Adminpw"},
  {tk::Note, "Note"},
  {tk::Endpara, "Endpara"},
  {tk::VoufmtBeg, "VoufmtBeg"},
  {tk::VoufmtEnd, "VoufmtEnd"},
  {tk::Custype, "Custype"},
  {tk::Jit, "Jit"},
  {tk::Ask, "Ask"},
  {tk::Width, "Width"},
  {tk::Height, "Height"},
  {tk::Fborder, "Fborder"},
  {tk::Fvertical, "Fvertical"},
  {tk::Ftotal, "Ftotal"},
  {tk::Ttlheight, "Ttlheight"},
  {tk::Fmt, "Fmt"},
  {tk::FDiffHdr, "FDiffHdr"},
  {tk::FDiffFtr, "FDiffFtr"},
  {tk::XOff, "XOff"},
  {tk::TxtPrnType, "TxtPrnType"},
  {tk::EconoMode, "EconoMode"},
  {tk::AscBorder, "AscBorder"},
  {tk::HtmLooptype, "HtmLooptype"},
  {tk::VoufmtHdrBeg, "VoufmtHdrBeg"},
  {tk::VoufmtHdrEnd, "VoufmtHdrEnd"},
  {tk::VoufmtFtrBeg, "VoufmtFtrBeg"},
  {tk::VoufmtFtrEnd, "VoufmtFtrEnd"},
  {tk::VoufmtHdrfBeg, "VoufmtHdrfBeg"},
  {tk::VoufmtHdrfEnd, "VoufmtHdrfEnd"},
  {tk::VoufmtFtrlBeg, "VoufmtFtrlBeg"},
  {tk::VoufmtFtrlEnd, "VoufmtFtrlEnd"},
  {tk::H, "H"},
  {tk::X, "X"},
  {tk::Y, "Y"},
  {tk::Str, "Str"},
  {tk::Logoid, "Logoid"},
  {tk::Size, "Size"},
  {tk::Attr, "Attr"},
  {tk::BackColor, "BackColor"},
  {tk::ForeColor, "ForeColor"},
  {tk::Title, "Title"},
  {tk::TotalStr, "TotalStr"},
  {tk::Align, "Align"},
  {tk::HtmCdet, "HtmCdet"},
  {tk::HtmHdr, "HtmHdr"},
  {tk::HtmFtr, "HtmFtr"},
  {tk::HtmAcc, "HtmAcc"},
  {tk::HtmItem, "HtmItem"},
  {tk::HtmBlank, "HtmBlank"},
  {tk::FontBeg, "FontBeg"},
  {tk::FontEnd, "FontEnd"},
  {tk::SurfaceBeg, "SurfaceBeg"},
  {tk::SurfaceEnd, "SurfaceEnd"},
  {tk::StringBeg, "StringBeg"},
  {tk::StringEnd, "StringEnd"},
  {tk::ColBeg, "ColBeg"},
  {tk::ColEnd, "ColEnd"},
  {tk::TitleFontBeg, "TitleFontBeg"},
  {tk::TotalFontBeg, "TotalFontBeg"},
  {tk::CStr, "CStr"},
  {tk::Formula, "Formula"},
  {tk::Looptype, "Looptype"},
  {tk::Modid, "Modid"},
  {tk::ServBeg, "ServBeg"},
  {tk::ServEnd, "ServEnd"},
  {tk::ParentServGrp, "ParentServGrp"},
  {tk::Serv, "Serv"},
  {tk::PartyInfo, "PartyInfo"},
  {tk::AccmatBeg, "AccmatBeg"},
  {tk::AccmatEnd, "AccmatEnd"},
  {tk::AccmathdrBeg, "AccmathdrBeg"},
  {tk::AccmathdrEnd, "AccmathdrEnd"},
  {tk::AccmatvalBeg, "AccmatvalBeg"},
  {tk::AccmatvalEnd, "AccmatvalEnd"},
  {tk::Acc1, "Acc1"},
  {tk::Acc2, "Acc2"},
  {tk::Item1, "Item1"},
  {tk::Item2, "Item2"},
  {tk::CopyName, "CopyName"},
  {tk::OpValue, "OpValue"},
  {tk::CvFhide, "CvFhide"},
  {tk::CvAccdrFhide, "CvAccdrFhide"},
  {tk::CvAcccrFhide, "CvAcccrFhide"},
  {tk::CvItemdrFhide, "CvItemdrFhide"},
  {tk::CvItemcrFhide, "CvItemcrFhide"},
  {tk::CusvouothBeg, "CusvouothBeg"},
  {tk::CusvouothEnd, "CusvouothEnd"},
  {tk::CusDefVaccDr, "CusDefVaccDr"},
  {tk::CusDefVaccCr, "CusDefVaccCr"},
  {tk::CusDefVitemDr, "CusDefVitemDr"},
  {tk::CusDefVitemCr, "CusDefVitemCr"},
  {tk::VnumDailyctrBeg, "VnumDailyctrBeg"},
  {tk::VnumCtrEnd, "VnumCtrEnd"},
  {tk::Month, "Month"},
  {tk::CountDaily, "CountDaily"},
  {tk::DateDaily, "DateDaily"},
  {tk::VnumMonctrBeg, "VnumMonctrBeg"},
  {tk::Cf, "Cf"},
  {tk::ExprStr, "ExprStr"},
  {tk::LastLoopBottm, "LastLoopBottm"},
  {tk::PaperSize, "PaperSize"},
  {tk::Landscape, "Landscape"},
  {tk::VouDelBeg, "VouDelBeg"},
  {tk::VouDelEnd, "VouDelEnd"},
  {tk::Lockdateint, "Lockdateint"},
  {tk::ListEnd, ""},
};

namespace {

// The folded key names in one open-addressed array: a lookup touches a line
// or two of memory, where a map of nodes missed the cache on most lines of
// a long import. Each slot holds its name's hash and length, so a probe
// compares bytes only on a likely hit. Where two keys fold alike the first
// is kept.
class KeyTable {
 public:
  // Sizes the fold buffers here and in Find as well as the name held in each slot, so a longer
  // keyword needs this raised first. It must stay at 255 or below, because Slot keeps the length
  // in one byte.
  static constexpr size_t kMaxName = 32;  // no key name is longer

  // Enters the counted rows in table order, which decides the winner when two names differ only by
  // case: the earlier row's id is the one Find returns. Nothing is removed later, and Find relies
  // on that to end a search at the first empty slot.
  KeyTable() {
    for (int k = 0; k < kTxtCmdKeyCount; ++k) {
      const std::string_view name = kTxtCmdKey[k].name;
      // This is checked only in builds with assertions on. It has to come before Fold, which
      // writes name.size() bytes into a buffer of kMaxName without a check of its own.
      assert(name.size() <= kMaxName);
      char folded[kMaxName];
      const uint32_t h = Fold(name, folded);
      // The low ten bits of the hash pick the first slot to try. Hashes 5000 and 6024 both give
      // 904, so whichever name comes second moves on to 905, or further if that is taken too. The
      // step wraps at the end of the array: after 1023 comes 1024 & 1023, which is 0.
      size_t i = h & (kSlots - 1);
      while (slots_[i].id != 0 && !Same(slots_[i], h, folded, name.size())) i = (i + 1) & (kSlots - 1);
      // The probe stops either at an empty slot or at one already holding the same folded name. An
      // occupied slot here thus means a repeated name, and skipping it leaves the earlier id in
      // place.
      if (slots_[i].id != 0) continue;
      Slot& s = slots_[i];
      s.hash = h;
      s.len = uint8_t(name.size());
      // Only the folded bytes are copied, with no terminating zero; the length stored beside them
      // says where the name ends.
      std::memcpy(s.name, folded, name.size());
      s.id = kTxtCmdKey[k].id;
    }
  }
  // Follows the same path of slots the constructor took for this name, so both must use the same
  // fold, hash, mask and step. A change to one of these in only one place would make stored names
  // unreachable. Returns 0 when no keyword matches.
  int32_t Find(std::string_view name) const {
    // The text may come from a file line and be far longer than any keyword. Turning it away here
    // keeps Fold inside its 32-byte buffer and loses no match: a 40-byte word gives 0 without
    // being hashed.
    if (name.size() > kMaxName) return 0;
    char folded[kMaxName];
    const uint32_t h = Fold(name, folded);
    // The loop is sure to end, since more than half of the slots are empty.
    for (size_t i = h & (kSlots - 1); slots_[i].id != 0; i = (i + 1) & (kSlots - 1))
      if (Same(slots_[i], h, folded, name.size())) return slots_[i].id;
    // An empty slot was reached. Had the name been entered, the constructor would have put it
    // there or in a slot already passed, so it is not in the table.
    return 0;
  }

 private:
  static constexpr size_t kSlots = 1024;  // a power of two, well over twice the keys
  // Stops the build once there are 512 keywords or more. The free slots keep probe runs short and
  // guarantee the empty slot that ends an unsuccessful search. When raising kSlots, keep it a
  // power of two, because kSlots - 1 serves as the bit mask for both the start and the wrap.
  static_assert(kSlots > 2 * size_t(kTxtCmdKeyCount));
  struct Slot {
    uint32_t hash = 0;
    // Since 0 marks a free slot and is also Find's answer for an unknown name, no keyword may have
    // the id 0.
    int32_t id = 0;  // 0: empty
    uint8_t len = 0;
    char name[kMaxName] = {};
  };
  // Folds `name` into `out` and returns the FNV-1a hash of the folded bytes.
  static uint32_t Fold(std::string_view name, char* out) {
    // This is the standard 32-bit FNV-1a starting value. The multiplication below is meant to
    // overflow; unsigned arithmetic wraps it modulo 2 to the 32nd.
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < name.size(); ++i) {
      // Folding goes byte by byte and keeps the length, so the caller's name.size() is also the
      // length of the folded text. The caller must provide at least that much room in `out`.
      out[i] = plat::FoldChar(name[i]);
      // The cast keeps a byte of 128 or more from being sign-extended where char is signed; 0xE9
      // would otherwise enter the hash as 0xFFFFFFE9.
      h = (h ^ uint8_t(out[i])) * 16777619u;
    }
    return h;
  }
  // The cheap comparisons come first, so the bytes are read only when hash and length agree. They
  // must still be compared, as two different names can share a full hash. Callers test the slot's
  // id for 0 beforehand.
  static bool Same(const Slot& s, uint32_t h, const char* folded, size_t n) {
    return s.hash == h && s.len == n && std::memcmp(s.name, folded, n) == 0;
  }
  // Every slot starts with id 0, which the constructor's probing needs to find free places.
  std::array<Slot, kSlots> slots_{};
};

}  // namespace

// Returns the id of the keyword, whatever its letter case, or 0 when there is none. The name needs
// no terminating zero, so a view into a longer line will do.
int32_t FindTxtCmdKey(std::string_view name) {
  // Built once on first use from the constant table; read only afterwards.
  static const KeyTable table;
  // The language guarantees that the static above is constructed once even if several threads make
  // the first call together, and later lookups only read it, so no lock is needed.
  return table.Find(name);
}

// Gives the keyword in the table's own spelling, not the folded one. The result points at constant
// text that lives as long as the program, so it must not be freed; an id that fits no row gives an
// empty text and not null.
const char* TxtCmdKeyName(int32_t id) {
  const int n = TxtNumber(id);
  // The range tests must run before the array is indexed: number 1 reads row 0, and numbers below
  // 1 or above kTxtCmdKeyCount stop here. Comparing the whole id then rejects a value that merely
  // carries a valid number, and also a row standing out of its place, instead of returning another
  // keyword's name.
  if (n < 1 || n > kTxtCmdKeyCount || kTxtCmdKey[n - 1].id != id) return "";
  return kTxtCmdKey[n - 1].name;
}

}  // namespace exchange
