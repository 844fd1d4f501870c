// The master-data built-ins. Getters answer 0, -1 or an empty text for an
// index that names no live row. Setters and creators write inside a change
// section and refuse (writing nothing) in a company closed to writing (with
// its words, once per run) or without the user's right to create or edit
// masters (silently); a master with an opening while the data is locked is
// refused by the account list, told once the section has ended (or named
// in the summary of a workbook import: CScript::RunCommand).
#include "script/masters_builtins.h"

#include "core/company/company.h"
#include "core/company/comphdr.h"
#include "core/store/section.h"
#include "core/store/sync.h"
#include "core/values/listbox.h"
#include "core/values/textutil.h"
#include "model/accounts/acc.h"
#include "model/mastername.h"
#include "model/groups/grp.h"
#include "model/groups/grprec.h"
#include "model/stock/prlist.h"
#include "script/builtin_index.h"
#include "script/script.h"

namespace script {
namespace {

constexpr int kGrpItemGroups = 2, kGrpDuties = 29, kGrpDebtors = 28, kGrpCreditors = 31;
constexpr int kKindAccount = 0, kKindItem = 1, kKindCost = 2, kKindService = 4;
constexpr size_t kMaxName = 50;

model::CAccList& Acc() { return model::AccList(); }
model::CGrpList& Grp() { return model::GrpList(); }

bool ReadAcc(int32_t i, model::AccRec& rec) { return Acc().IsLive(i) && Acc().GetAcc(i, rec); }
bool GrpOk(int32_t g) { return g >= 0 && Grp().IsInUse(g); }

// May the script write masters now? Not in a company closed to writing
// (its words told once per run); else the right the change needs, no
// message.
bool MayWrite(CScript& s, uint32_t right) {
  if (s.RefuseIfClosed()) return false;
  return core::Company().HasRight(right, 0, {.change = true}) != 0;
}

// Reads account i, lets `change` alter it and writes it back in a change
// section; nothing when the account is not live or writing is not allowed.
template <class Change>
void ChangeAcc(CScript& s, int32_t i, uint32_t right, Change change) {
  model::AccRec rec;
  if (!ReadAcc(i, rec) || !MayWrite(s, right)) return;
  core::WriteSection section(core::SectionId::kScript);
  if (section && change(rec)) Acc().PutAcc(i, rec);
}

using B = Builtin;
using Args = CallArgs&;
using Out = CallResult&;

// What a getter reads of its account: only whether the row is live (the
// name and the groups are in memory), the row, or the row with its party
// or item part decoded.
enum class Reads { kLive, kRow, kParty, kItem };

// The account of a getter's first argument, read once and only as far as
// the getter needs; a getter of an index that names no live account
// answers 0, -1 or an empty text.
struct Master {
  Master(int32_t index, Reads reads)
      : i(index), ok(reads == Reads::kLive ? Acc().IsLive(index) : ReadAcc(index, rec)) {
    if (ok && reads == Reads::kParty) p = rec.Party();
    if (ok && reads == Reads::kItem) it = rec.Item();
  }
  // A text field cut to its buffer of `bytes` with the terminator.
  void Text(Out r, const std::string& t, size_t bytes) const { r.text = ok ? t.substr(0, bytes - 1) : std::string(); }
  int32_t i;
  model::AccRec rec;
  bool ok;
  model::PartyInfo p;
  model::ItemInfo it;
};

using GetterFn = void (*)(const Master& m, Args a, Out r);
struct GetterHandler {
  Builtin row;
  GetterFn run;
  Reads reads;
};

template <std::string model::PartyInfo::*field, size_t bytes>
void PartyText(const Master& m, Args, Out r) {
  m.Text(r, m.p.*field, bytes);
}

void PriceListName(const Master& m, Args, Out r) {
  std::string name;
  if (m.ok) model::PrList().GetName(m.p.prList, name);
  m.Text(r, name, 51);
}

void TaxAccount(const Master& m, Args a, Out r) {
  const bool sale = a.a[1].word != 0;
  const int32_t n = a.a[2].word, count = sale ? m.it.taxSaleCount : m.it.taxPurcCount;
  r.word = m.ok && n >= 0 && n < count && n < 5 ? (sale ? m.it.taxSale : m.it.taxPurc)[size_t(n)].acc : -1;
}

void UnitName(const Master& m, Args a, Out r) {
  const int32_t n = a.a[1].word;
  r.text = m.ok && n >= 0 && n <= m.it.secUnitCount && n < 4 ? m.it.unit[size_t(n)].name.substr(0, 15) : std::string();
}

// clang-format off
constexpr GetterHandler kGetters[] = {
    {B::GetItemCode, [](const Master& m, Args, Out r) { m.Text(r, m.rec.code, 51); }, Reads::kRow},
    {B::GetAccDesc, [](const Master& m, Args, Out r) { m.Text(r, m.rec.descr, 120); }, Reads::kRow},
    {B::GetItemTaxCount, [](const Master& m, Args a, Out r) { r.word = m.ok ? (a.a[1].word ? m.it.taxSaleCount : m.it.taxPurcCount) : 0; }, Reads::kItem},
    {B::GetItemTaxAccount, TaxAccount, Reads::kItem},
    {B::GetPartyAddr1, PartyText<&model::PartyInfo::Addr1, 50>, Reads::kParty},
    {B::GetPartyAddr2, PartyText<&model::PartyInfo::Addr2, 50>, Reads::kParty},
    {B::GetPartyAddr3, PartyText<&model::PartyInfo::Addr3, 50>, Reads::kParty},
    {B::GetPartyAddr4, PartyText<&model::PartyInfo::Addr4, 50>, Reads::kParty},
    {B::GetPartyCST, PartyText<&model::PartyInfo::cst, 51>, Reads::kParty},
    {B::GetPartySST, PartyText<&model::PartyInfo::sst, 51>, Reads::kParty},
    {B::GetPartyPAN, PartyText<&model::PartyInfo::pan, 51>, Reads::kParty},
    {B::GetPartyEMail, PartyText<&model::PartyInfo::email, 51>, Reads::kParty},
    {B::GetPartyCreditLimit, [](const Master& m, Args, Out r) { r.word = m.p.crLimit; }, Reads::kParty},
    {B::GetPartyOfficePhone, PartyText<&model::PartyInfo::phoneO, 21>, Reads::kParty},
    {B::GetPartyMobilePhone, PartyText<&model::PartyInfo::phoneM, 21>, Reads::kParty},
    {B::GetPartyResiPhone, PartyText<&model::PartyInfo::phoneR, 21>, Reads::kParty},
    {B::GetPartyFax, PartyText<&model::PartyInfo::phoneF, 21>, Reads::kParty},
    {B::GetPartyPriceList, PriceListName, Reads::kParty},
    {B::GetPartyBillbyBill, [](const Master& m, Args, Out r) { r.word = m.p.billByBill ? 1 : 0; }, Reads::kParty},
    {B::GetAccParent, [](const Master& m, Args, Out r) { r.word = m.ok ? m.rec.parent : -1; }, Reads::kRow},
    {B::GetAccName, [](const Master& m, Args, Out r) { m.Text(r, m.ok ? Acc().GetAccName(m.i) : std::string(), 51); }, Reads::kLive},
    {B::ItemGetUnit, UnitName, Reads::kItem},
    {B::ItemGetUnitCount, [](const Master& m, Args, Out r) { r.word = m.ok ? 1 + m.it.secUnitCount : 0; }, Reads::kItem},
    {B::ItemGetMaxQty, [](const Master& m, Args, Out r) { r.amount = m.it.maxQty; }, Reads::kItem},
    {B::ItemGetMinQty, [](const Master& m, Args, Out r) { r.amount = m.it.minQty; }, Reads::kItem},
    {B::AccGetPrListId, [](const Master& m, Args, Out r) { r.word = m.p.prList; }, Reads::kParty},
    {B::GetAccDeprRateYear, [](const Master& m, Args, Out r) { r.amount = m.ok ? m.rec.Depr().year : 0; }, Reads::kRow},
    {B::GetAccDeprRateHalfYear, [](const Master& m, Args, Out r) { r.amount = m.ok ? m.rec.Depr().halfyear : 0; }, Reads::kRow},
    {B::IsAccUnder, [](const Master& m, Args a, Out r) { r.word = m.ok && GrpOk(a.a[1].word) && Acc().IsUnder(m.i, a.a[1].word) ? 1 : 0; }, Reads::kLive},
};
// clang-format on

// Setters: a party field, the text cut to the field's characters.
template <std::string model::PartyInfo::*field, size_t chars>
void SetPartyText(CScript& s, Args a, Out) {
  const std::string t = ArgText(a.a[1]);
  ChangeAcc(s, a.a[0].word, core::kRightAccEdit, [&](model::AccRec& rec) {
    model::PartyInfo p = rec.Party();
    p.*field = t.substr(0, chars);
    rec.SetParty(p);
    return true;
  });
}

void AddTaxAccount(CScript& s, Args a, Out r) {
  r.word = -1;
  const int32_t tax = a.a[2].word;
  ChangeAcc(s, a.a[0].word, core::kRightItemEdit, [&](model::AccRec& rec) {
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
}

void SetBillByBill(CScript& s, Args a, Out) {
  const int32_t i = a.a[0].word;
  ChangeAcc(s, i, core::kRightAccEdit, [&](model::AccRec& rec) {
    if (!Acc().IsUnder(i, kGrpDebtors) && !Acc().IsUnder(i, kGrpCreditors)) return false;
    model::PartyInfo p = rec.Party();
    p.billByBill = uint8_t(a.a[1].word & 0xff);
    rec.SetParty(p);
    return true;
  });
}

void SetCreditLimit(CScript& s, Args a, Out) {
  ChangeAcc(s, a.a[0].word, core::kRightAccEdit, [&](model::AccRec& rec) {
    model::PartyInfo p = rec.Party();
    p.crLimit = a.a[1].word;
    rec.SetParty(p);
    return true;
  });
}

template <int sales>
void SetPrice(CScript& s, Args a, Out) {
  if (!Acc().IsLive(a.a[1].word) || !MayWrite(s, core::kRightPriceList)) return;
  const std::string name = ArgText(a.a[0]);
  const int list = name.empty() ? 0 : model::PrList().Find(name);
  core::WriteSection section(core::SectionId::kScript);
  if (section)
    model::PrList().SetPrice(
        {.list = list < 0 ? 0 : list, .item = a.a[1].word, .unit = a.a[2].word, .side = model::SideOf(sales)},
        a.a[3].amount);
}

// Creators: a group (an item group with item), an account, an item or a
// service head under the named parent group; -1 when refused.
enum class Made { kAccount, kGroup, kItem, kItemGroup, kService };

template <Made made>
void Create(CScript& s, Args a, Out r) {
  r.word = -1;
  const bool item = made == Made::kItem || made == Made::kItemGroup;
  // The parent is found by the rule a group's name is kept by (FindByName):
  // blanks at its end aside, those at its start part of the name.
  std::string parent = ArgText(a.a[1]);
  if (model::IsBlankName(parent) && item) parent = Grp().GetName(kGrpItemGroups);
  if (model::IsBlankName(parent)) return;
  const int kind = item ? kKindItem : made == Made::kService ? kKindService : kKindAccount;
  const int group = Grp().FindByName(parent, kind);
  const uint32_t right = item ? core::kRightItemCreate : core::kRightAccCreate;
  if (group < 0 || !MayWrite(s, right)) return;
  core::WriteSection section(core::SectionId::kScript);
  if (!section) return;
  model::MasterRefusal refused;
  const std::string name = ArgText(a.a[0]).substr(0, kMaxName);
  if (made == Made::kGroup || made == Made::kItemGroup) {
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
    if (made == Made::kAccount) rec.opBal = a.a[2].amount;
    if (made == Made::kItem) {
      rec.code = ArgText(a.a[2]).substr(0, 50);
      rec.descr = ArgText(a.a[3]).substr(0, 119);
      model::ItemInfo it = rec.Item();
      it.unit[0].name = ArgText(a.a[4]).substr(0, 15);
      rec.SetItem(it);
      rec.opBal = a.a[5].amount;
    }
    r.word = Acc().AddAcc(rec, &refused);
    model::Repick(s.found, r.word);
  }
  section.End();
  s.TellRefusal(refused);
  if (r.word < 0) r.word = -1;
}

// Lists: finding, hiding and showing masters.
void ShowUnderGroup(CScript& s, Args a, Out) {
  const int32_t g = a.a[0].word;
  if (!GrpOk(g)) return;
  if (Grp().IsUnder(g, kGrpItemGroups)) Acc().FilterUnderGroup(model::UnderGroup::kOnly, g);
  else Acc().FilterUnderGroupVou(g, s.eventArg1, s.eventArg2, s.eventArg3);
}

void ShowGroupsUnderGroup(CScript& s, Args a, Out) {
  const int32_t g = a.a[0].word;
  if (!GrpOk(g)) return;
  if (Grp().IsUnder(g, kGrpItemGroups)) Grp().FilterUnderGroup(model::UnderGroup::kOnly, g);
  else Grp().FilterUnderGroupVou(g, s.eventArg1, s.eventArg2, s.eventArg3);
}

void HideAllAccounts(CScript&, Args, Out) {
  for (core::ListboxServer* l : {&Acc().NameIndex(), &Acc().CodeIndex()}) {
    l->HideAll();
    l->ApplyFilter();
  }
}

template <int kind>
void FindGroup(CScript&, Args a, Out r) {
  r.word = Grp().FindByName(ArgText(a.a[0]), kind);
}
template <int kind>
void FindAccount(CScript& s, Args a, Out r) {
  r.word = Acc().FindByName(ArgText(a.a[0]), kind);
  model::Repick(s.found, r.word);
}
void IsNone(CScript&, Args a, Out r) { r.word = a.a[0].word == -1 ? 1 : 0; }

template <int sales>
void GetPrice(CScript&, Args a, Out r) {
  r.amount = Acc().IsLive(a.a[1].word)
                 ? model::PrList().GetPrice(
                       {.list = a.a[0].word, .item = a.a[1].word, .unit = a.a[2].word, .side = model::SideOf(sales)})
                 : 0;
}

// clang-format off
constexpr BuiltinHandler kMastersHandlers[] = {
    {B::AddItemTaxAccount, AddTaxAccount},
    {B::SetPartyBillbyBill, SetBillByBill},
    {B::SetPartyAddr1, SetPartyText<&model::PartyInfo::Addr1, 49>},
    {B::SetPartyAddr2, SetPartyText<&model::PartyInfo::Addr2, 49>},
    {B::SetPartyAddr3, SetPartyText<&model::PartyInfo::Addr3, 49>},
    {B::SetPartyAddr4, SetPartyText<&model::PartyInfo::Addr4, 49>},
    {B::SetPartyCST, SetPartyText<&model::PartyInfo::cst, 50>},
    {B::SetPartySST, SetPartyText<&model::PartyInfo::sst, 50>},
    {B::SetPartyPAN, SetPartyText<&model::PartyInfo::pan, 50>},
    {B::SetPartyEMail, SetPartyText<&model::PartyInfo::email, 50>},
    {B::SetPartyCreditLimit, SetCreditLimit},
    {B::SetPartyOfficePhone, SetPartyText<&model::PartyInfo::phoneO, 20>},
    {B::SetPartyMobilePhone, SetPartyText<&model::PartyInfo::phoneM, 20>},
    {B::SetPartyResiPhone, SetPartyText<&model::PartyInfo::phoneR, 20>},
    {B::SetPartyFax, SetPartyText<&model::PartyInfo::phoneF, 20>},
    {B::ItemSetSalesPrice, SetPrice<1>},
    {B::ItemSetPurcPrice, SetPrice<0>},
    {B::CreateAccount, Create<Made::kAccount>},
    {B::CreateGroup, Create<Made::kGroup>},
    {B::CreateItem, Create<Made::kItem>},
    {B::CreateItemGroup, Create<Made::kItemGroup>},
    {B::CreateServiceHead, Create<Made::kService>},
    {B::FindSimilarGrpName, [](CScript&, Args a, Out r) {
       const char* mapped = model::MapGroupAlias(ArgText(a.a[0]));
       r.text = mapped ? std::string(mapped) : std::string();
     }},
    {B::GetItemGroupId, FindGroup<kKindItem>},
    {B::GetItemGroupId241, FindGroup<kKindItem>},
    {B::GetFaGroupId, FindGroup<kKindAccount>},
    {B::GetFaGroupId232, FindGroup<kKindAccount>},
    {B::GetCostGroupId, FindGroup<kKindCost>},
    {B::GetFaAccountId, FindAccount<kKindAccount>},
    {B::GetItemId, FindAccount<kKindItem>},
    {B::GetServiceHeadId, FindAccount<kKindService>},
    {B::isBadGroup, IsNone},
    {B::isBadAccount, IsNone},
    {B::GetBadAccount, [](CScript&, Args, Out r) { r.word = -1; }},
    {B::GetGrpParent, [](CScript&, Args a, Out r) { r.word = GrpOk(a.a[0].word) ? Grp().GetParent(a.a[0].word) : -1; }},
    {B::GetGrpName, [](CScript&, Args a, Out r) { r.text = GrpOk(a.a[0].word) ? Grp().GetName(a.a[0].word).substr(0, 50) : std::string(); }},
    {B::DisableAllAcc, HideAllAccounts},
    {B::DisableAllGrp, [](CScript&, Args, Out) {
       Grp().NameList().HideAll();
       Grp().NameList().ApplyFilter();
     }},
    {B::EnableAcc, ShowUnderGroup},
    {B::EnableGrp, ShowGroupsUnderGroup},
    {B::DisableAcc, [](CScript&, Args a, Out) { if (GrpOk(a.a[0].word)) Acc().HideUnderGroup(a.a[0].word); }},
    {B::DisableGrp, [](CScript&, Args a, Out) { if (GrpOk(a.a[0].word)) Grp().HideUnderGroup(a.a[0].word); }},
    {B::ItemGetSalesPrice, GetPrice<1>},
    {B::ItemGetPurcPrice, GetPrice<0>},
    {B::GetPriceListName, [](CScript&, Args a, Out r) {
       std::string name;
       if (model::PrList().InUse(a.a[0].word) && model::PrList().GetName(a.a[0].word, name)) r.text = name.substr(0, 50);
     }},
};
// clang-format on

const HandlerIndex<GetterHandler>& Getters() {
  static const HandlerIndex<GetterHandler> index{std::span<const GetterHandler>(kGetters)};
  return index;
}
const HandlerIndex<BuiltinHandler>& Others() {
  static const HandlerIndex<BuiltinHandler> index{std::span<const BuiltinHandler>(kMastersHandlers)};
  return index;
}

}  // namespace

bool MastersBuiltins::Run(CScript& s, int row, CallArgs& a, CallResult& r) {
  if (const GetterHandler* h = Getters().Find(row)) {
    h->run(Master(a.a[0].word, h->reads), a, r);
    return true;
  }
  const BuiltinHandler* h = Others().Find(row);
  if (!h) return false;
  r.word = 0;
  h->run(s, a, r);
  return true;
}

std::vector<int> MastersBuiltins::Rows() const {
  std::vector<int> rows = Getters().Rows();
  rows.insert(rows.end(), Others().Rows().begin(), Others().Rows().end());
  return rows;
}

MastersBuiltins& MastersProvider() {
  static MastersBuiltins provider;
  return provider;
}

}  // namespace script
