// The Party Information dialog.
#include "masters/edpartyaux.h"

#include <string>

#include "core/company/company.h"
#include "ids/dialogs/masters.h"
#include "masters/masterutil.h"
#include "model/stock/prlist.h"

namespace masters {

namespace ctl = dlgid::ed_party_aux;

namespace {
// The text fields with their limits (the stored widths less the terminator).
struct TextField {
  int id;
  std::string model::PartyInfo::*field;
  int chars;
};
const TextField kFields[] = {
    {ctl::Addr1, &model::PartyInfo::Addr1, 49},   {ctl::Addr2, &model::PartyInfo::Addr2, 49},
    {ctl::Addr3, &model::PartyInfo::Addr3, 49},   {ctl::Addr4, &model::PartyInfo::Addr4, 49},
    {ctl::PhoneO, &model::PartyInfo::phoneO, 20}, {ctl::PhoneM, &model::PartyInfo::phoneM, 20},
    {ctl::PhoneR, &model::PartyInfo::phoneR, 20}, {ctl::PhoneF, &model::PartyInfo::phoneF, 20},
    {ctl::Email, &model::PartyInfo::email, 50},   {ctl::Cst, &model::PartyInfo::cst, 50},
    {ctl::Sst, &model::PartyInfo::sst, 50},       {ctl::Pan, &model::PartyInfo::pan, 50},
};
}  // namespace

CEdPartyAux::CEdPartyAux(model::PartyInfo& party, bool isNew, ui::WindowHandle parent)
    : CBaseDlg(ctl::kDialog, parent, "DLG_ED_PARTYAUX.HTM"), m_work(party), m_party(party), m_new(isNew) {}

bool CEdPartyAux::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  for (const TextField& f : kFields) {
    SetLimit(f.id, f.chars);
    SetText(f.id, m_work.*f.field);
  }
  SetCheck(ctl::Bills, m_work.billByBill ? 1 : 0);
  std::vector<std::pair<std::string, int32_t>> lists;
  model::PrList().FillCombo(lists);
  for (const auto& [name, id] : lists) {
    int at = AddString(ctl::PrList, name);
    SetItemData(ctl::PrList, at, id);
    if (id == m_work.prList) SetCurSel(ctl::PrList, at);
  }
  if (GetCurSel(ctl::PrList) < 0 && GetCount(ctl::PrList) > 0) SetCurSel(ctl::PrList, 0);
  bool inventory = core::Company().hdr.isInv != 0;
  Enable(ctl::PrList, inventory);
  Enable(ctl::PrLabel, inventory);
  SetLimit(ctl::CrLimit, 4);
  SetText(ctl::CrLimit, std::to_string(m_work.crLimit));
  OnClick(dialogs::kNextFieldId, [this] {
    if (NextFieldMeansOk(*this)) OnOK();
  });
  SetFocus(ctl::Addr1);
  return false;
}

void CEdPartyAux::OnOK() {
  for (const TextField& f : kFields) m_work.*f.field = GetText(f.id).substr(0, size_t(f.chars));
  m_work.billByBill = GetCheck(ctl::Bills) ? 1 : 0;
  int sel = GetCurSel(ctl::PrList);
  if (sel >= 0) m_work.prList = int32_t(GetItemData(ctl::PrList, sel));
  std::string days = GetText(ctl::CrLimit);
  int32_t value = 0;
  for (char c : days.substr(0, 4))
    if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
  m_work.crLimit = value;
  if (!ScriptValidate()) return;
  m_party = m_work;
  EndDialog(ui::kIdOk);
}

}  // namespace masters
