// Edit Company: fills a new company's header or edits the open one's.
#include "shell/edcompdlg.h"

#include <cstdio>
#include <cstdlib>

#include "core/company/company.h"
#include "core/company/hdrrules.h"
#include "core/values/date.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/company/password.h"
#include "core/values/textutil.h"
#include "ids/dialogs/shell.h"
#include "platform/ui/keys.h"
#include "shell/datapathdlg.h"

namespace shell {

namespace ctl = dlgid::ed_comp;

namespace {
constexpr int kMsgNoName = 61732, kMsgNoUserName = 61733;
int ToInt(const std::string& s) { return int(std::strtol(s.c_str(), nullptr, 10)); }
int ClampDecimals(int d) { return d < 0 ? 0 : d > core::kMaxDigits ? core::kMaxDigits : d; }
}  // namespace

CEdCompDlg::CEdCompDlg(core::CompHdr& hdr, bool create, ui::WindowHandle parent)
    : dialogs::CBaseDlg(ctl::kDialog, parent, "DLG_ED_COMP.HTM"), m_copy(hdr), m_record(&hdr), m_create(create) {
  m_dataPath = core::Global().DataPath();
  On(ctl::HigherDenom, ui::kEnChange, [this] { ShowSample(); });
  On(ctl::LowerDenom, ui::kEnChange, [this] { ShowSample(); });
  On(ctl::Decimals, ui::kEnKillFocus, [this] { OnDecimalsLeft(); });
  OnClick(ctl::Change, [this] {
    CDataPathDlg dlg;
    if (dlg.DoModal() != ui::kIdOk) return;
    m_dataPath = dlg.m_path;
    SetText(ctl::DataPath, m_dataPath);
  });
  // Enter on the hidden default button: OK with Ctrl or on OK, else the next field.
  OnClick(dialogs::kNextFieldId, [this] {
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
  dialogs::CBaseDlg::OnInitDialog();
  if (m_create) SetWindowText("Create New Company");
  SetText(ctl::DataPath, m_dataPath);
  if (m_create) m_copy.users[0].name = "Admin";
  else SetCheck(ctl::Consolidated, m_copy.isConsol ? 1 : 0);
  Enable(ctl::Consolidated, m_create);
  for (int m = 0; m < 12; ++m) AddString(ctl::FirstMonth, core::MonthName(m, 0));
  SetCurSel(ctl::FirstMonth, int(core::FloorMod(m_copy.firstMonth, 12)));
  const auto& modules = core::Global().modules;
  m_types.Alloc(int(modules.size()) + 1);
  m_types.Add("Default Type", 0);
  for (const core::ModuleRow& row : modules) m_types.Add(row.title, row.key);
  m_types.Sort();
  m_types.ShowAll();
  m_typeCombo.Attach(*this, ctl::CompanyType);
  m_typeCombo.Init(&m_types, m_copy.compType);
  m_typeCombo.Fill();
  RegisterCombo(&m_typeCombo, ctl::CompanyType);
  SetText(ctl::Name, m_copy.name);
  SetText(ctl::Address1, m_copy.addr1);
  SetText(ctl::Address2, m_copy.addr2);
  SetText(ctl::Address3, m_copy.addr3);
  SetText(ctl::Address4, m_copy.addr4);
  SetText(ctl::HigherDenom, m_copy.currHigh);
  SetText(ctl::LowerDenom, m_copy.currLow);
  SetText(ctl::Year, std::to_string(m_copy.bookStart));
  SetText(ctl::UserName, m_copy.users[0].name);
  SetText(ctl::Password, "");
  SetText(ctl::ConfirmPassword, "");
  SetText(ctl::Decimals, std::to_string(m_copy.digits));
  if (!m_create) {
    for (int id :
         {ctl::Decimals, ctl::UserName, ctl::Password, ctl::ConfirmPassword, ctl::Year, ctl::CompanyType, ctl::Change})
      Enable(id, false);
    Enable(ctl::FirstMonth, core::Company().HasRight(core::kRightChangeDate, 0, {.change = false}) != 0);
  }
  ShowSample();
  return true;
}

void CEdCompDlg::ShowSample() {
  SetText(ctl::CurrencySample,
          CurrencySample(GetText(ctl::HigherDenom), ToInt(GetText(ctl::Decimals)), GetText(ctl::LowerDenom)));
}

void CEdCompDlg::OnDecimalsLeft() {
  int d = ClampDecimals(ToInt(GetText(ctl::Decimals)));
  SetText(ctl::Decimals, std::to_string(d));
  ShowSample();
}

void CEdCompDlg::OnOK() {
  m_copy.name = GetText(ctl::Name).substr(0, 50);
  m_copy.addr1 = GetText(ctl::Address1).substr(0, 50);
  m_copy.addr2 = GetText(ctl::Address2).substr(0, 50);
  m_copy.addr3 = GetText(ctl::Address3).substr(0, 50);
  m_copy.addr4 = GetText(ctl::Address4).substr(0, 50);
  m_copy.currHigh = GetText(ctl::HigherDenom).substr(0, 15);
  m_copy.currLow = GetText(ctl::LowerDenom).substr(0, 15);
  if (m_create) {
    m_copy.bookStart = ToInt(GetText(ctl::Year));
    m_copy.digits = ToInt(GetText(ctl::Decimals));
    int type = m_typeCombo.GetSelId();
    m_copy.compType = type < 0 ? 0 : type;
  }
  std::string user = GetText(ctl::UserName).substr(0, 20);
  std::string password = GetText(ctl::Password).substr(0, 15), confirm = GetText(ctl::ConfirmPassword).substr(0, 15);
  // A missing name or user name is told and its field taken back to.
  auto missing = [this](int msg, int id) {
    core::MsgBoxIdWarn(msg);
    SetFocus(id);
  };
  if (core::Trim(m_copy.name).empty()) return missing(kMsgNoName, ctl::Name);
  if (user.empty()) return missing(kMsgNoUserName, ctl::UserName);
  // Passwords do not depend on case (they are upper-cased before hashing).
  if (!core::EqualNoCase(password, confirm)) {
    core::MsgBoxIdWarn(57654);
    return;
  }
  m_copy.name = core::Trim(m_copy.name);
  if (m_create) m_copy.isConsol = GetCheck(ctl::Consolidated) ? 1 : 0;
  int month = GetCurSel(ctl::FirstMonth);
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
