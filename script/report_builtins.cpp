// The report printing built-ins and statement kind 32 over the report seam:
// layouts of entries, columns and options, the report period, and lines
// placed column by column.
#include <algorithm>

#include "core/date.h"
#include "script/builtins.h"
#include "script/report_seam.h"
#include "script/script.h"

namespace script {
namespace {

constexpr size_t kLineSize = 500;
constexpr size_t kMaxTitle = 199;

ReportLayout* LayoutOf(const CallArg& a) { return dynamic_cast<ReportLayout*>(a.object); }

// Places texts[i] of every entry that prints in a column into a line of
// blanks: padded on the left in right-aligned columns, on the right in
// others, cut to the width; the position advances by the width.
std::string PlaceColumns(const ReportLayout& l, const std::vector<std::string>& texts, bool printWidth) {
  std::string line(kLineSize, ' ');
  size_t pos = 0;
  for (size_t i = 0; i < l.entries.size() && i < texts.size(); ++i) {
    const int32_t col = l.entries[i].column;
    if (col < 0 || size_t(col) >= l.columns.size()) continue;
    const ReportColumn& c = l.columns[size_t(col)];
    const size_t w = size_t(std::max(0, printWidth ? c.printWidth : c.width));
    if (pos + w > kLineSize) break;
    const std::string t = texts[i].substr(0, w);
    const size_t at = c.right ? pos + (w - t.size()) : pos;
    line.replace(at, t.size(), t);
    pos += w;
  }
  line.resize(pos);
  return line;
}

// The texts of the entries' totals variables.
std::vector<std::string> TotalsTexts(CScript& s, const ReportLayout& l) {
  std::vector<std::string> texts;
  for (const ReportLayout::Entry& e : l.entries) texts.push_back(s.VarText(e.valueVar).value_or(""));
  return texts;
}

void WriteTotals(ReportSeam& rpt, const std::string& line) {
  rpt.WriteLine(line, kRptTotalsAbove);
  rpt.WriteLine(line, kRptTotals);
  rpt.WriteLine(line, kRptTotalsBelow);
}

class ReportBuiltins : public BuiltinProvider {
 public:
  bool Run(CScript& s, int row, CallArgs& a, CallResult& r) override;

