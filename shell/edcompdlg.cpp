// Edit Company: fills a new company's header or edits the open one's.
#include "shell/edcompdlg.h"

#include <cstdio>
#include <cstdlib>

#include "core/company.h"
#include "core/date.h"
#include "core/global.h"
#include "core/msgbox.h"
#include "core/password.h"
#include "core/textutil.h"
#include "platform/ui/keys.h"
#include "shell/datapathdlg.h"

namespace shell {

namespace {
int ToInt(const std::string& s) { return int(std::strtol(s.c_str(), nullptr, 10)); }
int ClampDecimals(int d) { return d < 0 ? 0 : d > 4 ? 4 : d; }
}  // namespace

CEdCompDlg::CEdCompDlg(core::CompHdr& hdr, bool create, ui::WindowHandle parent)
    : CBaseDlg(130, parent, "DLG_ED_COMP.HTM", 1, 0, 1), m_copy(hdr), m_record(&hdr), m_create(create) {
  m_dataPath = core::Global().DataPath();
  On(1355, ui::kEnChange, [this] { ShowSample(); });
  On(1357, ui::kEnChange, [this] { ShowSample(); });
  On(1281, ui::kEnKillFocus, [this] { OnDecimalsLeft(); });
  OnClick(1873, [this] {
    CDataPathDlg dlg;
    if (dlg.DoModal() != ui::kIdOk) return;
    m_dataPath = dlg.m_path;
    SetText(1169, m_dataPath);
  });
  // Enter on the hidden default button: OK with Ctrl or on OK, else the next field.
  OnClick(kNextFieldId, [this] {
    if (ui::CurrentKeyMods().ctrl || FocusId() == ui::kIdOk) OnOK();
    else NextDlgCtrl();
  });
}

std::string CEdCompDlg::CurrencySample(const std::string& higher, int decimals, const std::string& lower) {
  int d = ClampDecimals(decimals);
  int units = 1;
  for (int i = 0; i < d; ++i) units *= 10;
  char buf[80];
  snprintf(buf, sizeof buf, "1 %s = %d %s", higher.c_str(), units, lower.c_str());
  return buf;
}

bool CEdCompDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  if (m_create) SetWindowText("Create New Company");
  SetText(1169, m_dataPath);
  if (m_create) m_copy.users[0].name = "Admin";
  else SetCheck(1225, m_copy.isConsol ? 1 : 0);
  Enable(1225, m_create);
  for (int m = 0; m < 12; ++m) AddString(1003, core::MonthName(m, 0));
  SetCurSel(1003, int(core::FloorMod(m_copy.firstMonth, 12)));
  const auto& modules = core::Global().modules;
  m_types.Alloc(int(modules.size()) + 1);
  m_types.Add("Default Type", 0);
  for (const core::ModuleRow& row : modules) m_types.Add(row.title, row.key);
  m_types.Sort();
  m_types.ShowAll();
  m_typeCombo.Attach(*this, 1767);
  m_typeCombo.Init(&m_types, m_copy.compType);
  m_typeCombo.Fill();
  RegisterCombo(&m_typeCombo, 1767);
  SetText(1000, m_copy.name);
  SetText(1006, m_copy.addr1);
  SetText(1007, m_copy.addr2);
  SetText(1008, m_copy.addr3);
  SetText(1009, m_copy.addr4);
  SetText(1355, m_copy.currHigh);
  SetText(1357, m_copy.currLow);
  SetText(1001, std::to_string(m_copy.bookStart));
  SetText(1002, m_copy.users[0].name);
  SetText(1050, "");
  SetText(1051, "");
  SetText(1281, std::to_string(m_copy.digits));
  if (!m_create) {
    for (int id : {1281, 1002, 1050, 1051, 1001, 1767, 1873}) Enable(id, false);
    Enable(1003, core::Company().HasRight(core::kRightChangeDate, 0, 0, 0) != 0);
  }
  ShowSample();
  return true;
}

void CEdCompDlg::ShowSample() { SetText(1358, CurrencySample(GetText(1355), ToInt(GetText(1281)), GetText(1357))); }

void CEdCompDlg::OnDecimalsLeft() {
  int d = ClampDecimals(ToInt(GetText(1281)));
  SetText(1281, std::to_string(d));
  ShowSample();
}

void CEdCompDlg::OnOK() {
  m_copy.name = GetText(1000).substr(0, 50);
  m_copy.addr1 = GetText(1006).substr(0, 50);
  m_copy.addr2 = GetText(1007).substr(0, 50);
  m_copy.addr3 = GetText(1008).substr(0, 50);
  m_copy.addr4 = GetText(1009).substr(0, 50);
  m_copy.currHigh = GetText(1355).substr(0, 15);
  m_copy.currLow = GetText(1357).substr(0, 15);
  if (m_create) {
    m_copy.bookStart = ToInt(GetText(1001));
    m_copy.digits = ToInt(GetText(1281));
    int type = m_typeCombo.GetSelId();
    m_copy.compType = type < 0 ? 0 : type;
  }
  std::string user = GetText(1002).substr(0, 20);
  std::string password = GetText(1050).substr(0, 15), confirm = GetText(1051).substr(0, 15);
  if (user.empty()) return;
  // Passwords do not depend on case (they are upper-cased before hashing).
  if (!core::EqualNoCase(password, confirm)) {
    core::MsgBoxIdWarn(57654);
    return;
  }
  m_copy.name = core::Trim(m_copy.name);
  if (m_copy.name.empty()) return;
  if (m_create) m_copy.isConsol = GetCheck(1225) ? 1 : 0;
  int month = GetCurSel(1003);
  if (month >= 0) m_copy.firstMonth = (m_record->firstMonth / 12) * 12 + month;
  if (m_create) {
    if (m_copy.digits < 0 || m_copy.digits > 4) {
      core::MsgBoxIdWarn(57674);
      return;
    }
    core::UserRec& admin = m_copy.users[0];
    admin.name = user;
    admin.inUse = 1;
    admin.maskA = core::kRightAdmin;
    admin.maskB = 0;
    admin.preset = core::kPresetAdmin;
    if (!core::SetUserPassword(admin, password)) return;
    if (m_copy.isConsol && !core::MsgBoxIdYesNo(57672)) return;
  }
  *m_record = m_copy;
  EndDialog(ui::kIdOk);
}

}  // namespace shell
