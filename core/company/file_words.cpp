// What a company file holds, in a person's words (file_words.h).
#include "core/company/file_words.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "core/values/textutil.h"

namespace core {

// month counts from 0 for January of baseYear and may be negative or beyond 11: with baseYear
// 2026, 3 gives "04/2026" and 15 gives "04/2027".
std::string MonthWords(int32_t month, int32_t baseYear) {
  // Rounds down for negative months too, where plain division would round toward zero. Month -1
  // gives years = -1 and so 12 of the year before, and -12 gives 01 of that same year.
  const int32_t years = month >= 0 ? month / 12 : -((11 - month) / 12);
  char s[32];
  std::snprintf(s, sizeof s, "%02d/%04d", month - years * 12 + 1, baseYear + years);
  return s;
}

// With baseYear 2026 and firstMonth 3, month 3 gives "04/2026", while 2 and anything lower give
// "the opening of 04/2026".
std::string BooksMonthWords(int32_t month, int32_t baseYear, int32_t firstMonth) {
  return month < firstMonth ? "the opening of " + MonthWords(firstMonth, baseYear) : MonthWords(month, baseYear);
}

// The tests run from exact names to looser patterns and the first match wins, so their order
// matters. A name that fits none still gets a general phrase, never an empty string.
std::string FileWords(const std::string& name, int32_t baseYear, int32_t firstMonth) {
  // Built once, on the first call. Keys are matched whole and with their case, and several files
  // may share one phrase.
  static const std::map<std::string, std::string> words = {
      {"voulist", "the list of vouchers"},
      {"prboes", "the index of vouchers by day"},
      {"stat", "the count of vouchers by month"},
      {"osblist", "the list of outstanding bills"},
      {"osDoclst", "the list of pending documents"},
      {"osb", "the adjustments of bills"},
      {"batch", "the stock batches"},
      {"batchOs", "the outstanding quantities of batches"},
      {"accounts", "the accounts and items (balances and counts of use)"},
      {"groups", "the group tree"},
      {"accver", "the accounts and items (balances and counts of use)"},
      {"asplit", "the account lines of vouchers"},
      {"isplit", "the item lines of vouchers"},
      {"csplit", "the cost-centre splits of vouchers"},
      {"remark", "the remarks and descriptions of vouchers"},
      {"addInfo", "the party details of vouchers"},
      {"regTot", "the register totals"},
      {"company", "the company's settings"},
      {"vnum", "the voucher numbering"},
      {"vnumsch", "the voucher numbering series"},
      {"cpvou", "the list of copied vouchers"},
      {"prNames", "the price lists"},
      {"prlist", "the price lists"},
      {"pkggrp", "the packaging"},
      {"pkgitem", "the packaging"},
      {"prodHdr", "the production procedures"},
      {"prodItem", "the production procedures"},
      {"conscomp", "the companies consolidated"},
      {"stdrem", "the standard remarks"},
      {"remind", "the reminders"},
      {"ltrlist", "the letters to parties"},
      {"vprn", "the voucher printing formats"},
      {"LOGO1.BMP", "the logo bitmaps of the printing formats"},
      {"LOGO2.BMP", "the logo bitmaps of the printing formats"},
      {"LOGO3.BMP", "the logo bitmaps of the printing formats"},
      {"barcode", "the barcode sticker format"},
      {"rptopt", "the page setup of printed reports"},
      {"statnopt", "the report and letterhead formats"},
      {"cusdef", "the custom fields"},
      {"cusdata", "the custom values"},
      {"cushist", "the values custom fields offer again"},
      {"cusvou", "the custom voucher types"},
      {"cuscnt", "the custom voucher types"},
      {"ctrcnf", "the cash counters"},
      {"cccnt", "the cash counters"},
      {"hotkey", "the keyboard shortcuts"},
      {"journal", "the last changes written, not yet in their files"},
  };
  if (const auto it = words.find(name); it != words.end()) return it->second;
  // "voulist.ctr" is looked up as "voulist". The length test keeps size() - 4 from wrapping around
  // on short names. A stem missing from the table falls through to the tests below.
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".ctr") == 0 && words.count(name.substr(0, name.size() - 4)))
    return words.at(name.substr(0, name.size() - 4));
  // "t0003" is month index 3. The cast to uint8_t is needed because isdigit is undefined for
  // negative char values.
  if (name.size() == 5 && name[0] == 't' && std::isdigit(uint8_t(name[1])))
    return "the balances of " + BooksMonthWords(std::atoi(name.c_str() + 1), baseYear, firstMonth);
  // atoi stops at the first character that is no digit, so "amat0003.ctr" also reads as month 3.
  if (name.rfind("amat", 0) == 0)
    return "the account matrix of " + BooksMonthWords(std::atoi(name.c_str() + 4), baseYear, firstMonth);
  if (name.rfind("autoimp/", 0) == 0) return "the import file '" + name + "'";
  // Needs at least one character after the two digits. It is tested before the archive ending, so
  // a name fitting both counts as settings.
  if (name.size() > 3 && name[0] == 'U' && std::isdigit(uint8_t(name[1])) && std::isdigit(uint8_t(name[2])))
    return "a user's own settings";
  // Unlike the names above, the ending is compared without regard to case.
  if (name.size() > 4 && core::EqualNoCase(name.substr(name.size() - 4), ".bku"))
    return "a backup archive kept in the company folder";
  // A person knows the company's data by what it is, never by the program's
  // own name of a file.
  return "other data of the company";
}

}  // namespace core