 private:
  int Start(CScript& s, ReportLayout& l);
  Period period_;             // the report period while a report runs
  Period* saved_ = nullptr;   // the period active before rptStart
  CScript* owner_ = nullptr;  // the script whose report runs
  std::string title_;
};

int ReportBuiltins::Start(CScript& s, ReportLayout& l) {
  ReportSeam* rpt = GetReportSeam();
  s.ResetContext();
  period_ = CScript::BasePeriod();
  // A second start before rptEnd keeps the period of the first.
  if (&s.ActivePeriod() != &period_ || owner_ != &s) saved_ = &s.ActivePeriod();
  owner_ = &s;
  s.UsePeriod(&period_);
  if (rpt) rpt->SetRange(period_.from, period_.to);
  l.from = period_.from;
  l.to = period_.to;
  if (!rpt) return 0;
  // The dialog, the fit check and the start belong to the report printer.
  const int started = rpt->StartReport(l);
  if (started || l.from != period_.from || l.to != period_.to) {
    period_.from = l.from;
    period_.to = l.to;
    period_.yearStart = core::RangeYearStart(core::DateRange{l.from, l.to});
  }
  return started;
}

bool ReportBuiltins::Run(CScript& s, int row, CallArgs& a, CallResult& r) {
  ReportLayout* l = LayoutOf(a.a[0]);
  ReportSeam* rpt = GetReportSeam();
  r.word = 0;
  if (!l) {
    if (row == 63) r.word = -1;
    return true;  // no layout: nothing to do
  }
  switch (row) {
    case 60: r.word = Start(s, *l); return true;
    case 61:
      if (int(l->entries.size()) >= ReportLayout::kMaxEntries) return true;
      l->entries.push_back({a.a[2].word, a.a[3].word ? 1 : 0, a.a[1].text.value_or(""), a.a[4].ref, -1});
      r.word = 1;
      return true;
    case 62: {
      const int32_t n = a.a[1].word;
      r.word = n >= 0 && size_t(n) < l->options.size() ? l->options[size_t(n)].value : 0;
      return true;
    }
    case 63:
      if (int(l->options.size()) >= ReportLayout::kMaxOptions) {
        r.word = -1;
        return true;
      }
      l->options.push_back({a.a[1].text.value_or("").substr(0, ReportLayout::kMaxOptionName), a.a[2].word ? 1 : 0});
      r.word = int32_t(l->options.size()) - 1;
      return true;
    case 64:
      if (rpt) rpt->Eject(), rpt->End();
      if (owner_ == &s && saved_) s.UsePeriod(saved_ == &period_ ? nullptr : saved_);
      saved_ = nullptr;
      owner_ = nullptr;
      return true;
    case 65: if (rpt) rpt->WriteLine(a.a[1].text.value_or(""), kRptPlain); return true;
    case 66:
      if (rpt) {
        std::vector<std::string> texts = TotalsTexts(s, *l);
        // A text as long as its width or longer is cut in the variable too.
        for (size_t i = 0; i < l->entries.size(); ++i) {
          const int32_t col = l->entries[i].column;
          if (col < 0 || size_t(col) >= l->columns.size()) continue;
          const size_t w = size_t(std::max(0, l->columns[size_t(col)].printWidth));
          if (texts[i].size() >= w && l->entries[i].valueVar >= 0) s.SetVarText(l->entries[i].valueVar, texts[i].substr(0, w));
        }
        WriteTotals(*rpt, PlaceColumns(*l, texts, true));
      }
      return true;
    case 67: r.word = rpt ? rpt->PageLength() - rpt->CurrentLine() : 0; return true;
    case 68: if (rpt) rpt->Eject(); return true;
    case 69: if (rpt) rpt->WriteLine("", kRptTitles); return true;
    case 70:
      title_ = a.a[1].text.value_or("").substr(0, kMaxTitle);
      if (rpt) rpt->SetTitle(title_, s.ActivePeriod().from, s.ActivePeriod().to);
      return true;
    case 71: r.word = rpt ? rpt->Page() : 0; return true;
    case 72: l->entries.clear(); return true;
    case 73:
      l->columns.clear();
      for (size_t i = 0; i < l->entries.size(); ++i) {
        ReportLayout::Entry& e = l->entries[i];
        l->columns.push_back({e.width, e.right, e.title, 0});
        e.column = int32_t(i);
      }
      if (rpt) rpt->SetColumns(l->columns);
      return true;
    default: return false;
  }
}

}  // namespace

BuiltinProvider& ReportProvider() {
  static ReportBuiltins provider;
  return provider;
}

void ExecReportLine(CScript& s, const int32_t* f) {
  ReportSeam* rpt = GetReportSeam();
  auto* l = f[0] >= 0 && f[0] < s.VarCount() ? dynamic_cast<ReportLayout*>(s.VarObject(f[0])) : nullptr;
  if (!rpt || !l) return;
  if (rpt->PageLength() != -1 && rpt->CurrentLine() >= rpt->PageLength() - 3) {
    WriteTotals(*rpt, PlaceColumns(*l, TotalsTexts(s, *l), false));
    rpt->Eject();
  }
  if (rpt->CurrentLine() == 0) rpt->WriteLine("", kRptTitles);
  std::vector<std::string> texts;
  const KsbFile& file = s.File();
  for (size_t i = 0; i < l->entries.size(); ++i) {
    const int64_t op = int64_t(f[1]) + int64_t(i);
    if (f[1] < 0 || op >= file.Count(kTabOperands)) break;
    texts.push_back(s.GetString(GetWord(file.Rec(kTabOperands, int(op)), 0)).value_or(""));
  }
  rpt->WriteLine(PlaceColumns(*l, texts, false), kRptData);
}

}  // namespace script
