// Cash counter configuration blocks of text command files and of the 9.02
// export (see txt_ccconfig.h).
#include "exchange/txt_ccconfig.h"

#include "core/host/host.h"
#include "exchange/exp902_blocks.h"
#include "model/counter/ccconfig.h"
#include "model/stock/prlist.h"
#include "model/vouchers/buffer/voutype.h"

namespace exchange {

namespace {

// The flag keywords of the text block and the keys of the 9.02 block, by bit.
struct FlagWords {
  int32_t keyword;
  const char* key;
  uint32_t bit;
};
// ExportCcConfigKeys writes the flags in this order. The text reader and writer below list the
// same keywords and bits themselves, so a new flag needs an entry in all three places.
constexpr FlagWords kFlags[] = {
    {tk::CcfEddate, "isEditDate", model::kCcEditDate},
    {tk::CcfEdrate, "isEditRate", model::kCcEditRate},
    {tk::CcfIsdefault, "isDefault", model::kCcDefault},
    {tk::CcfUsecode, "isUseCode", model::kCcUseCode},
    {tk::CcfEdcusfld, "isEditCusFld", model::kCcEditCusFld},
    {tk::CcfEdcusfldsale, "isEditCusFldSale", model::kCcEditCusFldSale},
    {tk::CcfEdcusflditem, "isEditCusFldItem", model::kCcEditCusFldItem},
    {tk::CcfEdqty, "isEditQty", model::kCcEditQty},
    {tk::CcfUsegun, "isUseGun", model::kCcUseGun},
    {tk::CcfAcceptreturn, "isAcceptReturn", model::kCcAcceptReturn},
};

}  // namespace

// Gathers the whole block in a local record before touching the stored configurations, so a block
// without a slot leaves them alone. Fields the block does not name keep what Fresh gave them.
void ImportCcConfigTxt(CTxtCmd& r) {
  core::ScopedProgress progress("Importing Cash Counter Information ...");
  model::CcConfigRec rec = model::CcConfigRec::Fresh();
  rec.accDiscount = -1;  // a block that names no discount account has none
  int32_t slot = -1;
  std::string priceList;
  bool ended = false;
  // The reader can also come back on a keyword that is not in the list; the loop then reads on
  // into the same variables, so values already taken stay. Only CcEnd counts as a proper end,
  // while 0 means the input gave out.
  for (;;) {
    uint32_t& fl = rec.flags;
    const int32_t k = TxtCmdRead(
        r, tk::CcBeg, tk::CcEnd,
        {{tk::Name, rec.name, CTxtCmd::kLineMax}, {tk::Id, slot},
         {tk::CcfEddate, fl, model::kCcEditDate}, {tk::CcfEdrate, fl, model::kCcEditRate},
         {tk::CcfIsdefault, fl, model::kCcDefault}, {tk::CcfUsecode, fl, model::kCcUseCode},
         {tk::CcfEdcusfld, fl, model::kCcEditCusFld}, {tk::CcfEdcusfldsale, fl, model::kCcEditCusFldSale},
         {tk::CcfEdcusflditem, fl, model::kCcEditCusFldItem}, {tk::CcfEdqty, fl, model::kCcEditQty},
         {tk::CcfUsegun, fl, model::kCcUseGun}, {tk::CcfAcceptreturn, fl, model::kCcAcceptReturn},
         {tk::Accsale, rec.accSale}, {tk::Accdr, rec.drAcc}, {tk::Accdisc, rec.accDiscount},
         {tk::FUseBarCode, rec.isUseBarCode}, {tk::VouFmt, rec.vouFmt}, {tk::VnumSer, rec.vNum},
         {tk::HotKey, rec.hotKey}, {tk::AddInfo, rec.addInfo}, {tk::Prname, priceList, CTxtCmd::kLineMax}});
    if (k == 0) break;
    if (k == tk::CcEnd) {
      ended = true;
      break;
    }
  }
  // Tested before the slot, so a block cut short is reported even when it named none.
  if (!ended) r.Fail("The cash counter configuration '" + rec.name + "' ends before CcEnd");
  if (slot == -1) return;  // a block without a slot changes nothing
  if (slot < 0 || slot >= model::kCcSlots) r.Fail("Cash counter configuration number out of range");
  // Names are read at full line length and cut here to the stored width, so a long name is
  // shortened, not refused.
  if (rec.name.size() > model::kCcNameMax) rec.name.resize(model::kCcNameMax);
  if (priceList.size() > model::kCcNameMax) priceList.resize(model::kCcNameMax);
  const int pl = priceList.empty() ? -1 : model::PrList().Find(priceList);
  // No price list named, or one this company does not have, both come to list 0.
  rec.prList = pl < 0 ? 0 : pl;
  model::CCcConfig& cc = model::CcConfig();
  cc.Slot(slot) = rec;  // the slot is replaced whole, in use or not
  // Set after the copy, which would otherwise bring the mark of the fresh record with it.
  cc.Slot(slot).inUse = 1;
  if (!cc.Save()) r.Fail("Cash counter configuration '" + rec.name + "' could not be stored");
}

void ExportCcConfigTxt(CTxtCmd& w, FILE* f) {
  model::CCcConfig& cc = model::CcConfig();
  for (int32_t slot = 0; slot < model::kCcSlots; ++slot) {
    const model::CcConfigRec* stored = cc.Get(slot);
    if (!stored) continue;
    // The field list works on a copy, leaving the stored record alone.
    model::CcConfigRec rec = *stored;
    std::string priceList;
    // Written by name, not number, since the import looks the list up by name in its own company,
    // where the number may differ.
    model::PrList().GetName(rec.prList, priceList);
    uint32_t& fl = rec.flags;
    TxtCmdWrite(w, f, tk::CcBeg, tk::CcEnd,
                {{tk::Name, rec.name, model::kCcNameMax}, {tk::Id, slot},
                 {tk::CcfEddate, fl, model::kCcEditDate}, {tk::CcfEdrate, fl, model::kCcEditRate},
                 {tk::CcfIsdefault, fl, model::kCcDefault}, {tk::CcfUsecode, fl, model::kCcUseCode},
                 {tk::CcfEdcusfld, fl, model::kCcEditCusFld}, {tk::CcfEdcusfldsale, fl, model::kCcEditCusFldSale},
                 {tk::CcfEdcusflditem, fl, model::kCcEditCusFldItem}, {tk::CcfEdqty, fl, model::kCcEditQty},
                 {tk::CcfUsegun, fl, model::kCcUseGun}, {tk::CcfAcceptreturn, fl, model::kCcAcceptReturn},
                 {tk::Accsale, rec.accSale}, {tk::Accdr, rec.drAcc}, {tk::Accdisc, rec.accDiscount},
                 {tk::FUseBarCode, rec.isUseBarCode}, {tk::VouFmt, rec.vouFmt}, {tk::VnumSer, rec.vNum},
                 {tk::HotKey, rec.hotKey}, {tk::AddInfo, rec.addInfo}, {tk::Prname, priceList, model::kCcNameMax}});
  }
}

// Writes each slot in use as one ccConfig block, from its begin field to its end field. Unlike the
// text block it holds no slot number.
void ExportCcConfigKeys(CExp902& w) {
  model::CCcConfig& cc = model::CcConfig();
  for (int32_t slot = 0; slot < model::kCcSlots; ++slot) {
    const model::CcConfigRec* r = cc.Get(slot);
    if (!r) continue;
    const std::string name = r->name.substr(0, model::kCcNameMax);
    const int32_t flags = int32_t(r->flags);
    w.PutFields({{"ccConfig", kE902Begin}, {"name", kE902Str, name}});
    // Each field gets the whole flag word together with the one bit it stands for.
    for (const FlagWords& fw : kFlags) w.PutField({fw.key, kE902FlagMask, flags, int32_t(fw.bit)});
    // One number serves two meanings: below kVouTypeCount it is a voucher type and goes out as
    // vNumType, from kVouTypeCount up it is a series and goes out as vNumSer. The value itself is
    // passed unchanged either way.
    const bool typeSeries = r->vNum < model::kVouTypeCount;
    w.PutFields({{"accSale", kE902Acc, r->accSale},
                 {"drAcc", kE902Acc, r->drAcc},
                 {r->accDiscount != -1 ? "accDiscount" : "", kE902Acc, r->accDiscount},
                 {"isUseBarCode", kE902Flag, r->isUseBarCode},
                 {typeSeries ? "vNumType" : "", kE902VType, r->vNum},
                 {typeSeries ? "" : "vNumSer", kE902NumSer, r->vNum},
                 {"hotKey", kE902Int, r->hotKey},
                 {"prList", kE902PrList, r->prList},
                 {"addInfo", kE902AddInfo, r->addInfo},
                 {"ccConfig", kE902End}});
  }
}

// Hooks the functions above into the text command and 9.02 exchanges, which reach them through
// these slots.
void JoinCounterExchange(core::Joins& joins) {
  CTxtCmd& t = TxtCmd();
  joins.Fill(t.seams.importCashCounter, ImportCcConfigTxt);
  joins.Fill(t.seams.exportCashCounters, ExportCcConfigTxt);
  joins.Fill(Exp902Hooks().cashCounterKeys, ExportCcConfigKeys);
  // The configuration is looked up at each call, not when the slot is filled.
  joins.Fill(Exp902().ccConfigName, [](int32_t slot) { return model::CcConfig().GetNameSafe(slot); });
}

}  // namespace exchange
