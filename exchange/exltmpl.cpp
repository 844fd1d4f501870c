// The template runner: expression cells evaluated row by row, rows repeated
// for the accounts under a group (the template's formulas following the
// rows), results written as plain numbers or texts (never formulas), the filled copy written beside the user's other
// temporary files and shown.
#include "exchange/exltmpl.h"

#include <cctype>
#include <cstdlib>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/host/named_file_words.h"
#include "core/values/textutil.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "platform/excel/xlsx.h"
#include "platform/sys/fs.h"

namespace exchange {

namespace {

constexpr int kMsgNoExcel = 57719, kMsgSavedNotOpened = 61731;

// The words of an expression: a word runs to a blank, '(' or the end; an
// argument in parentheses may follow directly or after blanks and runs to
// its closing ')' or the end. Names may hold brackets ("Rao (Pune)"): a
// '(' inside the argument pairs with the next ')', and a ')' that pairs
// with none closes the argument only at a blank or the end.
struct Word {
  std::string word, arg;
  bool hasArg = false;
};

// The ')' that ends an argument starting at `from`; npos when none does.
size_t ClosingBracket(const std::string& text, size_t from) {
  int depth = 0;
  size_t last = std::string::npos;  // the last unpaired ')' seen
  for (size_t k = from; k < text.size(); ++k) {
    if (text[k] == '(') {
      ++depth;
    } else if (text[k] == ')') {
      if (depth > 0) {
        --depth;
        continue;
      }
      if (k + 1 == text.size() || text[k + 1] == ' ') return k;
      last = k;
    }
  }
  return last;
}

std::vector<Word> SplitWords(const std::string& text) {
  std::vector<Word> out;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    while (i < n && text[i] == ' ') ++i;
    if (i >= n) break;
    Word w;
    while (i < n && text[i] != ' ' && text[i] != '(') w.word += text[i++];
    size_t j = i;
    while (j < n && text[j] == ' ') ++j;
    if (j < n && text[j] == '(') {
      const size_t close = ClosingBracket(text, j + 1);
      w.hasArg = true;
      w.arg = text.substr(j + 1, close == std::string::npos ? std::string::npos : close - j - 1);
      i = close == std::string::npos ? n : close + 1;
    } else if (w.word.empty()) {
      ++i;  // a stray ')' or the like
      continue;
    }
    out.push_back(std::move(w));
  }
  return out;
}

// One side of a date range: a month of the current accounting year by its
// short name, optionally "+n"/"-n" years. -1 when not recognised.
int32_t MonthOfSide(const std::string& side) {
  if (side.size() < 3) return -1;
  const int32_t first = core::CompanyCtx().firstMonth;
  int32_t month = -1;
  for (int i = 0; i < 12 && month < 0; ++i)
    if (core::EqualNoCase(side.substr(0, 3), core::MonthNameShort(first + i, 0))) month = first + i;
  if (month < 0) return -1;
  size_t k = 3;
  while (k < side.size() && std::isalpha(static_cast<unsigned char>(side[k]))) ++k;  // "april" = "apr"
  if (k < side.size()) {
    const char sign = side[k];
    if (sign != '+' && sign != '-') return -1;
    const std::string digits = side.substr(k + 1);
    if (digits.empty() || digits.size() > 4 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
      return -1;
    const int years = std::atoi(digits.c_str());
    month += (sign == '+' ? years : -years) * 12;
  }
  return month < 0 ? -1 : month;  // before January of the base year
}

}  // namespace

int CExlTmpl::Create(const std::string& path) {
  if (core::RefuseNamedFile(path)) return 0;
  if (plat::FileExists(path) && !core::MsgBoxIdYesNo(57757, path)) return 0;
  std::string why;
  if (!xl::SaveXlsx(xl::Workbook::New(), path, &why)) {
    core::MsgBoxId(57756, path, why);
    return 0;
  }
  return Edit(path);
}

int CExlTmpl::Edit(const std::string& path) {
  if (!plat::FileExists(path) || !core::GetHost().OpenExternal(path)) {
    core::MsgBoxId(kMsgNoExcel);
    return 0;
  }
  return 1;
}

int CExlTmpl::Run(const std::string& path) {
  output_.clear();
  xl::Workbook book;
  std::string why;
  if (!xl::LoadXlsx(path, book, &why)) {
    core::MsgBoxId(57756, path, why);
    return 0;
  }
  Fill(book);
  std::string name = path.substr(path.find_last_of('/') + 1);
  if (const size_t dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
  const std::string out = xl::NewTempWorkbookPath(name);
  if (out.empty()) {
    core::MsgBoxId(57756, name + ".xlsx", "no temporary folder of the user");
    return 0;
  }
  if (!xl::SaveXlsx(book, out, &why)) {
    core::MsgBoxId(57756, out, why);
    return 0;
  }
  output_ = out;
  if (!core::GetHost().OpenExternal(out)) {
    core::MsgBoxId(kMsgSavedNotOpened, out);
    return 0;
  }
  return 1;
}

void CExlTmpl::Fill(xl::Workbook& book) {
  xl::Sheet& sheet = book.First();
  int cols = 0;
  while (cols < kMaxCols) {
    const xl::Cell* c = sheet.Find(cols, 0);
    if (!c || c->kind == xl::Cell::kEmpty) break;
    ++cols;
  }
  for (int row = 0;; ++row) {
    ResetRow();
    const xl::Cell* a = sheet.Find(0, row);
    if (!a || a->kind == xl::Cell::kEmpty) return;
    for (int col = 0; col < cols; ++col) {
      const xl::Cell* c = sheet.Find(col, row);
      if (!c || c->kind != xl::Cell::kText || c->text.empty() || c->text[0] != '>') continue;
      const std::string result = EvalCell(c->text.substr(1), book, row);
      char* end = nullptr;
      const double value = amount_ ? std::strtod(result.c_str(), &end) : 0;
      if (result.empty())
        sheet.ClearValue(col, row);
      else if (amount_ && end && *end == '\0')
        sheet.SetNumber(col, row, value);
      else
        sheet.SetText(col, row, result);  // a value, never a formula, whatever it starts with ("Too big" too)
    }
  }
}

void CExlTmpl::ResetRow() {
  account_ = -1;
  error_ = false;
  core::CurYearRange(range_);
}

bool CExlTmpl::SetRange(const std::string& arg) {
  std::string text = arg;
  core::RemoveSpaces(text);
  const size_t colon = text.find(':');
  const int32_t m1 = MonthOfSide(text.substr(0, colon));
  const int32_t m2 = colon == std::string::npos ? m1 : MonthOfSide(text.substr(colon + 1));
  if (m1 < 0 || m2 < 0) return false;
  range_.from = core::MakeDate(m1, 1);
  range_.to = core::MakeDate(m2, core::DaysInMonth(m2));
  return true;
}

void CExlTmpl::RepeatForGroup(const std::string& group, xl::Workbook& book, int row) {
  model::CAccList& accs = model::AccList();
  const int grp = model::GrpList().FindByName(group, 0);
  if (grp < 0) return;
  accs.FilterByKind(0);
  core::ListboxServer& names = accs.NameIndex();
  std::vector<int> under;
  for (int v = 0; v < names.VisibleCount(); ++v) {
    const int acc = int(names.IdAt(v));
    if (accs.IsUnder(acc, grp)) under.push_back(acc);
  }
  if (under.empty()) return;
  book.InsertRowCopies(0, row, int(under.size()) - 1);
  for (size_t k = 0; k < under.size(); ++k) book.First().SetText(0, row + int(k), "> acc(" + accs.GetAccName(under[k]) + ")");
  account_ = under[0];
}

std::string CExlTmpl::EvalCell(const std::string& text, xl::Workbook& book, int row) {
  enum { kNone, kOpening, kClosing, kName } what = kNone;
  amount_ = false;
  for (const Word& w : SplitWords(text)) {
    if (core::EqualNoCase(w.word, "accunder")) {
      if (w.hasArg) RepeatForGroup(w.arg, book, row);
    } else if (core::EqualNoCase(w.word, "acc") || core::EqualNoCase(w.word, "account")) {
      account_ = w.hasArg ? model::AccList().FindByName(w.arg, 0) : -1;
    } else if (core::EqualNoCase(w.word, "date")) {
      if (!w.hasArg || !SetRange(w.arg)) error_ = true;
    } else if (core::EqualNoCase(w.word, "opening")) {
      what = kOpening;
    } else if (core::EqualNoCase(w.word, "closing")) {
      what = kClosing;
    } else if (core::EqualNoCase(w.word, "name")) {
      what = kName;
    }
  }
  if (what == kNone || account_ < 0) return "";
  if (what == kName) return model::AccList().GetAccName(account_);
  if (error_) return "";
  const core::PackedDate yearStart = core::RangeYearStart(range_);
  const double bal = what == kClosing ? model::AccList().GetPeriodBal(account_, range_.to, yearStart)
                                      : model::AccList().GetOpeningBal(account_, range_.from, yearStart);
  amount_ = true;
  return core::AmtPlain(bal, 4);
}

}  // namespace exchange
