// The user information form of the update check.
#include "companion/userinfodlg.h"
#include "companion/layouts.h"

#include "companion/mgrpaint.h"
#include "companion/update_check.h"
#include "ids/dialogs/companion.h"
#include "platform/ui/sys.h"

namespace companion {

namespace user_info = dlgid::tamsel::user_info;

namespace {

// Ties an edit control to the UserInfo member it edits and that member's length limit. The member
// pointer lets OnInitDialog and OnOK run one loop over kFields, so a further text field needs only
// a further row there.
struct Field {
  int id;
  std::string UserInfo::*value;
  size_t limit;
};
const Field kFields[] = {
    {1020, &UserInfo::name, UserInfo::kName},       {1021, &UserInfo::address, UserInfo::kAddress},
    {1024, &UserInfo::city, UserInfo::kCity},       {1028, &UserInfo::state, UserInfo::kState},
    {1025, &UserInfo::country, UserInfo::kCountry}, {1029, &UserInfo::zip, UserInfo::kZip},
    {1026, &UserInfo::email, UserInfo::kEmail},
};

}  // namespace

CUserInfoDlg::CUserInfoDlg(MgrSettings& settings, std::string folder, ui::WindowHandle parent)
    : ui::Dialog(kLayoutSet, user_info::kDialog, parent), settings_(settings), folder_(std::move(folder)) {}

bool CUserInfoDlg::OnInitDialog() {
  for (const Field& f : kFields) {
    SetLimit(f.id, int(f.limit));
    SetText(f.id, settings_.user.*f.value);
  }
  return true;
}

void CUserInfoDlg::OnOK() {
  // Works on a copy, so settings_.user changes in one assignment after the controls have been
  // read.
  UserInfo u = settings_.user;
  for (const Field& f : kFields) {
    // Cut again here, so the stored length keeps to the limit whatever the control returns.
    u.*f.value = GetText(f.id).substr(0, f.limit);  // sent encoded, so any text goes
  }
  // settings_ is the caller's object: the new values are visible there once the dialog ends,
  // besides being saved under folder_.
  settings_.user = u;
  settings_.Save(SettingsPath(folder_));
  EndDialog(ui::kIdOk);
}

void CUserInfoDlg::OnPaint(ui::DC& dc) { MgrPaintBkgnd(*this, dc); }

}  // namespace companion
