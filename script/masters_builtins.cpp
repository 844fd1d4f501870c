// The master-data built-ins. Getters answer 0, -1 or an empty text for an
// index that names no live row. Setters and creators write inside a change
// section and refuse (writing nothing) on a read-only open or without the
// user's right to create or edit masters.
#include "script/masters_builtins.h"

#include "core/company.h"
#include "core/comphdr.h"
#include "core/sync.h"
#include "core/listbox.h"
#include "core/textutil.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "model/groups/grprec.h"
#include "model/stock/prlist.h"
#include "script/script.h"

namespace script {
namespace {

constexpr int kGrpItemGroups = 2, kGrpDuties = 29, kGrpDebtors = 28, kGrpCreditors = 31;
constexpr int kKindAccount = 0, kKindItem = 1, kKindCost = 2, kKindService = 4;
constexpr size_t kMaxName = 50;

model::CAccList& Acc() { return model::AccList(); }
model::CGrpList& Grp() { return model::GrpList(); }
std::string Text(const CallArg& a) { return a.text ? *a.text : std::string(); }

bool ReadAcc(int32_t i, model::AccRec& rec) { return Acc().IsLive(i) && Acc().GetAcc(i, rec); }
bool GrpOk(int32_t g) { return g >= 0 && Grp().IsInUse(g); }

// May the scripts write masters now? The right the change needs, no message.
bool MayWrite(uint32_t right) {
  core::CCompany& c = core::Company();
  return !c.readOnly && c.HasRight(right, 0, 1, 0);
}

// Reads account i, lets `change` alter it and writes it back in a change
// section; nothing when the account is not live or writing is not allowed.
template <class Change>
void ChangeAcc(int32_t i, uint32_t right, Change change) {
  model::AccRec rec;
  if (!MayWrite(right) || !ReadAcc(i, rec)) return;
  if (!core::StartCritical(20)) return;
  if (change(rec)) Acc().PutAcc(i, rec);
  core::EndCritical();
}

}  // namespace

bool MastersBuiltins::RunGetter(int row, CallArgs& a, CallResult& r) {
  const int32_t i = a.a[0].word;
  model::AccRec rec;
  const bool ok = ReadAcc(i, rec);
  const model::PartyInfo p = ok ? rec.Party() : model::PartyInfo{};
  const model::ItemInfo it = ok ? rec.Item() : model::ItemInfo{};
  auto text = [&](const std::string& t, size_t bytes) { r.text = ok ? t.substr(0, bytes - 1) : std::string(); };
  switch (row) {
    case 15: text(rec.code, 51); return true;
    case 16: text(rec.descr, 120); return true;
    case 17: r.word = ok ? (a.a[1].word ? it.taxSaleCount : it.taxPurcCount) : 0; return true;
    case 18: {
      const int32_t n = a.a[2].word, count = a.a[1].word ? it.taxSaleCount : it.taxPurcCount;
      r.word = ok && n >= 0 && n < count && n < 5 ? (a.a[1].word ? it.taxSale : it.taxPurc)[size_t(n)].acc : -1;
      return true;
    }
    case 20: text(p.Addr1, 50); return true;
    case 21: text(p.Addr2, 50); return true;
    case 22: text(p.Addr3, 50); return true;
    case 23: text(p.Addr4, 50); return true;
    case 24: text(p.cst, 51); return true;
    case 25: text(p.sst, 51); return true;
    case 26: text(p.pan, 51); return true;
    case 27: text(p.email, 51); return true;
    case 28: r.word = p.crLimit; return true;
    case 29: text(p.phoneO, 21); return true;
    case 30: text(p.phoneM, 21); return true;
    case 31: text(p.phoneR, 21); return true;
    case 32: text(p.phoneF, 21); return true;
    case 33: {
      std::string name;
      if (ok) model::PrList().GetName(p.prList, name);
      text(name, 51);
      return true;
    }
    case 34: r.word = p.billByBill ? 1 : 0; return true;
    case 187: r.word = ok ? rec.parent : -1; return true;
    case 270: text(ok ? Acc().GetAccName(i) : std::string(), 51); return true;
    case 313: {
      const int32_t n = a.a[1].word;
      r.text = ok && n >= 0 && n <= it.secUnitCount && n < 4 ? it.unit[size_t(n)].name.substr(0, 15) : std::string();
      return true;
    }
    case 314: r.word = ok ? 1 + it.secUnitCount : 0; return true;
    case 321: r.amount = it.maxQty; return true;
    case 322: r.amount = it.minQty; return true;
    case 323: r.word = p.prList; return true;
    case 372: r.amount = ok ? rec.Depr().year : 0; return true;
    case 373: r.amount = ok ? rec.Depr().halfyear : 0; return true;
    case 371: r.word = ok && GrpOk(a.a[1].word) && Acc().IsUnder(i, a.a[1].word) ? 1 : 0; return true;
    default: return false;
  }
}

bool MastersBuiltins::RunSetter(int row, CallArgs& a, CallResult& r) {
  const int32_t i = a.a[0].word;
  const std::string t = Text(a.a[1]);
  r.word = 0;
  // A party field: the text cut to the field's characters.
  auto party = [&](auto field, size_t chars) {
    ChangeAcc(i, core::kRightAccEdit, [&](model::AccRec& rec) {
      model::PartyInfo p = rec.Party();
      p.*field = t.substr(0, chars);
      rec.SetParty(p);
      return true;
    });
  };
  switch (row) {
    case 19: {
      r.word = -1;
      const int32_t tax = a.a[2].word;
      ChangeAcc(i, core::kRightItemEdit, [&](model::AccRec& rec) {
        if (!Acc().IsLive(tax) || !Acc().IsUnder(tax, kGrpDuties)) return false;
        model::ItemInfo it = rec.Item();
        int32_t& count = a.a[1].word ? it.taxSaleCount : it.taxPurcCount;
        auto& list = a.a[1].word ? it.taxSale : it.taxPurc;
        if (count < 0 || count >= 5) return false;
        list[size_t(count)] = model::ItemTax{tax, a.a[3].amount};
        ++count;
        rec.SetItem(it);
        return true;
      });
      return true;
    }
    case 35:
      ChangeAcc(i, core::kRightAccEdit, [&](model::AccRec& rec) {
        if (!Acc().IsUnder(i, kGrpDebtors) && !Acc().IsUnder(i, kGrpCreditors)) return false;
        model::PartyInfo p = rec.Party();
        p.billByBill = uint8_t(a.a[1].word & 0xff);
        rec.SetParty(p);
        return true;
      });
      return true;
    case 392: party(&model::PartyInfo::Addr1, 49); return true;
    case 393: party(&model::PartyInfo::Addr2, 49); return true;
    case 394: party(&model::PartyInfo::Addr3, 49); return true;
    case 395: party(&model::PartyInfo::Addr4, 49); return true;
    case 396: party(&model::PartyInfo::cst, 50); return true;
    case 397: party(&model::PartyInfo::sst, 50); return true;
    case 398: party(&model::PartyInfo::pan, 50); return true;
    case 399: party(&model::PartyInfo::email, 50); return true;
    case 400:
      ChangeAcc(i, core::kRightAccEdit, [&](model::AccRec& rec) {
        model::PartyInfo p = rec.Party();
        p.crLimit = a.a[1].word;
        rec.SetParty(p);
        return true;
      });
      return true;
    case 401: party(&model::PartyInfo::phoneO, 20); return true;
    case 402: party(&model::PartyInfo::phoneM, 20); return true;
    case 403: party(&model::PartyInfo::phoneR, 20); return true;
    case 404: party(&model::PartyInfo::phoneF, 20); return true;
    case 319: case 320: {
      if (!MayWrite(core::kRightPriceList) || !Acc().IsLive(a.a[1].word)) return true;
      const std::string name = Text(a.a[0]);
      const int list = name.empty() ? 0 : model::PrList().Find(name);
      if (!core::StartCritical(20)) return true;
      model::PrList().SetPrice(list < 0 ? 0 : list, a.a[1].word, a.a[2].word, row == 319 ? 1 : 0, a.a[3].amount);
      core::EndCritical();
      return true;
    }
    default: return false;
  }
}

bool MastersBuiltins::RunCreator(int row, CallArgs& a, CallResult& r) {
  if (row != 42 && row != 43 && row != 44 && row != 45 && row != 409) return false;
  r.word = -1;
  const bool item = row == 44 || row == 45;
  std::string parent = core::Trim(Text(a.a[1])).substr(0, kMaxName);
  if (parent.empty() && item) parent = Grp().GetName(kGrpItemGroups);
  if (parent.empty()) return true;
  const int kind = item ? kKindItem : row == 409 ? kKindService : kKindAccount;
  const int group = Grp().FindByName(parent, kind);
  const uint32_t right = item ? core::kRightItemCreate : core::kRightAccCreate;
  if (group < 0 || !MayWrite(right) || !core::StartCritical(20)) return true;
  const std::string name = Text(a.a[0]).substr(0, kMaxName);
  if (row == 43 || row == 45) {
    model::GrpDef def;
    model::CGrpList::InitGrpDef(def);
    def.name = name;
    def.parent = group;
    def.kind = kind;
    r.word = Grp().AddGrp(def, 0);
  } else {
    model::AccRec rec;
    model::CAccList::InitAccRec(rec);
    rec.name = name;
    rec.parent = group;
    if (row == 42) rec.opBal = a.a[2].amount;
    if (row == 44) {
      rec.code = Text(a.a[2]).substr(0, 50);
      rec.descr = Text(a.a[3]).substr(0, 119);
      model::ItemInfo it = rec.Item();
      it.unit[0].name = Text(a.a[4]).substr(0, 15);
      rec.SetItem(it);
      rec.opBal = a.a[5].amount;
    }
    r.word = Acc().AddAcc(rec);
  }
  core::EndCritical();
  if (r.word < 0) r.word = -1;
  return true;
}

bool MastersBuiltins::RunLists(CScript& s, int row, CallArgs& a, CallResult& r) {
  const int32_t g = a.a[0].word;
  r.word = 0;
  switch (row) {
    case 38: {
      const char* mapped = model::MapGroupAlias(Text(a.a[0]));
      r.text = mapped ? std::string(mapped) : std::string();
      return true;
    }
    case 152: case 241: r.word = Grp().FindByName(Text(a.a[0]), kKindItem); return true;
    case 153: case 232: r.word = Grp().FindByName(Text(a.a[0]), kKindAccount); return true;
    case 236: r.word = Grp().FindByName(Text(a.a[0]), kKindCost); return true;
    case 219: r.word = Acc().FindByName(Text(a.a[0]), kKindAccount); return true;
    case 237: r.word = Acc().FindByName(Text(a.a[0]), kKindItem); return true;
    case 408: r.word = Acc().FindByName(Text(a.a[0]), kKindService); return true;
    case 154: case 367: r.word = g == -1 ? 1 : 0; return true;
    case 368: r.word = -1; return true;
    case 188: r.word = GrpOk(g) ? Grp().GetParent(g) : -1; return true;
    case 271: r.text = GrpOk(g) ? Grp().GetName(g).substr(0, 50) : std::string(); return true;
    case 233:
      for (core::ListboxServer* l : {&Acc().NameIndex(), &Acc().CodeIndex()}) {
        l->HideAll();
        l->ApplyFilter();
      }
      return true;
    case 238:
      Grp().NameList().HideAll();
      Grp().NameList().ApplyFilter();
      return true;
    case 234:
      if (!GrpOk(g)) return true;
      if (Grp().IsUnder(g, kGrpItemGroups)) Acc().FilterUnderGroup(1, 1, g);
      else Acc().FilterUnderGroupVou(g, s.eventArg1, s.eventArg2, s.eventArg3);
      return true;
    case 155:
      if (!GrpOk(g)) return true;
      if (Grp().IsUnder(g, kGrpItemGroups)) Grp().FilterUnderGroup(1, 1, g);
      else Grp().FilterUnderGroupVou(g, s.eventArg1, s.eventArg2, s.eventArg3);
      return true;
    case 235: if (GrpOk(g)) Acc().HideUnderGroup(g); return true;
    case 239: if (GrpOk(g)) Grp().HideUnderGroup(g); return true;
    case 315: case 316:
      r.amount = Acc().IsLive(a.a[1].word) ? model::PrList().GetPrice(g, a.a[1].word, a.a[2].word, row == 315 ? 1 : 0) : 0;
      return true;
    case 318: {
      std::string name;
      if (model::PrList().InUse(g) && model::PrList().GetName(g, name)) r.text = name.substr(0, 50);
      return true;
    }
    default: return false;
  }
}

bool MastersBuiltins::Run(CScript& s, int row, CallArgs& a, CallResult& r) {
  return RunGetter(row, a, r) || RunSetter(row, a, r) || RunCreator(row, a, r) || RunLists(s, row, a, r);
}

MastersBuiltins& MastersProvider() {
  static MastersBuiltins provider;
  return provider;
}

}  // namespace script
