// What the books need of the company, the locking layer and the message
// boxes, in one place: the group tree, the account list and the posting
// files call these instead of reaching into core/ from every function.
#pragma once

#include <cstdint>

namespace model::env {

// Exclusive use of the company around company-wide changes (1 granted).
int BeginExclusive();
void EndExclusive();
// Makes other workstations reload their account lists.
void BumpAccVer();
// The account-list version as this program holds it (after a bump, the new one).
int32_t AccVer();
// The open company's decimals, books count (posting files 0..n-1) and the
// first month of the current financial year.
int Decimals();
int BooksCount();
void SetBooksEnd(int count);
// Takes up a larger books count another computer wrote (before growing).
void TakeUpBooksCount();
int CurYearStart();
// The company's lock value is set (the lock date as the header holds it now).
bool DataLocked();
// The first day the lock leaves open (the header's lock value; 0: none locked).
int32_t LockDate();
// The company option "Allow Cash Bank Accounts in Journal Vouchers".
bool JournalCashBank();
// Amount comparison with the company's decimals.
bool AmtLt(double a, double b);
bool AmtGt(double a, double b);
bool AmtEq(double a, double b);
bool IsAmtOk(double x);
// Shows message `id` (kind: core::kMsgInfo, kMsgQuestion, kMsgWarning)
// filled with printf-style arguments; 1 when a question was answered Yes.
int Msg(int id, int kind, ...);
// A record validator's refusal: the context text for the error report; 0.
int ValidateFail(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DebugLog(const char* text);
// The fatal stop with a message and a detail.
[[noreturn]] void Fatal(const char* message, const char* detail);
// The status-message stack: a text with a bar of `range` steps (0 none).
void ProgressPush(const char* text, int range);
void ProgressStep(int pos);
void ProgressPop();

}  // namespace model::env
