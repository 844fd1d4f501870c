// The custom fields and custom voucher types in the company's lifecycle:
// "cusdata", "cushist" and "cusdef" at the custom fields' place; "cuscnt"
// and "cusvou" at the custom voucher types' place, whose rebuild step zeroes
// the use counts before the vouchers are posted again.
#include "model/custom/custom_join.h"

#include "core/company/company.h"
#include "model/accounts/acc.h"
#include "model/custom/cusdata.h"
#include "model/custom/cusrec.h"
#include "model/custom/cusvou.h"
#include "model/custom/cusvou_rules.h"
#include "model/vouchers/numbering/vnum.h"
#include "model/vouchers/store/voulist.h"

namespace model {

void JoinCustomTables(core::CCompany& company, core::Joins& joins) {
  using core::CCompany;
  company.Join(CCompany::kCustomFields, {
      [] { return CusData().Create(); },
      [] { return CusData().Open(); },
      [] { CusData().Close(); },
      nullptr}, joins);
  // The heap of values, which the open never remakes (the open names it
  // itself when it fails, so it is not among the named files).
  company.JoinCheck(CCompany::kCustomFields,
                    [](const std::string& folder) { return core::CheckPlainFile(folder, "cusdata"); });
  company.NameRecordFiles(CCompany::kCustomFields, {{"cusdef", int32_t(CusPlace::kSize), nullptr, true},
                                                    {"cushist", int32_t(CusHist::kSize), CheckCusHist, true}});
  company.NameRecordFiles(CCompany::kCusVouTypes, {{"cusvou", int32_t(CusVouRec::kSize)}});
  company.JoinCheck(CCompany::kCusVouTypes, [](const std::string& folder) { return CheckCusVouFolder(folder); });
  company.Join(CCompany::kCusVouTypes, {
      [] { return CusVou().Create(); },
      [] { return CusVou().Open(); },
      [] { CusVou().Close(); },
      [] { return CusVou().ResetUseCounts(); }}, joins);
  joins.Fill(VouList().hooks.cusVouUse, [](int32_t id, int up) {
    if (up)
      CusVou().AddUse(id);
    else
      CusVou().RemoveUse(id);
  });
  // A series that is not the type's own numbers as its standard series.
  joins.Fill(VNum().users.cusVouSeries, [](int32_t id) {
    const CusVouRec* r = CusVou().GetDef(id);
    return r ? int(SeriesNumbering(*r, OpenCompanySeries())) : -1;
  });
  joins.Fill(VouList().hooks.cusVouType, [](int32_t id) {
    const CusVouRec* r = CusVou().GetDef(id);
    return r ? r->vouType : -1;
  });
  joins.Fill(VNum().users.cusVouUsing, [](int slot, std::string& name) {
    const int s = CusVou().FindBySeries(slot);
    if (s < 0) return false;
    name = CusVou().GetName(s);
    return true;
  });
  joins.Hold(AccList().AddUseCheck([](int row, std::string& name) {
    const int s = CusVou().FindAccUse(row);
    if (s < 0) return 0;
    name = CusVou().GetName(s);
    return 61208;
  }));
  joins.Fill(AccList().customFieldsOf, [](int row) { return CusData().FieldsOfAccount(row); });
}

}  // namespace model
