// Financial years, the working date at open, the lock date and the users.
#include <cstdio>

#include "core/store/section.h"
#include "core/company/company.h"
#include "core/values/date.h"
#include "core/company/global.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/company/password.h"
#include "core/store/sync.h"

namespace core {
namespace {

constexpr int kLockEarlierRefusedMsg = 61780;

}  // namespace

void CCompany::ExtendBooks(int32_t lastMonth) {
  // A company closed to writing makes no books: a month past them reads as
  // a month with nothing posted.
  if (ClosedToWriting()) return;
  if (hooks.extendPostings) hooks.extendPostings(lastMonth);
  if (hooks.extendVoucherStats) hooks.extendVoucherStats(lastMonth);
  if (hooks.extendNumbering) hooks.extendNumbering(lastMonth);
}

void CCompany::SetBooksEnd(int32_t count) {
  hdr.booksCount = count;
  SaveHdr();
}

int CCompany::CreateBooksTo(int32_t lastMonth) {
  if (ClosedToWriting()) {
    MsgBoxId(OpensReadOnly() ? 57726 : 57727);
    return 0;
  }
  // Inside the section no other computer grows the books; one that grew
  // them before has said so in the header, and its months (maybe holding
  // its postings) are never made again here.
  const bool locked = Sync().IsOpen();
  {
    SectionSlot section;  // books created for a voucher's year
    if (locked && !section.emplace(SectionId::kGrowBooks)) return 0;
    TakeUpBooksOnDisk();
    if (hdr.booksCount <= lastMonth) {
      ExtendBooks(lastMonth);
      if (hdr.booksCount <= lastMonth) SetBooksEnd(lastMonth + 1);
    }
  }
  return hdr.booksCount > lastMonth ? 1 : 0;
}

void CCompany::ClampCurrentDate() {
  int32_t f = hdr.firstMonth;
  if (hdr.curDate < MakeDate(f, 1)) {
    hdr.curDate = MakeDate(f, 1);
  } else if (MonthOf(hdr.curDate) >= f + 12) {
    UpdateContext();
    hdr.curDate = MakeDate(f + 11, DaysInMonth(f + 11));
  }
  UpdateContext();
  if (hooks.refreshWatches) hooks.refreshWatches();
}

void CCompany::SetYearFromDate() {
  int32_t fm = FloorMod(hdr.firstMonth, 12);
  int32_t last = fm + FloorDiv(MonthOf(hdr.curDate) - fm, 12) * 12 + 11;
  ExtendBooks(last);
  hdr.firstMonth = last - 11;
  UpdateContext();
  if (hooks.countYearVouchers) hooks.countYearVouchers();
  if (hooks.refreshUi) hooks.refreshUi();
  SaveHdr();
}

void CCompany::NextYear() {
  int32_t f = hdr.firstMonth;
  if (hdr.booksCount < f + 24) {
    // The next year's books are made: refused, before the question, in a
    // company closed to writing.
    if (RefuseIfBooksClosed()) return;
    std::string label = YearLabel(hdr.bookStart + FloorDiv(f + 12, 12), FloorMod(f, 12) != 0);
    if (!MsgBoxIdYesNo(57741, label)) return;
  }
  // A company closed to writing moves into books it has, making nothing.
  const bool grow = !ClosedToWriting();
  if (grow && hooks.extendPostings) hooks.extendPostings(f + 23);
  hdr.firstMonth = f + 12;
  ClampCurrentDate();
  if (grow && hooks.extendVoucherStats) hooks.extendVoucherStats(hdr.firstMonth + 11);
  if (grow && hooks.extendNumbering) hooks.extendNumbering(hdr.firstMonth + 11);
  if (hooks.countYearVouchers) hooks.countYearVouchers();
  if (hooks.refreshUi) hooks.refreshUi();
  SaveHdr();
  if (hooks.resetScriptContext) hooks.resetScriptContext();
}

void CCompany::PrevYear() {
  if (hdr.firstMonth < 12) return;
  hdr.firstMonth -= 12;
  ClampCurrentDate();
  if (hooks.countYearVouchers) hooks.countYearVouchers();
  if (hooks.refreshUi) hooks.refreshUi();
  SaveHdr();
  if (hooks.resetScriptContext) hooks.resetScriptContext();
}

// Step 19 of the open: whether the working date becomes today. 0 = the
// open fails.
int CCompany::SettleWorkingDate(SectionSlot& section) {
  UserRec& u = CurUser();
  bool mayChange = HasRight(kRightChangeDate, 0, {.change = false}) != 0;
  bool applies = mayChange ? u.dateToday != 0 : (u.maskA & kRightDateAlwaysToday) != 0;
  if (!applies) return 1;
  int32_t today = TodayDate();
  if (today == -1) return mayChange ? 1 : 0;
  if (MonthOf(today) >= hdr.booksCount) {
    if (!mayChange) {
      MsgBoxId(1262);
      return 0;
    }
    char todayText[48];
    snprintf(todayText, sizeof todayText, "%d %s", DayOf(today), MonthNameShort(MonthOf(today), 1));
    std::string lastBooks = MonthNameShort(hdr.booksCount - 1, 1);
    if (ClosedToWriting()) {
      // No books are offered where nothing may be written (57732 would make
      // them): the date stays within the books, and the person is told why
      // once the open's section is over.
      MsgBoxId(kMsgNoBooksMadeClosed, todayText, lastBooks, DateText(hdr.curDate));
      return 1;
    }
    std::string todayMonth = MonthNameShort(MonthOf(today), 1);
    // No other computer's write waits on the question.
    section.reset();
    const int yes = MsgBoxIdYesNo(57732, todayText, lastBooks, lastBooks, todayMonth);
    if (!EnterOpenSection(section, SectionId::kOpen)) return 0;
    if (!yes) {
      CurUser().dateToday = 0;
      return 1;
    }
  }
  hdr.curDate = today;
  UpdateContext();
  SetYearFromDate();
  return 1;
}

void CCompany::LockData() {
  // The rights and the lock date as another computer may have set them.
  WriteSectionStarted();
  if (!HasRight(kRightLockDate, 0, {.change = true, .tell = true})) return;
  // The date locked now is the one to change; unlocked, the day before the
  // books begin (nothing of them locked).
  const int32_t firstMonth = FloorMod(hdr.firstMonth, 12);
  int32_t date = hdr.lockDate ? hdr.lockDate - 1 : firstMonth > 0 ? AddDays(MakeDate(firstMonth, 1), -1) : 0;
  std::string text = DateText(date);
  for (;;) {
    if (!GetHost().Prompt("Lock Data", "Lock entries dated up to and including:", text)) return;
    if (ParseDate(text.c_str(), date, 1)) break;
  }
  // The answer is judged against the lock as it is on disk, inside the
  // section that saves it (its start takes the header up).
  int32_t earlier = 0;
  {
    WriteSection section(SectionId::kSaveHeader);
    if (!section) return;
    // An earlier date opens days that were locked: only a user who may
    // unlock may do that.
    if (hdr.lockDate && date + 1 < hdr.lockDate && !HasRight(kRightUnlockDate, 0, {.change = true, .tell = false})) {
      earlier = hdr.lockDate;
    } else {
      hdr.lockDate = date + 1;
      SaveHdr();
    }
  }
  if (earlier) MsgBoxId(kLockEarlierRefusedMsg, DateText(earlier - 1));
}

void CCompany::UnlockData() {
  WriteSectionStarted();
  if (!HasRight(kRightUnlockDate, 0, {.change = true, .tell = true})) return;
  hdr.lockDate = 0;
  SaveHdr();
}

void CCompany::EditUsers() {
  // The dialog shows the users as they are on disk: an edit here starts
  // from what another computer set.
  WriteSectionStarted();
  if (hooks.editUsers) hooks.editUsers(hdr);
  SaveHdr();
}

void CCompany::ChangePassword() {
  std::string password;
  if (!hooks.askNewPassword || !hooks.askNewPassword(password)) return;
  if (SetUserPassword(CurUser(), password)) SaveHdr();
}

int CCompany::IsVouDateOk(int32_t from, int32_t to) const {
  DateRange r{from, to};
  return RangeFromAbs(r);
}

}  // namespace core
