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

namespace ed_comp = dlgid::ed_comp;

namespace {
// Edits a company header on m_copy and writes it to the caller's record at the end of OnOK, so a
// failed check leaves that record as it was. OnInitDialog puts the copy into the fields, and in
// modify mode disables those that are settled when a company is created. OnOK reads the fields
// back, and in create mode also makes user 0 the administrator. The caller's header must outlive
// the dialog; the chosen data folder is handed over in m_dataPath, not in the header.
constexpr int kMsgNoName = 61732, kMsgNoUserName = 61733;
// Reading stops at the first character that is not part of a number: "2x" gives 2, and an empty
// field gives 0.
int ToInt(const std::string& s) { return int(std::strtol(s.c_str(), nullptr, 10)); }
int ClampDecimals(int d) { return d < 0 ? 0 : d > core::kMaxDigits ? core::kMaxDigits : d; }
}  // namespace

CEdCompDlg::CEdCompDlg(core::CompHdr& hdr, bool create, ui::WindowHandle parent)
    : dialogs::CBaseDlg(ed_comp::kDialog, parent, "DLG_ED_COMP.HTM"), m_copy(hdr), m_record(&hdr), m_create(create) {
  m_dataPath = core::Global().DataPath();
  On(ed_comp::HigherDenom, ui::kEnChange, [this] { ShowSample(); });
  On(ed_comp::LowerDenom, ui::kEnChange, [this] { ShowSample(); });
  On(ed_comp::Decimals, ui::kEnKillFocus, [this] { OnDecimalsLeft(); });
  OnClick(ed_comp::Change, [this] {
    CDataPathDlg dlg;
    if (dlg.DoModal() != ui::kIdOk) return;
    m_dataPath = dlg.m_path;
    SetText(ed_comp::DataPath, m_dataPath);
  });
  // Enter on the hidden default button: OK with Ctrl or on OK, else the next field.
  OnClick(dialogs::kNextFieldId, [this] {
    if (ui::CurrentKeyMods().ctrl || FocusId() == ui::kIdOk) OnOK();
    else NextDlgCtrl();
  });
}

// Clamps the decimals first, which bounds the loop whatever was typed: 2 gives "1 Rupee = 100
// Paise", while -1 counts as 0 and gives 1 unit. snprintf cuts the text after 79 characters.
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
  SetText(ed_comp::DataPath, m_dataPath);
  // Prefills the user name field; OnOK stores the name finally typed there in user 0.
  if (m_create) m_copy.users[0].name = "Admin";
  else SetCheck(ed_comp::Consolidated, m_copy.isConsol ? 1 : 0);
  Enable(ed_comp::Consolidated, m_create);
  for (int m = 0; m < 12; ++m) AddString(ed_comp::FirstMonth, core::MonthName(m, 0));
  // firstMonth may run past 11, and the combo shows its month within the year: 27 selects index 3.
  SetCurSel(ed_comp::FirstMonth, int(core::FloorMod(m_copy.firstMonth, 12)));
  const auto& modules = core::Global().modules;
  // One more than the modules, for the Default Type row with key 0.
  m_types.Alloc(int(modules.size()) + 1);
  m_types.Add("Default Type", 0);
  for (const core::ModuleRow& row : modules) m_types.Add(row.title, row.key);
  m_types.Sort();
  m_types.ShowAll();
  m_typeCombo.Attach(*this, ed_comp::CompanyType);
  m_typeCombo.Init(&m_types, m_copy.compType);
  m_typeCombo.Fill();
  RegisterCombo(&m_typeCombo, ed_comp::CompanyType);
  SetText(ed_comp::Name, m_copy.name);
  SetText(ed_comp::Address1, m_copy.addr1);
  SetText(ed_comp::Address2, m_copy.addr2);
  SetText(ed_comp::Address3, m_copy.addr3);
  SetText(ed_comp::Address4, m_copy.addr4);
  SetText(ed_comp::HigherDenom, m_copy.currHigh);
  SetText(ed_comp::LowerDenom, m_copy.currLow);
  SetText(ed_comp::Year, std::to_string(m_copy.bookStart));
  SetText(ed_comp::UserName, m_copy.users[0].name);
  SetText(ed_comp::Password, "");
  SetText(ed_comp::ConfirmPassword, "");
  SetText(ed_comp::Decimals, std::to_string(m_copy.digits));
  // OnOK still reads the disabled user name and password fields: the name was filled from user 0,
  // and two blank passwords match, so the password check lets modify mode through.
  if (!m_create) {
    for (int id :
         {ed_comp::Decimals, ed_comp::UserName, ed_comp::Password, ed_comp::ConfirmPassword, ed_comp::Year, ed_comp::CompanyType, ed_comp::Change})
      Enable(id, false);
    Enable(ed_comp::FirstMonth, core::Company().HasRight(core::kRightChangeDate, 0, {.change = false}) != 0);
  }
  ShowSample();
  return true;
}

