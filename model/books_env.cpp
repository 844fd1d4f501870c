// The books' links to the company, the locking layer and the messages.
#include "model/books_env.h"

#include <cstdarg>

#include "core/values/amount.h"
#include "core/company/accver.h"
#include "core/company/company.h"
#include "core/values/company_context.h"
#include "core/company/global.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/store/recfile.h"
#include "core/store/sync.h"

namespace model::env {

// Passes the books' questions and requests on to the shared objects in core: the sync layer, the
// account version, the open company and the global progress display. No state is kept here, so an
// answer is read at the moment of the call and follows the company then open.
int BeginExclusive() { return core::Sync().BeginExclusive(); }
void EndExclusive() { core::Sync().EndExclusive(); }
void BumpAccVer() { core::CAccVer::Bump(); }
int32_t AccVer() { return core::CAccVer::Get(); }

int Decimals() { return core::CompanyCtx().decimals; }
int BooksCount() { return core::Company().hdr.booksCount; }
// The count is held both in the company and in its context; setting the two together keeps readers
// of either in step.
void SetBooksEnd(int count) {
  core::Company().SetBooksEnd(count);
  core::CompanyCtx().booksCount = count;
}
void TakeUpBooksCount() { core::Company().TakeUpBooksOnDisk(); }
int CurYearStart() { return core::Company().hdr.firstMonth; }
// A lock value of zero or below counts as unlocked, while LockDate hands back the raw value.
bool DataLocked() { return core::Company().hdr.lockDate > 0; }
int32_t LockDate() { return core::Company().hdr.lockDate; }
bool JournalCashBank() { return core::Company().hdr.cashInJournal != 0; }

bool AmtLt(double a, double b) { return core::AmtLt(a, b, Decimals()) != 0; }
bool AmtGt(double a, double b) { return core::AmtGt(a, b, Decimals()) != 0; }
bool AmtEq(double a, double b) { return core::AmtEq(a, b, Decimals()) != 0; }
bool IsAmtOk(double x) { return core::IsAmtOk(x) != 0; }

int Msg(int id, int kind, ...) {
  va_list args;
  va_start(args, kind);
  int yes = core::MsgBoxIdV(id, kind, args);
  va_end(args);
  return yes;
}

int ValidateFail(const char* format, ...) {
  char text[1000];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // Passed through "%s" so that a percent sign in the finished text is not read as a format again.
  core::SetErrInfo("%s", text);
  return 0;
}

void DebugLog(const char* text) { core::DebugLog(text); }

void Fatal(const char* message, const char* detail) { core::Global().Fatal(message, detail); }

void ProgressPush(const char* text, int range) { core::Global().progress.Start(text, range); }
void ProgressStep(int pos) { core::Global().progress.SetPos(pos); }
void ProgressPop() { core::Global().progress.End(); }

}  // namespace model::env
