// Custom field definition blocks of text command files: six kind blocks,
// each a run of places with their fields. The places a block reaches are
// replaced; a place of more than 50 fields stops the import.
#include <vector>

#include "core/host/host.h"
#include "exchange/txtblocks.h"
#include "model/custom/cusdata.h"

namespace exchange {

namespace {

// Moves custom field definitions between the store and text blocks, where a table gives each kind
// its inclusive range of places. A place has no number in the file: its position within the kind
// block decides it, so both directions must walk a range in the same order. The import edits
// copies of the kind's places and stores the changed ones once the section end is read, so a block
// cut short changes nothing.
struct CusKind {
  int32_t key;
  int first, last;  // places
};
constexpr CusKind kCusKinds[] = {
    {tk::CusDefAccBeg, 0, 59},    {tk::CusDefVouBeg, 60, 83},    {tk::CusDefVaccDr, 84, 107},
    {tk::CusDefVaccCr, 108, 131}, {tk::CusDefVitemDr, 132, 155}, {tk::CusDefVitemCr, 156, 179},
};

}  // namespace

// Also true for six kinds that have no range in the table. ImportCusDefTxt then keeps first at -1
// and reads them without storing anything.
bool IsCusDefKind(int32_t k) {
  for (const CusKind& c : kCusKinds)
    if (c.key == k) return true;
  return k == tk::CusDefSaleBeg || k == tk::CusDefPurcBeg || k == tk::CusDefPackBeg || k == tk::CusDefUnpackBeg ||
         k == tk::CusDefProdBeg || k == tk::CusDefCusvouBeg;
}

void ImportCusDefTxt(CTxtCmd& r, int32_t kindKey) {
  int first = -1, last = -1;
  for (const CusKind& c : kCusKinds)
    if (c.key == kindKey) first = c.first, last = c.last;
  core::GetHost().ProgressPush("Importing Custom Fields ...");
  model::CCusData& cd = model::CusData();
  // Kinds of older files without places here are read into a scratch place.
  std::vector<model::CusPlace> places;
  // Starting from the stored places leaves those the block does not reach as they are. With first
  // at -1 nothing is copied.
  for (int p = first; p >= 0 && p <= last; ++p) places.push_back(*cd.GetPlace(p));
  model::CusPlace scratch;
  size_t cur = 0;
  // Blocks beyond the kind's last place land in scratch too, for example a 25th block in a kind of
  // 24 places.
  auto place = [&]() -> model::CusPlace& { return first >= 0 && cur < places.size() ? places[cur] : scratch; };
  bool ended = false;
  for (;;) {
    const int32_t k = TxtCmdRead(r, kindKey, tk::CusDefSecEnd, {});
    if (k == 0) break;
    if (k == tk::CusDefBeg) {
      place().count = 0;
    } else if (k == tk::CusFldBeg) {
      model::CusPlace& pl = place();
      if (pl.count >= model::kCusMaxFields) r.Fail("More than 50 custom fields in a place");
      model::CusFldDef& d = pl.defs[size_t(pl.count)];
      int32_t hidden = 0;
      const int32_t e = TxtCmdRead(r, tk::CusFldBeg, tk::CusFldEnd,
                                   {{tk::Name, d.name, model::CusFldDef::kNameWidth - 2}, {tk::Order, d.order},
                                    {tk::IsHidden, hidden}, {tk::Type, d.type}});
      // Leaves the outer loop with ended still false, so none of the places is stored.
      if (e != tk::CusFldEnd) break;
      if (d.order < 0 || d.order > 4999) r.Fail("Custom field order out of range");
      d.flags = hidden ? (d.flags | 1u) : (d.flags & ~1u);
      ++pl.count;
    } else if (k == tk::CusDefEnd) {
      if (first >= 0 && cur < places.size()) ++cur;
    } else if (k == tk::CusDefSecEnd) {
      ended = true;
      break;
    }
  }
  core::GetHost().ProgressPop();
  if (!ended) return;
  for (size_t i = 0; i < places.size(); ++i)
    if (!(places[i] == *cd.GetPlace(first + int(i))) && !cd.PutPlace(first + int(i), places[i]))
      r.Fail("Custom field definitions could not be stored");
}

void ExportCusDefTxt(CTxtCmd& w, FILE* f) {
  model::CCusData& cd = model::CusData();
  for (const CusKind& c : kCusKinds) {
    w.PutBeg(f, c.key);
    for (int p = c.first; p <= c.last; ++p) {
      // Written for an empty place as well: the third block of CusDefVouBeg is place 62, and
      // leaving one out would shift those after it.
      w.PutBeg(f, tk::CusDefBeg);
      const model::CusPlace* pl = cd.GetPlace(p);
      for (int i = 0; pl && i < pl->count && i < model::kCusMaxFields; ++i) {
        const model::CusFldDef& d = pl->defs[size_t(i)];
        std::string name = d.name;
        int32_t order = d.order, hidden = int32_t(d.flags & 1u), type = d.type;
        TxtCmdWrite(w, f, tk::CusFldBeg, tk::CusFldEnd,
                    {{tk::Name, name, 50}, {tk::Order, order}, {tk::IsHidden, hidden}, {tk::Type, type}});
      }
      w.PutEnd(f, tk::CusDefEnd);
    }
    w.PutEnd(f, tk::CusDefSecEnd);
  }
}

}  // namespace exchange
