// CCusLst and CLstVCus: which place's custom fields to define.
#include "masters/custom/cuslst.h"

#include <cstdio>

#include "core/company/company.h"
#include "core/store/sync.h"
#include "dialogs/pickdlg.h"
#include "ids/dialogs/masters.h"
#include "masters/custom/cusdatadlg.h"
#include "masters/custom/cushistdlg.h"
#include "masters/custom/edcusfld.h"
#include "model/custom/cusdata.h"
#include "model/groups/grp.h"
#include "model/vouchers/buffer/voutype.h"

namespace masters {

namespace cus_lst = dlgid::cus_lst;

namespace {
// Leads the user from the "Custom Fields" menu to the definitions of one place, and connects the
// field dialogs to the model. RunCustomFields opens CCusLst inside the exclusive bracket, and its
// buttons end in EditDefs calls with a place number and a caption. That number is a group's id,
// the fixed item group, or a base constant plus the voucher type. CLstVCus only reports which
// button was pressed; ForVouchers turns that into a place. InstallCustomFieldDialogs fills the
// callbacks held by the model's custom-field object.
constexpr int kItemGroup = 2;

// Results longer than 511 characters are cut. A format with a single %s may leave out `b`, as
// printf ignores surplus arguments.
std::string Fill(const char* format, const std::string& a, const std::string& b = "") {
  char buf[512];
  std::snprintf(buf, sizeof buf, format, a.c_str(), b.c_str());
  return buf;
}

// A place's caption of a voucher type: the line list's caption, null when the type has none.
const char* LineCaption(const model::VouType& t, int button) {
  switch (button) {
    case dlgid::lst_v_cus::DrLines:
      return t.capDr;
    case dlgid::lst_v_cus::CrLines:
      return t.capCr;
    case dlgid::lst_v_cus::InLines:
      return t.capIn;
    case dlgid::lst_v_cus::OutLines:
      return t.capOut;
    default: return nullptr;
  }
}
}  // namespace

CCusLst::CCusLst(ui::WindowHandle parent) : CBaseDlg(dlgid::cus_lst::kDialog, parent, "DLG_CUSLST.HTM") {}

bool CCusLst::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  m_hints[0].Attach(*this, ui::kIdOk, cus_lst::Panel, "");
  m_hints[1].Attach(*this, ui::kIdCancel, cus_lst::Panel, "");
  m_hints[2].Attach(*this, cus_lst::Groups, cus_lst::Panel,
                    "{lb}Custom fields for Accounts under a group{}\nFor accounts under a specific group.\n\nE.g, "
                    "all bank accounts, i.e. accounts under the group 'Bank Accounts' can have custom field "
                    "'Timing' where you can record the bank timings.");
  m_hints[3].Attach(*this, cus_lst::Vouchers, cus_lst::Panel,
                    "{lb}Custom fields for Vouchers{}\nFor every type of voucher.\n\nE.g. you can add a custom "
                    "field 'Approved By' for payment vouchers.");
  m_hints[4].Attach(*this, cus_lst::Items, cus_lst::Panel, "");
  // Fields for items are offered only when the company header has isInv set.
  Enable(cus_lst::Items, core::Company().hdr.isInv != 0);
  OnClick(cus_lst::Groups, [this] { ForGroups(); });
  OnClick(cus_lst::Items, [] { model::CusData().EditDefs(kItemGroup, "Custom fields for Items"); });
  OnClick(cus_lst::Vouchers, [this] { ForVouchers(); });
  // Shows the hint of the Groups button at the start; the index must follow that button's place in
  // m_hints.
  m_hints[2].ShowHint();
  return true;
}

// The chooser comes back after each edit, so several groups can be handled in a row; cancelling or
// an id below 0 ends the loop.
void CCusLst::ForGroups() {
  model::CGrpList& groups = model::GrpList();
  for (;;) {
    groups.FilterTopByKind(0);
    dialogs::CLstDlg pick(&groups.NameList(), "Select Group", {.mustChoose = true});
    if (pick.DoModal() != ui::kIdOk || pick.ResultId() < 0) break;
    int g = pick.ResultId();
    // The group id itself serves as the place number.
    model::CusData().EditDefs(g, Fill("Custom fields for Accounts under a group '%s'", groups.GetName(g)));
  }
}

