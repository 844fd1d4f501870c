// The company folders a restore compares, read as files (no company is
// opened): their vouchers and masters said in a person's words. Shared by
// the question about work done after a backup and the one about what a
// company's first open and rebuild change.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/company/file_words.h"
#include "model/vouchers/buffer/vourec.h"

namespace exchange::restore {

// The whole of a file; empty when it does not read.
std::string ReadAll(const std::string& path);

// The header fields the words need.
struct HdrForm {
  int32_t baseYear = 0;
  int32_t dateFormat = 0;
  int32_t lastVouDate = 0;
  int32_t firstMonth = 0;  // the month index the books begin in
};
HdrForm ReadHdrForm(const std::string& folder);
// The largest voucher list whose vouchers date a company for the list of
// archives and the restore's questions alike (about 400,000 vouchers): the
// list inflates it from every archive it shows, which must not stall. A
// larger one is dated by its header's last voucher date.
inline constexpr uint64_t kMaxDatedVoucherBytes = uint64_t(model::kVouHdrSize) * 400'000;
// The date data is entered up to in a company whose latest live voucher is
// `latest` (`any` false: none): that voucher's date, else its header's last
// voucher date, but never before the first day of its books (a new
// company's header holds its base year's January 1 however late its books
// begin).
int32_t DataEndDate(bool any, int32_t latest, const HdrForm& form);

// A packed date as the company shows it ("dd/mm/yyyy" or month first).
std::string DateWords(int32_t packed, const HdrForm& form);
// A packed date as days counted from the year 0 (months of 32 days): dates
// of companies with different base years compare.
int64_t AbsoluteDay(int32_t packed, int32_t baseYear);

// An amount with two decimals ("1,250.00").
std::string AmountWords(double amount);
// A balance as the program shows one: "250.00 Cr" (below zero), "250.00 Dr"
// (above), "0.00".
std::string BalanceWords(double balance);

// The latest date of the live vouchers among those added, voucher headers
// one at a time (a restore's list reads them streamed from an archive, its
// questions from a folder: both say the same date).
class LatestVoucher {
 public:
  void Add(const model::VouHdr& h);
  // False when no live voucher was added; `packed` then as it was.
  bool Get(int32_t& packed) const;

 private:
  bool any_ = false;
  int32_t latest_ = 0;
};

// The vouchers of a company folder: headers, account and item lines.
class VoucherFiles {
 public:
  explicit VoucherFiles(const std::string& folder);
  size_t Count() const { return hdrs_.size(); }
  const model::VouHdr& Hdr(size_t i) const { return hdrs_[i]; }
  bool Live(size_t i) const { return i < hdrs_.size() && !(hdrs_[i].flags & model::kVfDeleted); }
  // "Contra No. 5 of 10/05/2026, 750.00".
  std::string Words(size_t i) const;
  // What a person calls the voucher's amount: its debits, else its party's
  // amount, else what its item lines come to.
  double Amount(size_t i) const;
  // The voucher `i` here holds what voucher `j` of `other` holds: its type,
  // number, date, party, texts, custom values and every line. What other vouchers
  // do to it (their adjustments, its day link, its bill's row) is theirs.
  bool SameWork(size_t i, const VoucherFiles& other, size_t j) const;
  // The latest date of the live vouchers; false when there is none.
  bool LatestDate(int32_t& packed) const;
  const HdrForm& Form() const { return form_; }
  // The text at `offset` of a heap file's bytes, up to a NUL as the program
  // reads it (empty for -1 or outside).
  static std::string Text(const std::string& heap, int32_t offset);

 private:
  std::vector<model::ASplit> Lines(const model::VouHdr& h) const;
  std::vector<model::ISplit> Items(const model::VouHdr& h) const;

  HdrForm form_;
  std::vector<model::VouHdr> hdrs_;
  std::string asplit_, isplit_, remark_, addInfo_, cusData_;
};

// A master of the folder in words, by its kind: "account 'Rent'",
// "party 'Sharma & Co'", "item 'Bolt'", "cost centre 'Depot'",
// "service 'Repairs'" (from the group tree as the folder holds it).
class MasterKinds {
 public:
  explicit MasterKinds(const std::string& folder);
  std::string Words(int32_t parent, const std::string& name) const;

 private:
  std::vector<int32_t> parents_;  // parent of each group
};

}  // namespace exchange::restore

namespace exchange::restore {

using core::MonthWords;
// The month of a company's balances as a person finds it (core::BooksMonthWords).
inline std::string BooksMonthWords(int32_t month, const HdrForm& form) {
  return core::BooksMonthWords(month, form.baseYear, form.firstMonth);
}

// What differs between the posting file `name` ("t" and the month index) of
// two folders, account by account: "account 'Rent', 04/2026: debits 300.00
// become 600.00", "party 'Krishna Mills', 04/2026: brought forward 250.00 Cr
// becomes 0.00". Names as the folder `named` holds them.
std::vector<std::string> PostingWords(const std::string& a, const std::string& b, const std::string& name,
                                      const std::string& named);

// What differs between the register totals of two folders, day by day:
// "register of 10/05/2026: Contra 1 for 750.00 becomes none".
std::vector<std::string> RegisterWords(const std::string& a, const std::string& b);

// The vouchers of a folder that its day index lists (the days' chains).
std::vector<bool> ListedByDay(const std::string& folder, size_t count);

// The day index and the register totals of a folder hold no record, as a
// rebuild of the books leaves them from the start of its voucher scan until
// its posting pass ends: they say nothing of which vouchers are in the books.
bool DayIndexMadeAnew(const std::string& folder);

// What a company file holds, in a person's words (core::FileWords).
inline std::string FileWords(const std::string& name, const HdrForm& form) {
  return core::FileWords(name, form.baseYear, form.firstMonth);
}

}  // namespace exchange::restore
