// The report printing built-ins and statement kind 32 over the report seam:
// layouts of entries, columns and options, the report period, and lines
// placed column by column.
#include <algorithm>

#include "core/values/date.h"
#include "script/builtin_index.h"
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

// The run of a report between rptStart and rptEnd.
struct ReportRun {
  Period period;             // the report period while a report runs
  Period* saved = nullptr;   // the period active before rptStart
  CScript* owner = nullptr;  // the script whose report runs
  std::string title;
};

// A report row on the layout of the first argument; `none` is the result
// word without a layout (nothing is done then).
struct ReportCall {
  CScript& s;
  ReportLayout& l;
  ReportSeam* rpt;  // null: nothing prints
  ReportRun& run;
};
using ReportFn = void (*)(ReportCall& c, CallArgs& a, CallResult& r);
struct ReportHandler {
  Builtin row;
  ReportFn run;
  int32_t none = 0;
};

int Start(ReportCall& c) {
  CScript& s = c.s;
  ReportLayout& l = c.l;
  ReportRun& run = c.run;
  s.ResetContext();
  run.period = CScript::BasePeriod();
  // A second start before rptEnd keeps the period of the first.
  if (&s.ActivePeriod() != &run.period || run.owner != &s) run.saved = &s.ActivePeriod();
  run.owner = &s;
  s.UsePeriod(&run.period);
  if (c.rpt) c.rpt->SetRange(run.period.from, run.period.to);
  l.from = run.period.from;
  l.to = run.period.to;
  if (!c.rpt) return 0;
  // The dialog, the fit check and the start belong to the report printer.
  const int started = c.rpt->StartReport(l);
  if (started || l.from != run.period.from || l.to != run.period.to) {
    run.period.from = l.from;
    run.period.to = l.to;
    run.period.yearStart = core::RangeYearStart(core::DateRange{l.from, l.to});
  }
  return started;
}

void End(ReportCall& c, CallArgs&, CallResult&) {
  if (c.rpt) c.rpt->Eject(), c.rpt->End();
  if (c.run.owner == &c.s && c.run.saved) c.s.UsePeriod(c.run.saved == &c.run.period ? nullptr : c.run.saved);
  c.run.saved = nullptr;
  c.run.owner = nullptr;
}

void AddCol(ReportCall& c, CallArgs& a, CallResult& r) {
  if (int(c.l.entries.size()) >= ReportLayout::kMaxEntries) return;
  c.l.entries.push_back({a.a[2].word, a.a[3].word ? 1 : 0, a.a[1].text.value_or(""), a.a[4].ref, -1});
  r.word = 1;
}

void AddOption(ReportCall& c, CallArgs& a, CallResult& r) {
  if (int(c.l.options.size()) >= ReportLayout::kMaxOptions) {
    r.word = -1;
    return;
  }
  c.l.options.push_back({a.a[1].text.value_or("").substr(0, ReportLayout::kMaxOptionName), a.a[2].word ? 1 : 0});
  r.word = int32_t(c.l.options.size()) - 1;
}

// A text as long as its width or longer is cut in the variable too.
void WriteTotalsRow(ReportCall& c, CallArgs&, CallResult&) {
  if (!c.rpt) return;
  ReportLayout& l = c.l;
  std::vector<std::string> texts = TotalsTexts(c.s, l);
  for (size_t i = 0; i < l.entries.size(); ++i) {
    const int32_t col = l.entries[i].column;
    if (col < 0 || size_t(col) >= l.columns.size()) continue;
    const size_t w = size_t(std::max(0, l.columns[size_t(col)].printWidth));
    if (texts[i].size() >= w && l.entries[i].valueVar >= 0) c.s.SetVarText(l.entries[i].valueVar, texts[i].substr(0, w));
  }
  WriteTotals(*c.rpt, PlaceColumns(l, texts, true));
}

void SetCols(ReportCall& c, CallArgs&, CallResult&) {
  ReportLayout& l = c.l;
  l.columns.clear();
  for (size_t i = 0; i < l.entries.size(); ++i) {
    ReportLayout::Entry& e = l.entries[i];
    l.columns.push_back({e.width, e.right, e.title, 0});
    e.column = int32_t(i);
  }
  if (c.rpt) c.rpt->SetColumns(l.columns);
}

using B = Builtin;
using Call = ReportCall&;
using Args = CallArgs&;
using Out = CallResult&;

// clang-format off
constexpr ReportHandler kReportHandlers[] = {
    {B::rptStart, [](Call c, Args, Out r) { r.word = Start(c); }},
    {B::rptAddCol, AddCol},
    {B::rptGetOption, [](Call c, Args a, Out r) {
       const int32_t n = a.a[1].word;
       r.word = n >= 0 && size_t(n) < c.l.options.size() ? c.l.options[size_t(n)].value : 0;
     }},
    {B::rptAddOption, AddOption, -1},
    {B::rptEnd, End},
    {B::rptWriteLine, [](Call c, Args a, Out) { if (c.rpt) c.rpt->WriteLine(a.a[1].text.value_or(""), kRptPlain); }},
    {B::rptWriteTotals, WriteTotalsRow},
    {B::rptLinesLeft, [](Call c, Args, Out r) { r.word = c.rpt ? c.rpt->PageLength() - c.rpt->CurrentLine() : 0; }},
    {B::rptEject, [](Call c, Args, Out) { if (c.rpt) c.rpt->Eject(); }},
    {B::rptWriteTitles, [](Call c, Args, Out) { if (c.rpt) c.rpt->WriteLine("", kRptTitles); }},
    {B::rptSetTitle, [](Call c, Args a, Out) {
       c.run.title = a.a[1].text.value_or("").substr(0, kMaxTitle);
       if (c.rpt) c.rpt->SetTitle(c.run.title, c.s.ActivePeriod().from, c.s.ActivePeriod().to);
     }},
    {B::rptGetPage, [](Call c, Args, Out r) { r.word = c.rpt ? c.rpt->Page() : 0; }},
    {B::rptResetCols, [](Call c, Args, Out) { c.l.entries.clear(); }},
    {B::rptSetCols, SetCols},
};
// clang-format on

class ReportBuiltins : public BuiltinProvider {
 public:
  ReportBuiltins() : BuiltinProvider(true) {}  // writes only its calls' own argument slots
  bool Run(CScript& s, int row, CallArgs& a, CallResult& r) override {
    const ReportHandler* h = index_.Find(row);
    if (!h) return false;
    ReportLayout* l = LayoutOf(a.a[0]);
    r.word = 0;
    if (!l) {
      r.word = h->none;
      return true;  // no layout: nothing to do
    }
    ReportCall call{s, *l, GetReportSeam(), run_};
    h->run(call, a, r);
    return true;
  }
  std::vector<int> Rows() const override { return index_.Rows(); }

 private:
  HandlerIndex<ReportHandler> index_{std::span<const ReportHandler>(kReportHandlers)};
  ReportRun run_;
};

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