// Two nested loops: the inner one returns to the places of the same voucher type after each edit,
// the outer one to the list of types.
void CCusLst::ForVouchers() {
  // The list comes as const, while the picker is given a pointer to a non-const server.
  core::ListboxServer& types = const_cast<core::ListboxServer&>(model::VouTypeList());
  for (;;) {
    dialogs::CLstDlg pick(&types, "Select Voucher Type", {.mustChoose = true});
    if (pick.DoModal() != ui::kIdOk || pick.ResultId() < 0) break;
    int t = pick.ResultId();
    const model::VouType& vt = model::kVouType[t];
    for (;;) {
      CLstVCus places(t);
      int r = places.DoModal();
      if (r == dlgid::lst_v_cus::ForVouchers) {
        model::CusData().EditDefs(model::kCusPlaceVou + t, Fill("Custom fields for Voucher Type '%s'", vt.name));
      } else if (r >= dlgid::lst_v_cus::DrLines && r <= dlgid::lst_v_cus::OutLines && LineCaption(vt, r)) {
        // Indexed by the distance from DrLines, so the table must keep the order of the button
        // ids: the id two above DrLines picks kCusPlaceIDr.
        static constexpr int kBase[] = {model::kCusPlaceADr, model::kCusPlaceACr, model::kCusPlaceIDr,
                                        model::kCusPlaceICr};
        model::CusData().EditDefs(kBase[r - dlgid::lst_v_cus::DrLines] + t,
                                  Fill("%s (%s vouchers)", LineCaption(vt, r), vt.name));
      } else {
        // Leaves only the inner loop, so cancelling the places goes back to the type chooser.
        break;
      }
    }
  }
}

// A number that is not a voucher type becomes 0, which keeps the kVouType lookup in range.
CLstVCus::CLstVCus(int vouType, ui::WindowHandle parent)
    : CBaseDlg(dlgid::lst_v_cus::kDialog, parent, "DLG_LST_VCUS.HTM"), m_type(model::IsVouType(vouType) ? vouType : 0) {
}

bool CLstVCus::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  const model::VouType& vt = model::kVouType[m_type];
  SetWindowText(Fill("Custom Fields for %s vouchers", vt.name));
  SetText(dlgid::lst_v_cus::ForVouchers, Fill("For %s vouchers", vt.name));
  // Counts through the ids, so the four line buttons must be numbered consecutively. A type
  // without a caption for a line hides its button.
  for (int id = dlgid::lst_v_cus::DrLines; id <= dlgid::lst_v_cus::OutLines; ++id) {
    const char* cap = LineCaption(vt, id);
    if (cap) SetText(id, cap);
    Show(id, cap != nullptr);
  }
  // The button's id becomes the dialog result, which ForVouchers compares against the same
  // constants.
  for (int id = dlgid::lst_v_cus::ForVouchers; id <= dlgid::lst_v_cus::OutLines; ++id)
    OnClick(id, [this, id] { EndDialog(id); });
  OnClick(dialogs::kNextFieldId, [] {});  // Enter does nothing here
  SetDefId(dialogs::kNextFieldId);
  return true;
}

void RunCustomFields() {
  // If exclusive use is not granted nothing opens, and EndExclusive is not called either.
  if (!core::Sync().BeginExclusive()) return;
  CCusLst dlg;
  dlg.DoModal();
  core::Sync().EndExclusive();
}

// Each callback returns true only when its dialog ended with OK.
void InstallCustomFieldDialogs(core::Joins& joins) {
  model::CCusData::Dialogs& d = model::CusData().dialogs;
  joins.Fill(d.editDefs, [](int, const std::string& caption, model::CusPlace& copy) {
    CEdCusFld dlg(copy, caption);
    return dlg.DoModal() == ui::kIdOk;
  });
  joins.Fill(d.editValues, [](int place, std::string& block, const model::CusValuesAsk& ask) {
    const model::CusPlace* defs = model::CusData().GetPlace(place);
    // A place without definitions counts as not edited, and `block` is left alone.
    if (!defs) return false;
    CCusDataDlg dlg(place, *defs, block, ask);
    return dlg.DoModal() == ui::kIdOk;
  });
  joins.Fill(d.pickHistory, [](int place, int field, std::string& value) {
    // The index is turned into a name because the dialog looks the field up by name again. On
    // cancel `value` keeps its old text.
    CSelCusFldHist dlg(place, model::CusData().GetFieldName(place, field));
    if (dlg.DoModal() != ui::kIdOk) return false;
    value = dlg.Chosen();
    return true;
  });
}

}  // namespace masters
