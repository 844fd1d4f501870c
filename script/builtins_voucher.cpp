// Built-ins over a voucher buffer held by a script variable: header fields,
// item and account lines, descriptions and cost-centre splits. They touch
// only the buffer. Line indexes from scripts are bounded: a setter outside
// the lines does nothing and says false, a reader gives 0, -1 or no text.
#include <algorithm>
#include <cmath>

#include "core/amount.h"
#include "core/company_context.h"
#include "model/accounts/acc.h"
#include "model/vouchers/cook.h"
#include "model/vouchers/voubuf.h"
#include "model/vouchers/voutype.h"
#include "script/builtins.h"
#include "script/script.h"
#include "script/voucher_builtins.h"
#include "script/voucher_object.h"

namespace script {
namespace {

using model::CVoucher;

std::string Cut(const std::optional<std::string>& t, size_t n) {
  std::string s = t.value_or("");
  if (s.size() > n) s.resize(n);
  return s;
}

bool ALine(const CVoucher& v, int32_t n) { return n >= 0 && n < v.hdr.cASplit && n < model::kMaxASplit; }
bool ILine(const CVoucher& v, int32_t n) { return n >= 0 && n < v.hdr.cISplit && n < model::kMaxISplit; }

// The account line of sundry line n (uncooked lines after line 0), -1 none.
int SundryLine(const CVoucher& v, int32_t n) {
  int count = 0;
  for (int l = 1; l < v.hdr.cASplit; ++l) {
    if (v.lines[size_t(l)].isCoocked) continue;
    if (count++ == n) return l;
  }
  return -1;
}

class VoucherValueBuiltins : public BuiltinProvider {
 public:
  bool Run(CScript&, int row, CallArgs& a, CallResult& r) override {
    CVoucher* v = VoucherOf(a.a[0]);
    if (row == 299 && !v) {
      r.text = std::string();
      return true;
    }
    if (!v) {  // no voucher in the variable: nothing happens
      r.word = row == 198 || row == 204 || row == 210 || row == 293 ? -1 : 0;
      r.amount = 0;
      if (row == 197 || row == 207 || row == 284 || row == 285 || row == 287 || row == 295 || row == 296) r.text = std::string();
      return true;
    }
    model::VouHdr& h = v->hdr;
    const int32_t n = a.a[1].word;
    const int dec = core::CompanyCtx().decimals;
    r.word = 1;
    switch (row) {
      case 194: r.word = model::GetStatus(h); return true;
      case 195: h.type = a.a[1].word; return true;
      case 196: r.word = h.type; return true;
      case 197: {
        const model::VouType* t = model::GetVouType(h.type);
        r.text = t ? Cut(std::string(t->name), 50) : std::string();
        return true;
      }
      case 198:
        if (h.cASplit < 0 || h.cASplit >= model::kMaxStoredASplit) {
          r.word = -1;
          return true;
        }
        model::InitASplit(v->lines[size_t(h.cASplit)]);
        v->costSplits[size_t(h.cASplit)].clear();
        v->osbSplits[size_t(h.cASplit)].clear();
        v->lineDescr[size_t(h.cASplit)].clear();
        r.word = h.cASplit++;
        return true;
      case 199: case 324:
        if (!ALine(*v, n)) return r.word = 0, true;
        v->lines[size_t(n)].acc = a.a[2].word;
        return true;
      case 200: case 346:
        if (!ALine(*v, n)) return r.word = 0, true;
        v->lines[size_t(n)].amt = a.a[2].amount;
        return true;
      case 201: h.ref = Cut(a.a[1].text, 24); return true;
      case 202: v->remark = Cut(a.a[1].text, 500); return true;
      case 203:
        if (!ALine(*v, n)) return r.word = 0, true;
        v->lineDescr[size_t(n)] = Cut(a.a[2].text, 800);
        return true;
      case 204:
        if (h.cISplit < 0 || h.cISplit >= model::kMaxISplit - 1) {
          r.word = -1;
          return true;
        }
        model::InitISplit(v->items[size_t(h.cISplit)]);
        v->itemDescr[size_t(h.cISplit)].clear();
        r.word = h.cISplit++;
        return true;
      case 205: return true;  // custom voucher types are looked up by their own layer
      case 206: h.flags = a.a[1].word ? (h.flags | model::kVfPostItems) : (h.flags & ~uint32_t(model::kVfPostItems)); return true;
      case 207: r.text = std::string(); return true;
      case 208: h.flags = a.a[1].word ? (h.flags | model::kVfCreateOsb) : (h.flags & ~uint32_t(model::kVfCreateOsb)); return true;
      case 209: h.flags |= model::kVfNoPost; return true;
      case 210: r.word = (h.flags & model::kVfCusVou) ? h.cusVouId : -1; return true;
      case 213: r.word = ALine(*v, n) ? v->lines[size_t(n)].isCoocked != 0 : 0; return true;
      case 214: r.word = ILine(*v, n) && v->items[size_t(n)].acc == a.a[2].word; return true;
      case 273: h.date = a.a[1].word; return true;
      case 274: r.word = h.date; return true;
      case 275: r.word = h.cASplit; return true;
      case 276: r.word = h.cISplit; return true;
      case 277: r.amount = ILine(*v, n) ? v->items[size_t(n)].amt : 0; return true;
      case 278: if (!ILine(*v, n)) return r.word = 0, true; v->items[size_t(n)].amt = a.a[2].amount; return true;
      case 279: r.amount = ILine(*v, n) ? v->items[size_t(n)].rate : 0; return true;
      case 280: if (!ILine(*v, n)) return r.word = 0, true; v->items[size_t(n)].rate = a.a[2].amount; return true;
      case 281: r.amount = ILine(*v, n) ? v->items[size_t(n)].qty : 0; return true;
      case 282: r.amount = ILine(*v, n) ? v->items[size_t(n)].secQty : 0; return true;
      case 283: if (!ILine(*v, n)) return r.word = 0, true; v->items[size_t(n)].qty = a.a[2].amount; return true;
      case 284: r.text = h.vNum; return true;
      case 285: r.text = h.ref; return true;
      case 286: r.word = h.rem; return true;
      case 287: {
        r.text = std::string();
        if (!ILine(*v, n)) return true;
        const model::ISplit& l = v->items[size_t(n)];
        model::AccRec rec;
        if (l.item < 0 || l.secUnit > 3 || !model::AccList().GetAcc(l.item, rec)) return true;
        r.text = rec.Item().unit[l.secUnit].name;
        return true;
      }
      case 288:
        if (!ILine(*v, n)) return r.word = 0, true;
        v->itemDescr[size_t(n)] = Cut(a.a[2].text, 800);
        return true;
      case 289: if (!ILine(*v, n)) return r.word = 0, true; v->items[size_t(n)].item = a.a[2].word; return true;
      case 290: if (!ILine(*v, n)) return r.word = 0, true; v->items[size_t(n)].secQty = a.a[2].amount; return true;
      case 291: r.word = h.party; return true;
      case 292: r.word = ALine(*v, n) ? v->CostCount(n) : 0; return true;
      case 293: {
        const int32_t k = a.a[2].word;
        r.word = ALine(*v, n) && k >= 0 && k < v->CostCount(n) ? v->costSplits[size_t(n)][size_t(k)].cost : -1;
        return true;
      }
      case 294: {
        const int32_t k = a.a[2].word;
        r.amount = ALine(*v, n) && k >= 0 && k < v->CostCount(n) ? v->costSplits[size_t(n)][size_t(k)].amt : 0;
        return true;
      }
      case 295: r.text = ILine(*v, n) ? v->itemDescr[size_t(n)] : std::string(); return true;
      case 296: r.text = ALine(*v, n) ? v->lineDescr[size_t(n)] : std::string(); return true;
      case 297: r.word = ILine(*v, n) ? v->items[size_t(n)].descr : -1; return true;
      case 298: r.word = ALine(*v, n) ? v->lines[size_t(n)].descr : -1; return true;
      case 299: r.text = v->remark; return true;
      case 325: r.word = ALine(*v, n) ? v->lines[size_t(n)].acc : -1; return true;
      case 336: r.word = ILine(*v, n) ? v->items[size_t(n)].item : -1; return true;
      case 342: { const int l = SundryLine(*v, n); r.word = l >= 0 ? v->lines[size_t(l)].acc : -1; return true; }
      case 343: { const int l = SundryLine(*v, n); r.amount = l >= 0 ? v->lines[size_t(l)].amt : 0; return true; }
      case 344: {
        double s = 0;
        for (int l = 0; l < h.cASplit; ++l)
          if (core::AmtGt(v->lines[size_t(l)].amt, 0, dec)) s += v->lines[size_t(l)].amt;
        r.amount = s;
        return true;
      }
      case 345: r.amount = ALine(*v, n) ? v->lines[size_t(n)].amt : 0; return true;
      case 347: {
        if (!ILine(*v, n)) return r.word = 0, true;
        model::ISplit& l = v->items[size_t(n)];
        l.qty = -l.qty;
        l.secQty = -l.secQty;
        l.amt = -l.amt;
        return true;
      }
      case 348: r.word = ILine(*v, n) ? v->items[size_t(n)].acc : -1; return true;
      case 349: if (!ILine(*v, n)) return r.word = 0, true; v->items[size_t(n)].acc = a.a[2].word; return true;
      case 410: v->note = Cut(a.a[1].text, 2000); return true;
      case 413: h.vNum = Cut(a.a[1].text, 25); r.word = 0; return true;
      default: return false;
    }
  }
};

}  // namespace

BuiltinProvider& VoucherValueProvider() {
  static VoucherValueBuiltins provider;
  return provider;
}

}  // namespace script