void CEdCompDlg::ShowSample() {
  SetText(ed_comp::CurrencySample,
          CurrencySample(GetText(ed_comp::HigherDenom), ToInt(GetText(ed_comp::Decimals)), GetText(ed_comp::LowerDenom)));
}

// Clamps when the focus leaves and not on each key, so the field is not rewritten during typing.
void CEdCompDlg::OnDecimalsLeft() {
  int d = ClampDecimals(ToInt(GetText(ed_comp::Decimals)));
  SetText(ed_comp::Decimals, std::to_string(d));
  ShowSample();
}

void CEdCompDlg::OnOK() {
  m_copy.name = GetText(ed_comp::Name).substr(0, 50);
  m_copy.addr1 = GetText(ed_comp::Address1).substr(0, 50);
  m_copy.addr2 = GetText(ed_comp::Address2).substr(0, 50);
  m_copy.addr3 = GetText(ed_comp::Address3).substr(0, 50);
  m_copy.addr4 = GetText(ed_comp::Address4).substr(0, 50);
  m_copy.currHigh = GetText(ed_comp::HigherDenom).substr(0, 15);
  m_copy.currLow = GetText(ed_comp::LowerDenom).substr(0, 15);
  if (m_create) {
    m_copy.bookStart = ToInt(GetText(ed_comp::Year));
    m_copy.digits = ToInt(GetText(ed_comp::Decimals));
    int type = m_typeCombo.GetSelId();
    m_copy.compType = type < 0 ? 0 : type;
  }
  std::string user = GetText(ed_comp::UserName).substr(0, 20);
  std::string password = GetText(ed_comp::Password).substr(0, 15), confirm = GetText(ed_comp::ConfirmPassword).substr(0, 15);
  // A missing name or user name is told and its field taken back to.
  auto missing = [this](int msg, int id) {
    core::MsgBoxIdWarn(msg);
    SetFocus(id);
  };
  if (core::Trim(m_copy.name).empty()) return missing(kMsgNoName, ed_comp::Name);
  if (user.empty()) return missing(kMsgNoUserName, ed_comp::UserName);
  // Passwords do not depend on case (they are upper-cased before hashing).
  if (!core::EqualNoCase(password, confirm)) {
    core::MsgBoxIdWarn(57654);
    return;
  }
  m_copy.name = core::Trim(m_copy.name);
  if (m_create) m_copy.isConsol = GetCheck(ed_comp::Consolidated) ? 1 : 0;
  int month = GetCurSel(ed_comp::FirstMonth);
  // Keeps the whole years of the caller's value and replaces the month: 27 with index 0 chosen
  // becomes 24.
  if (month >= 0) m_copy.firstMonth = (m_record->firstMonth / 12) * 12 + month;
  if (m_create) {
    // The field is clamped when it loses the focus; this test covers a value that reaches OK
    // unclamped.
    if (m_copy.digits < 0 || m_copy.digits > 4) {
      core::MsgBoxIdWarn(57674);
      return;
    }
    // The caller's record is not yet written at this point, so a refused password or a No to the
    // question below leaves the dialog open with nothing handed over.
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
