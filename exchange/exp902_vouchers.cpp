// 9.02 blocks of the vouchers: one "vou" per voucher id that exists and the
// user may view, with its account and item lines, and an empty "delVou" for
// a deleted id or one left out.
#include <algorithm>

#include "core/host/host.h"
#include "exchange/exp902.h"
#include "exchange/exp902_blocks.h"
#include "model/accounts/acc.h"
#include "model/vouchers/buffer/voutype.h"
#include "model/vouchers/store/vouleave.h"
#include "model/vouchers/store/voulist.h"

namespace exchange {

using model::CVoucher;

// Writes the open company's vouchers to the 9.02 export as nested named blocks. Exp902All walks
// the voucher ids in rising order and asks one VouLeaving for each; what it hands out goes to
// Exp902Vou, otherwise Exp902DelVou holds the place. The voucher's own id is not among the fields,
// so the order of the blocks alone ties a block to its id. Inside a voucher the header comes
// first, then the account lines with their cost and bill splits, then the item lines, and the
// closing fields last.
void Exp902Vou(CExp902& w, const model::LeavingVou& leaving) {
  const CVoucher& v = *leaving;
  const model::VouHdr& h = v.hdr;
  model::CAccList& acc = model::AccList();
  const int32_t flags = int32_t(h.flags);
  // kVfCusVou wins over kVfCcVou: both read their id from h.cusVouId, and with both set only
  // cusVouId gets its name, cusCcId an empty one.
  const bool cusVou = (h.flags & model::kVfCusVou) != 0, ccVou = (h.flags & model::kVfCcVou) != 0;
  w.PutFields({{"vou", kE902Begin},
               {"rem", kE902Str, v.remark},
               {"date", kE902Date, h.date},
               {"note", kE902Str, v.note},
               {"vNum", kE902Str, h.vNum},
               {"type", kE902VType, h.type},
               {"ref", kE902Str, h.ref},
               {"cons", kE902FlagMask, flags, int32_t(model::kVfCons)},
               {"noPost", kE902FlagMask, flags, int32_t(model::kVfNoPost)},
               {"canceled", kE902FlagMask, flags, int32_t(model::kVfCanceled)},
               {"CreateOsb", kE902FlagMask, flags, int32_t(model::kVfCreateOsb)},
               {"Audited", kE902FlagMask, flags, int32_t(model::kVfAudited)},
               {"PostItems", kE902FlagMask, flags, int32_t(model::kVfPostItems)},
               {"cusVou", kE902FlagMask, flags, int32_t(model::kVfCusVou)},
               {"ccVou", kE902FlagMask, flags, int32_t(model::kVfCcVou)},
               {cusVou ? "cusVouId" : "", kE902CusVou, h.cusVouId},
               {!cusVou && ccVou ? "cusCcId" : "", kE902CcConfig, h.cusVouId},
               {h.reConDate >= 0 ? "reConDate" : "", kE902Date, h.reConDate}});
  if (h.party >= 0) {
    // A party that is not live gets kind -1, so neither partyServ nor partyAcc is named, but
    // partyAmt is still written.
    const int kind = acc.IsLive(h.party) ? acc.GetKind(h.party) : -1;
    w.PutFields({{kind == 4 ? "partyServ" : "", kE902Serv, h.party},
                 {kind == 0 ? "partyAcc" : "", kE902Acc, h.party},
                 {"partyAmt", kE902Amt, h.amtParty}});
  }
  // The stored count is clamped because i indexes the lines and their parallel lists: a count of
  // -1 writes no line, one above kMaxASplit stops there.
  for (int i = 0; i < std::clamp(h.cASplit, 0, model::kMaxASplit); ++i) {
    const model::ASplit& l = v.lines[size_t(i)];
    const bool live = l.acc >= 0 && acc.IsLive(l.acc);
    // Kind 4 alone is not enough for servHead: the voucher must be of type kVtService and the
    // account live. Any other line with an account of 0 or more goes out as acc, even when that
    // account is not live.
    const bool serv = h.type == model::kVtService && live && acc.GetKind(l.acc) == 4;
    const auto& costs = v.costSplits[size_t(i)];
    const auto& osbs = v.osbSplits[size_t(i)];
    // The two counts go ahead of the ccSplit and osbSplit blocks they count; aSplit stays open
    // here because those blocks nest inside it.
    w.PutFields({{"aSplit", kE902Begin},
                 {serv ? "servHead" : "", kE902Serv, l.acc},
                 {!serv && l.acc >= 0 ? "acc" : "", kE902Acc, l.acc},
                 {"amt", kE902Amt, l.amt},
                 {"isCoocked", kE902Flag, int32_t(l.isCoocked)},
                 {"nCostSplit", kE902Int, int32_t(costs.size())},
                 {"nOsbSplit", kE902Int, int32_t(osbs.size())},
                 {v.lineDescr[size_t(i)].empty() ? "" : "descr", kE902StrPtr, v.lineDescr[size_t(i)]},
                 {v.lineCusData[size_t(i)].empty() ? "" : "cusData", kE902StrPtr, v.lineCusData[size_t(i)]}});
    for (const model::CSplit& s : costs)
      w.PutFields({{"ccSplit", kE902Begin}, {"cost", kE902Cs, s.cost}, {"amt", kE902Amt, s.amt}, {"ccSplit", kE902End}});
    for (const model::OsbSplit& s : osbs)
      w.PutFields({{"osbSplit", kE902Begin}, {"bill", kE902Int, s.bill}, {"amt", kE902Amt, s.amt}, {"osbSplit", kE902End}});
    w.PutFields({{"aSplit", kE902End}});
  }
  for (int i = 0; i < std::clamp(h.cISplit, 0, model::kMaxISplit); ++i) {
    const model::ISplit& l = v.items[size_t(i)];
    w.PutFields({{"iSplit", kE902Begin},
                 {l.item >= 0 ? "item" : "", kE902Item, l.item},
                 {"amt", kE902Amt, l.amt},
                 {"qty", kE902Amt, l.qty},
                 {"secQty", kE902Amt, l.secQty},
                 {"secUnit", kE902Byte, int32_t(l.secUnit)},
                 {"rate", kE902Amt, l.rate},
                 {l.acc >= 0 ? "acc" : "", kE902Acc, l.acc},
                 {"batchId", kE902Int, l.batchId},
                 {"basedOnVou", kE902Int, l.basedOnVou},
                 {"basedOnSplit", kE902Int, l.basedOnSplit},
                 {v.itemDescr[size_t(i)].empty() ? "" : "descr", kE902StrPtr, v.itemDescr[size_t(i)]},
                 {v.itemCusData[size_t(i)].empty() ? "" : "cusData", kE902StrPtr, v.itemCusData[size_t(i)]},
                 {"iSplit", kE902End}});
  }
  w.PutFields({{v.cusData.empty() ? "" : "cusData", kE902StrPtr, v.cusData},
               {v.addInfo.empty() ? "" : "addInfo", kE902StrPtr, v.addInfo},
               {"vou", kE902End}});
}

void Exp902DelVou(CExp902& w) { w.PutFields({{"delVou", kE902Begin}, {"delVou", kE902End}}); }

int Exp902All(CExp902& w) {
  model::CVouList& list = model::VouList();
  // The counts are refreshed before VouCount is read, since that number bounds the loop.
  list.RefreshCounts();
  CVoucher v(0);
  model::VouLeaving leaving;
  const int32_t count = list.VouCount();
  // Each id gives exactly one block: with ids 0 to 2 and id 1 not handed out, the file gets vou,
  // delVou, vou.
  for (int32_t id = 0; id < count; ++id) {
    if (id % 1000 == 0) core::GetHost().ProgressStep(id, count);
    if (const auto out = leaving.Read(id, v, model::kVpAll))
      Exp902Vou(w, *out);
    else
      Exp902DelVou(w);
  }
  return leaving.LeftOut();
}

}  // namespace exchange
