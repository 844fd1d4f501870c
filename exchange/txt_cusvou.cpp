// Custom voucher type blocks of text command files: the sales/purchase,
// journal and other families with their entries and group sets. Every block
// carries its slot, so an empty company gets the same slots.
#include "core/host/host.h"
#include "exchange/txtblocks.h"
#include "model/custom/cusvou.h"
#include "model/custom/cusvou_rules.h"

namespace exchange {

namespace {

// Converts custom voucher types between the slots of the store and three kinds of text block,
// chosen by the type's family. Both directions handle the common fields first, then the entries,
// each inside a keyword pair that tells its role, and for journals the four group lists. The
// import fills a record in memory and stores it when the block's own end was read. The order of
// the masks and of the group lists is fixed by index, so import and export must agree on it.
constexpr size_t kTextMax = model::kCusNameMax;

// Starts from InitEntry, so a key missing from the block keeps its default. The flags and the
// group list come back as keywords and are read by hand. The end of the block and a failed read
// both just return; whether the voucher is stored is decided by ended in ImportCusVouTxt.
void ReadEntry(CTxtCmd& r, model::CusVouEntry& e) {
  model::CCusVou::InitEntry(e);
  for (;;) {
    const int32_t k = TxtCmdRead(
        r, tk::CusvouentryBeg, tk::CusvouentryEnd,
        {{tk::Prompt, e.prompt, kTextMax}, {tk::Emttype, e.amtType}, {tk::Basedon, e.amtBasedOn}, {tk::Amt, e.amt},
         {tk::FAccPerc, e.isItemTax}, {tk::FEditPerc, e.isEditPerc}, {tk::Factor, e.mulFactor},
         {tk::RoundType, e.roundType}, {tk::RoundTo, e.roundTo}, {tk::FAmtEdit, e.isEditAmt},
         {tk::Acc, e.acc}, {tk::SelAcc, e.selAcc}, {tk::SelAmt, e.selAmt}, {tk::SelPerc, e.selPerc},
         {tk::RunTotal, e.runTotal}, {tk::SignType, e.signType}, {tk::Formula, e.formula, kTextMax}});
    if (k == 0 || k == tk::CusvouentryEnd) return;
    if (k == tk::FAccFlag) e.flags = uint32_t(r.GetInt());
    else if (k == tk::GrplistBeg) r.GetGrpList(e.grpList.data());
  }
}

// An entry block inside the keyword pair `beg`/`end`.
void ReadWrapped(CTxtCmd& r, int32_t beg, int32_t end, model::CusVouEntry& e) {
  // A second entry block inside the same pair replaces the first, because ReadEntry initializes
  // the entry again.
  for (;;) {
    const int32_t k = TxtCmdRead(r, beg, end, {});
    if (k == 0 || k == end) return;
    if (k == tk::CusvouentryBeg) ReadEntry(r, e);
  }
}

void WriteEntry(CTxtCmd& w, FILE* f, const model::CusVouEntry& entry) {
  // Works on a copy because entry is const, while the field table is built from plain variables as
  // it is for reading.
  model::CusVouEntry e = entry;
  int32_t flags = int32_t(e.flags);
  // ListEnd keeps the entry open, so that the group list still falls inside it before PutEnd.
  TxtCmdWrite(w, f, tk::CusvouentryBeg, tk::ListEnd,
              {{tk::Prompt, e.prompt, kTextMax}, {tk::Emttype, e.amtType}, {tk::Basedon, e.amtBasedOn}, {tk::Amt, e.amt},
               {tk::FAccPerc, e.isItemTax}, {tk::FEditPerc, e.isEditPerc}, {tk::Factor, e.mulFactor},
               {tk::RoundType, e.roundType}, {tk::RoundTo, e.roundTo}, {tk::FAmtEdit, e.isEditAmt},
               {tk::FAccFlag, flags}, {tk::Acc, e.acc}, {tk::SelAcc, e.selAcc}, {tk::SelAmt, e.selAmt},
               {tk::SelPerc, e.selPerc}, {tk::RunTotal, e.runTotal}, {tk::SignType, e.signType},
               {tk::Formula, e.formula, kTextMax}});
  w.PutGrpList(f, e.grpList.data());
  w.PutEnd(f, tk::CusvouentryEnd);
}

}  // namespace

// The keyword beg picks the matching end; anything other than the sales and journal keywords is
// taken to end with CusvouothEnd.
void ImportCusVouTxt(CTxtCmd& r, int32_t beg) {
  core::GetHost().ProgressPush("Importing Custom Vouchers...");
  const int32_t end =
      beg == tk::CusvousaleBeg ? tk::CusvousaleEnd : beg == tk::CusvoufaBeg ? tk::CusvoufaEnd : tk::CusvouothEnd;
  model::CusVouRec rec;
  // Stays -1 when the block has no Id, which asks for the first free slot further down.
  int32_t slot = -1;
  bool ended = false;
  for (;;) {
    auto& m = rec.masks;
    const int32_t k = TxtCmdRead(
        r, beg, end,
        {{tk::Name, rec.name, kTextMax}, {tk::Voutype, rec.vouType}, {tk::Id, slot}, {tk::VnumSer, rec.vNumSer},
         {tk::FFixed, rec.isFixed}, {tk::CvFhide, m[0].data(), m[0].size()}, {tk::CvAccdrFhide, m[1].data(), m[1].size()},
         {tk::CvAcccrFhide, m[2].data(), m[2].size()}, {tk::CvItemdrFhide, m[3].data(), m[3].size()},
         {tk::CvItemcrFhide, m[4].data(), m[4].size()}});
    if (k == 0) break;
    if (k == end) {
      ended = true;
      break;
    }
    if (k == tk::CusSaleBeg) ReadWrapped(r, k, tk::CusSaleEnd, rec.sale);
    else if (k == tk::CusPartyBeg) ReadWrapped(r, k, tk::CusPartyEnd, rec.party);
    else if (k == tk::CusSundBeg || k == tk::CusEntryBeg) {
      // Sundries and journal entries differ in their array, counter and end keyword and share the
      // rest.
      const bool sund = k == tk::CusSundBeg;
      int32_t& count = sund ? rec.sundCount : rec.entryCount;
      // Checked before the array is indexed: with 20 entries read, the next one stops the import.
      if (count >= model::kCusVouMaxEntries) r.Fail("More than 20 custom voucher entries");
      ReadWrapped(r, k, sund ? tk::CusSundEnd : tk::CusEntryEnd, (sund ? rec.sundries : rec.entries)[size_t(count)]);
      ++count;
    } else if (k == tk::DrFirstBeg || k == tk::DrRestBeg || k == tk::CrFirstBeg || k == tk::CrRestBeg) {
      // The index into grpLists, in the order in which ExportCusVouTxt writes its four lists.
      const int list = k == tk::DrFirstBeg ? 0 : k == tk::DrRestBeg ? 1 : k == tk::CrFirstBeg ? 2 : 3;
      static const int32_t kListEnd[4] = {tk::DrFirstEnd, tk::DrRestEnd, tk::CrFirstEnd, tk::CrRestEnd};
      const int32_t listEnd = kListEnd[list];
      for (;;) {
        const int32_t g = TxtCmdRead(r, k, listEnd, {});
        if (g == 0 || g == listEnd) break;
        if (g == tk::GrplistBeg) r.GetGrpList(rec.grpLists[size_t(list)].data());
      }
    }
  }
  core::GetHost().ProgressPop();
  // Without the block's own end the record is dropped, however much of it was read.
  if (!ended) return;
  // -1 passes as "no slot given"; -2 or kCusVouSlots fails.
  if (slot < -1 || slot >= model::kCusVouSlots) r.Fail("Custom voucher number out of range");
  model::CCusVou& cv = model::CusVou();
  if (slot == -1) slot = cv.FirstFreeSlot();
  if (slot < 0) return;  // every slot in use: dropped
  // The file has no key for this. The export skips records without it, so an imported type must
  // have it set.
  rec.inUse = 1;
  // A block without its series (read as 0, Contra's), or with one that is
  // not of its type here, takes its type's standard series, the one its
  // vouchers would be numbered by: the store keeps no other.
  if (!model::SeriesFits(rec, model::OpenCompanySeries())) rec.vNumSer = rec.vouType;
  if (!cv.PutDef(slot, rec) || !cv.Save()) r.Fail("Custom voucher '" + rec.name + "' could not be stored");
}

void ExportCusVouTxt(CTxtCmd& w, FILE* f) {
  model::CCusVou& cv = model::CusVou();
  for (int32_t slot = 0; slot < model::kCusVouSlots; ++slot) {
    const model::CusVouRec* stored = cv.GetDef(slot);
    if (!stored || !stored->inUse) continue;
    model::CusVouRec rec = *stored;
    const model::CusVouFamily family = rec.Family();
    // Families other than sales and journal share one block kind.
    const int32_t beg = family == model::kCvfSales ? tk::CusvousaleBeg
                        : family == model::kCvfJournal ? tk::CusvoufaBeg
                                                       : tk::CusvouothBeg;
    auto& m = rec.masks;
    // The slot goes out as Id, so gaps between used slots survive a round trip.
    TxtCmdWrite(w, f, beg, tk::ListEnd,
                {{tk::Name, rec.name, kTextMax}, {tk::Voutype, rec.vouType}, {tk::Id, slot}, {tk::VnumSer, rec.vNumSer},
                 {tk::CvFhide, m[0].data(), m[0].size()}, {tk::CvAccdrFhide, m[1].data(), m[1].size()},
                 {tk::CvAcccrFhide, m[2].data(), m[2].size()}, {tk::CvItemdrFhide, m[3].data(), m[3].size()},
                 {tk::CvItemcrFhide, m[4].data(), m[4].size()}});
    if (family == model::kCvfSales) {
      w.PutBeg(f, tk::CusSaleBeg);
      WriteEntry(w, f, rec.sale);
      w.PutEnd(f, tk::CusSaleEnd);
      w.PutBeg(f, tk::CusPartyBeg);
      WriteEntry(w, f, rec.party);
      w.PutEnd(f, tk::CusPartyEnd);
      // The stored count is capped at the array's size before it is used as an index.
      for (int i = 0; i < std::min(rec.sundCount, model::kCusVouMaxEntries); ++i) {
        w.PutBeg(f, tk::CusSundBeg);
        WriteEntry(w, f, rec.sundries[size_t(i)]);
        w.PutEnd(f, tk::CusSundEnd);
      }
      w.PutEnd(f, tk::CusvousaleEnd);
      // Sales blocks end here and carry no FFixed, so an import leaves that field at the record's
      // default.
      continue;
    }
    w.PutInt(f, tk::FFixed, rec.isFixed);
    if (family == model::kCvfJournal) {
      const int32_t lists[4][2] = {{tk::DrFirstBeg, tk::DrFirstEnd}, {tk::DrRestBeg, tk::DrRestEnd},
                                   {tk::CrFirstBeg, tk::CrFirstEnd}, {tk::CrRestBeg, tk::CrRestEnd}};
      // All four lists are written, even when a list is empty.
      for (int l = 0; l < 4; ++l) {
        w.PutBeg(f, lists[l][0]);
        w.PutGrpList(f, rec.grpLists[size_t(l)].data());
        w.PutEnd(f, lists[l][1]);
      }
      for (int i = 0; i < std::min(rec.entryCount, model::kCusVouMaxEntries); ++i) {
        w.PutBeg(f, tk::CusEntryBeg);
        WriteEntry(w, f, rec.entries[size_t(i)]);
        w.PutEnd(f, tk::CusEntryEnd);
      }
      w.PutEnd(f, tk::CusvoufaEnd);
    } else {
      // The other families carry no entries or group lists, just the common fields and FFixed.
      w.PutEnd(f, tk::CusvouothEnd);
    }
  }
}

}  // namespace exchange
