// The Party Information dialog.
#include "masters/edpartyaux.h"

#include <string>

#include "core/company/company.h"
#include "ids/dialogs/masters.h"
#include "masters/masterutil.h"
#include "model/stock/prlist.h"

namespace masters {

namespace ed_party_aux = dlgid::ed_party_aux;

namespace {
// The text fields with their limits (the stored widths less the terminator).
struct TextField {
  int id;
  // A pointer to member lets one loop load and another store all the text fields.
  std::string model::PartyInfo::*field;
  // Serves both as the typing limit of the control and as the cut applied in OnOK.
  int chars;
};
// OnInitDialog and OnOK both walk this table, so a row added here is loaded, limited and stored
// without further code.
const TextField kFields[] = {
    {ed_party_aux::Addr1, &model::PartyInfo::Addr1, 49},   {ed_party_aux::Addr2, &model::PartyInfo::Addr2, 49},
    {ed_party_aux::Addr3, &model::PartyInfo::Addr3, 49},   {ed_party_aux::Addr4, &model::PartyInfo::Addr4, 49},
    {ed_party_aux::PhoneO, &model::PartyInfo::phoneO, 20}, {ed_party_aux::PhoneM, &model::PartyInfo::phoneM, 20},
    {ed_party_aux::PhoneR, &model::PartyInfo::phoneR, 20}, {ed_party_aux::PhoneF, &model::PartyInfo::phoneF, 20},
    {ed_party_aux::Email, &model::PartyInfo::email, 50},   {ed_party_aux::Cst, &model::PartyInfo::cst, 50},
    {ed_party_aux::Sst, &model::PartyInfo::sst, 50},       {ed_party_aux::Pan, &model::PartyInfo::pan, 50},
};
}  // namespace

// Edits go to the copy m_work; `party` must outlive the dialog because OnOK writes back through
// the reference.
CEdPartyAux::CEdPartyAux(model::PartyInfo& party, bool isNew, ui::WindowHandle parent)
    : CBaseDlg(ed_party_aux::kDialog, parent, "DLG_ED_PARTYAUX.HTM"), m_work(party), m_party(party), m_new(isNew) {}

bool CEdPartyAux::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  for (const TextField& f : kFields) {
    SetLimit(f.id, f.chars);
    SetText(f.id, m_work.*f.field);
  }
  SetCheck(ed_party_aux::Bills, m_work.billByBill ? 1 : 0);
  std::vector<std::pair<std::string, int32_t>> lists;
  model::PrList().FillCombo(lists);
  for (const auto& [name, id] : lists) {
    int at = AddString(ed_party_aux::PrList, name);
    // The list's id travels as item data, since a position in the combo says nothing about the id.
    // OnOK reads it back the same way.
    SetItemData(ed_party_aux::PrList, at, id);
    if (id == m_work.prList) SetCurSel(ed_party_aux::PrList, at);
  }
  // When the party's stored list is not among those offered, the first one is selected, and OK
  // then stores it. An empty combo has no selection, and OnOK keeps the old id.
  if (GetCurSel(ed_party_aux::PrList) < 0 && GetCount(ed_party_aux::PrList) > 0) SetCurSel(ed_party_aux::PrList, 0);
  bool inventory = core::Company().hdr.isInv != 0;
  Enable(ed_party_aux::PrList, inventory);
  Enable(ed_party_aux::PrLabel, inventory);
  SetLimit(ed_party_aux::CrLimit, 4);
  SetText(ed_party_aux::CrLimit, std::to_string(m_work.crLimit));
  OnClick(dialogs::kNextFieldId, [this] {
    if (NextFieldMeansOk(*this)) OnOK();
  });
  SetFocus(ed_party_aux::Addr1);
  return false;
}

void CEdPartyAux::OnOK() {
  for (const TextField& f : kFields) m_work.*f.field = GetText(f.id).substr(0, size_t(f.chars));
  m_work.billByBill = GetCheck(ed_party_aux::Bills) ? 1 : 0;
  int sel = GetCurSel(ed_party_aux::PrList);
  if (sel >= 0) m_work.prList = int32_t(GetItemData(ed_party_aux::PrList, sel));
  std::string days = GetText(ed_party_aux::CrLimit);
  int32_t value = 0;
  // Characters other than digits are skipped: "1a2" gives 12 and an empty field gives 0. Four
  // characters at most keep the value within 9999, so it cannot overflow.
  for (char c : days.substr(0, 4))
    if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
  m_work.crLimit = value;
  // Runs once m_work holds all the entries and before the caller's record is touched. A refusal
  // keeps the dialog open and leaves m_party unchanged.
  if (!ScriptValidate()) return;
  m_party = m_work;
  EndDialog(ui::kIdOk);
}

}  // namespace masters
