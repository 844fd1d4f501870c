// What a restore tells the person before it replaces a company: how the
// company of an archive differs from what its own first open and a rebuild
// of its books make of it, and what work the company it replaces holds
// that the archive does not. Reads folders only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace exchange {

struct DescribeAsk {
  // A consolidated company: its balances (the month postings and register
  // totals) are what Reconsolidate posted, which no rebuild makes again.
  bool postedByReconsolidate = false;
  // Only the work: vouchers (what each holds, and those the books take in)
  // and masters, not the balances, lists and other data the program derives
  // from them.
  bool workOnly = false;
};

// The changes from the company folder `archived` (as unpacked) to `rebuilt`
// (a copy of it opened to its end and rebuilt), in words: vouchers by type,
// number and date, masters by name, files by name. Empty when the two hold
// the same company. Files the open writes for its session are not compared.
std::string DescribeChanges(const std::string& archived, const std::string& rebuilt, const DescribeAsk& ask = {});

// What the company's own repair of a rebuild cut short in its voucher scan
// or posting pass took into the books: where the day index and register
// totals of `archived` hold no record (nothing says which vouchers were in
// its books), how many vouchers `repaired` lists under their days and the
// latest one's date, in the words the restored message adds. Empty when
// that is not the case or it took none.
std::string RepairTakenIn(const std::string& archived, const std::string& repaired);

// What the company folder `here` holds that the backup unpacked to
// `archived` does not, which a restore loses: every voucher entered,
// changed or deleted after the backup, whatever its date, compared voucher
// by voucher (a voucher keeps its id for life; a delete only marks it),
// the masters (accounts, items, groups, price lists and the like) added,
// changed or deleted, their openings and custom values, the standard
// remarks, reminders and letters, the print formats and logos, the custom
// fields, custom voucher types and keyboard shortcuts, the
// company's settings, and the users whose blocks differ. `count` is 0 when there is nothing.
struct WorkAfter {
  int count = 0;
  std::string text;  // in words: how many, the latest dated, a line for each
};
WorkAfter WorkAfterBackup(const std::string& here, const std::string& archived);

// The masters, openings and settings of `here` that differ from those of
// `archived`, a line each in words ("account 'Rent': added after the
// backup"); the program's own counts and links are not compared.
std::vector<std::string> MastersAfterBackup(const std::string& here, const std::string& archived);

// The last voucher date of the company unpacked to `archived`, from its own
// vouchers (when it holds none, its header's, not before its books begin),
// as the company shows dates.
std::string DataUpTo(const std::string& archived);

}  // namespace exchange
