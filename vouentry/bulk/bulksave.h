// Saving a batch of vouchers made from rows (cash and bank quick entry,
// multiple vouchers). The trial pass runs outside any change section and
// settles the date questions there, once per distinct date; the saving
// pass saves inside one section asking nothing, each row's before-add
// handler run with that section set aside (after the earlier rows went
// in), and the print-on-save and after-add hooks of the saved vouchers run
// only once the section ended.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/store/section.h"
#include "model/accounts/masterpick.h"
#include "model/vouchers/buffer/voucher.h"

namespace vouentry {

class BulkSaver {
 public:
  // Fills the buffer (already initialised) with row `row`'s voucher.
  using Build = std::function<void(int row, model::CVoucher& v)>;

  // `build` gives each voucher the masters its row names as the person
  // picked them (v.picks, kept by the dialog's PickWatch).
  BulkSaver(int count, Build build) : count_(count), build_(std::move(build)) {}

  // Counts the rows that cannot be saved: the add right for the type and
  // date, the date test (its questions asked here, once per date), a line
  // without an account or with a locked one.
  int Trial();
  // The trial pass and its report: 1284 when it refuses every row (0), the
  // 1285 question when it refuses some (the answer), else 1.
  int TrialAsked();
  // Adds every row that passes the same checks (silently, the dates as
  // answered in Trial) and its before-add handler (run with the section
  // set aside, the earlier rows stored) inside change section `operation`,
  // with the progress message "Adding Vouchers". saved[row] tells which
  // rows were stored; a write the disk refuses ends the pass. The number of
  // rows stored.
  int Save(core::SectionId operation, std::vector<char>& saved);
  // After Save: why each row that was not saved was refused ("" saved),
  // each naming the row, its date and amount.
  const std::vector<std::string>& Reasons() const { return why_; }
  // After Save: the picks of refused row `row` as the store left them (a
  // rename it told is taken up: the row may be saved again on it).
  const std::vector<model::MasterPick>& PicksAfter(int row) const { return after_[size_t(row)]; }

 private:
  // Why row's voucher `v` may not be added ("" it may); `ask` lets the
  // date test ask.
  std::string Refused(model::CVoucher& v, bool ask);
  // Notes row's voucher `v` as refused, `why` ("" the handler refused).
  void NoteRefused(int row, const model::CVoucher& v, const std::string& why);

  int count_;
  Build build_;
  std::vector<std::string> why_;
  std::vector<std::vector<model::MasterPick>> after_;
  std::map<int32_t, int> dateAnswer_;  // CheckVouDate's answer per date
};

// Shows how many of `count` vouchers the store refused (none: nothing) and
// why each was (`reasons`, "" for a saved one).
void ReportRefused(int refused, int count, const std::vector<std::string>& reasons);

// After Save: only the saved rows go; the others stay in `rows` for the
// user to mend, and 61544 says how many and why each.
template <class Row>
void KeepUnsaved(std::vector<Row>& rows, const std::vector<char>& saved, const BulkSaver& saver) {
  const int count = int(rows.size());
  std::vector<Row> left;
  for (int n = 0; n < count; ++n)
    if (n >= int(saved.size()) || !saved[size_t(n)]) left.push_back(rows[size_t(n)]);
  rows = std::move(left);
  ReportRefused(int(rows.size()), count, saver.Reasons());
}

}  // namespace vouentry
