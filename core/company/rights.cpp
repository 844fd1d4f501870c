// Rights of the current user: general rights, voucher rights with the lock
// date and the limits for recent vouchers, cash counters, and login.
#include <cstdio>

#include "core/company/audit.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "core/values/date.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/company/password.h"
#include "core/store/sync.h"
#include "core/values/textutil.h"

namespace core {
namespace {


struct VouCheck {
  uint16_t right;
  uint16_t recent;
  int16_t TypeRights::*days;
  const char* action;  // of message 1355; null = no lock test
  bool writes;
};

constexpr VouCheck kAdd{kVouAdd, kVouAddRecent, &TypeRights::addDays, "add voucher", true};
constexpr VouCheck kEdit{kVouEdit, kVouEditRecent, &TypeRights::editDays, "edit voucher", true};
constexpr VouCheck kDelete{kVouDelete, kVouDeleteRecent, &TypeRights::deleteDays, "delete voucher", true};
constexpr VouCheck kView{kVouView, kVouViewRecent, &TypeRights::viewDays, nullptr, false};

// 1 allowed; 0 refused. `why` receives the reason code: 1 read-only,
// 2 locked, 3 too old, 4 no right.
int CheckVoucher(CCompany& c, const VouCheck& k, int type, int32_t date, int show, int* why) {
  *why = 0;
  if (k.writes && c.readOnly) {
    if (show) MsgBoxId(57726);
    *why = 1;
    return 0;
  }
  if (k.action && date != -1 && date < c.hdr.lockDate) {
    if (show) MsgBoxId(1355, DateText(c.hdr.lockDate - 1), k.action);
    *why = 2;
    return 0;
  }
  // A type outside the table is no voucher: nobody has rights for it.
  if (type < 0 || type >= kVouTypes) {
    if (show) MsgBoxId(57727);
    *why = 4;
    return 0;
  }
  const UserRec& u = c.CurUser();
  if (u.maskA & kRightAdmin) return 1;
  const TypeRights& t = u.types[size_t(type)];
  if (t.flags & k.right) {
    if ((u.maskA & kRightChangeDate) || !(t.flags & k.recent) || (k.right == kVouAdd && date == -1)) return 1;
    if (date != -1 && t.*k.days >= DaysBetween(date, c.hdr.curDate)) return 1;
    *why = 3;
  } else {
    *why = 4;
  }
  if (show) MsgBoxId(57727);
  return 0;
}

}  // namespace

int CCompany::HasRight(uint32_t a, uint32_t b, RightAsk ask) {
  const UserRec& u = CurUser();
  if (ask.change && readOnly) {
    if (ask.tell) MsgBoxId(57726);
    return 0;
  }
  if (ask.change && (u.maskA & kRightReadOnly)) {
    if (ask.tell) MsgBoxId(57727);
    return 0;
  }
  if (u.maskA & kRightAdmin) return 1;
  if ((u.maskA & a) == a && (u.maskB & b) == b) return 1;
  if (ask.tell) MsgBoxId(57727);
  return 0;
}

int CCompany::BooksWriteRefusal() const {
  // A check of a company copy has no user (OpenForCheck).
  if (!isOpen || checkOnly_) return 0;
  if (readOnly) return 57726;
  if (CurUser().maskA & kRightReadOnly) return 57727;
  return 0;
}

int CCompany::CanAddVou(int type, int32_t date, int show) {
  int why;
  return CheckVoucher(*this, kAdd, type, date, show, &why);
}

int CCompany::CanEditVou(int type, int32_t date, int show, std::string* reason) {
  int why;
  int ok = CheckVoucher(*this, kEdit, type, date, show, &why);
  if (reason) {
    switch (why) {
      case 1: *reason = "You have opened the company in read only mode"; break;
      case 2: *reason = std::string("Company data is locked up to ") + DateText(hdr.lockDate - 1); break;
      case 3: *reason = "This voucher is too old for you to edit"; break;
      case 4: *reason = "You do not have access to edit this type of vouchers"; break;
      default: reason->clear(); break;
    }
  }
  return ok;
}

int CCompany::CanDeleteVou(int type, int32_t date, int show) {
  int why;
  return CheckVoucher(*this, kDelete, type, date, show, &why);
}

int CCompany::CanViewVou(int type, int32_t date, int show) {
  int why;
  return CheckVoucher(*this, kView, type, date, show, &why);
}

int CCompany::CanBrowseRegister(int type, int show) {
  const UserRec& u = CurUser();
  if (u.maskA & kRightAdmin) return 1;
  if (type >= 0 && type < kVouTypes && (u.types[size_t(type)].flags & kVouBrowse)) return 1;
  if (show) MsgBoxId(57727);
  return 0;
}

int CCompany::CanUseCounter(int config, int show) {
  if (readOnly) {
    if (show) MsgBoxId(57726);
    return 0;
  }
  const UserRec& u = CurUser();
  if (u.maskA & kRightAdmin) return 1;
  if (u.ccAccess == 1) return 1;
  if (u.ccAccess == 2) return 0;
  return (config >= 0 && config < 32 && (u.ccMask >> config) & 1u) ? 1 : 0;
}

int CCompany::IsUserNameUsed(const std::string& name, int own) const {
  for (int i = 0; i < kMaxUsers; ++i)
    if (i != own && hdr.users[size_t(i)].inUse && core::EqualNoCase(hdr.users[size_t(i)].name, name)) return 1;
  return 0;
}

std::string CCompany::CurrentUserName() const { return CurUser().name; }


int CCompany::UseReturnForNext() const { return isOpen ? CurUser().returnForNext : 1; }

int CCompany::GetHideZeros() const { return CurUser().hideZeros; }

void CCompany::ToggleHideZeros() { CurUser().hideZeros = CurUser().hideZeros ? 0 : 1; }

int CCompany::IsOsItemView(int type) const {
  return (type >= 0 && type < 32 && (hdr.osItemViewBits >> type) & 1u) ? 1 : 0;
}

void CCompany::SetOsItemView(int type, int on) {
  if (type < 0 || type >= 32) return;
  if (on)
    hdr.osItemViewBits |= 1u << type;
  else
    hdr.osItemViewBits &= ~(1u << type);
}

int CCompany::Login(SectionSlot& section) {
  if (LoginNeedsNoDialog(hdr)) {
    curUser = 0;
    readOnlyUser_ = (CurUser().maskA & kRightReadOnly) != 0;
    if (!choosingUser_) CAudit::Begin(hdr.users[0].name);
    hdr.lastUser = 0;
    UpdateContext();
    return 1;
  }
  section.reset();
  loginRefused = false;
  // A reconsolidation opens each member as its administrator: the dialog
  // fixes "Admin", whose password is asked again after a wrong one as any
  // login asks; Cancel leaves the member closed. The member is opened
  // read-only: nothing is rewritten.
  const bool member = Global().reconsolidating != 0;
  int preselect = 0;
  const std::vector<std::string> names = LoginNames(hdr, preselect);
  for (;;) {
    std::string name, password;
    if (!GetHost().Login(names, preselect, name, password)) {
      loginRefused = true;
      section.emplace(SectionId::kLoginCanceled);
      return 0;
    }
    // The users as they are on disk now, taken up under the lock: a password
    // changed on another computer while the dialog was open is the one that
    // counts, and an old-style hash is upgraded over the very field read.
    // Without the lock (the person gave up waiting for it) the users cannot
    // be read as they are now: no login is made on a copy that may be stale,
    // and the caller is back inside a section, as it expects.
    if (!section.emplace(SectionId::kLogin)) {
      section.reset();
      loginRefused = true;
      section.emplace(SectionId::kLoginCanceled);
      return 0;
    }
    bool upgraded = false;
    const int i = member ? (hdr.users[0].inUse && CheckUserPassword(hdr.users[0], password) ? 0 : -1)
                         : MatchLogin(hdr, name, password, &upgraded);
    if (i < 0) {
      section.reset();
      MsgBoxId(57651);
      continue;
    }
    UserRec& u = hdr.users[size_t(i)];
    curUser = i;
    readOnlyUser_ = (CurUser().maskA & kRightReadOnly) != 0;
    if (!choosingUser_) CAudit::Begin(u.name);
    // The user to offer next is a change of the header: a user with Read
    // Only Access writes nothing of the company, so leaves it as it was.
    if (!(u.maskA & kRightReadOnly)) hdr.lastUser = i;
    UpdateContext();
    // The login writes nothing of a company closed to writing: an old-style
    // hash stays as it is there (it still matches).
    if (upgraded && !ClosedToWriting()) SaveHdr();
    return 1;
  }
}

}  // namespace core
