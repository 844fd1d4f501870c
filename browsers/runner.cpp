// The browser runner's passes and end codes.
#include "browsers/runner.h"

#include "browsers/br_layout.h"
#include "browsers/defbrmode.h"
#include <algorithm>

#include "core/store/actlog.h"
#include "core/company/company.h"
#include "core/values/date.h"
#include "core/company/global.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/store/sync.h"
#include "core/values/textutil.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"
#include "script/script.h"

namespace browsers {

namespace {

using script::KsbFile;
namespace brw = script::brw;

// Activity-trail events of a browser's showing, and the refusal to edit a
// locked account.
constexpr int kTrailBrowserOpen = 3, kTrailBrowserClose = 4;
constexpr int kMsgAccLocked = 1283;
// What one browser run counts against a script's step limit (set only where
// damaged or hostile scripts run): its tables and the user's files cost far
// more than a statement.
constexpr uint64_t kBrowserRunSteps = 50;

int32_t Word(const uint8_t* rec, int off) { return script::GetWord(rec, off); }


// A per-user file of the current user in the company folder; empty without
// an open company (nothing is then read or written).
std::string UserBrFile(const std::string& name) {
  return core::Global().CompanyPath().empty() ? std::string() : core::Company().UserFileName(name);
}

// The predefined group whose custom columns an account-ledger browser shares
// (-1: the browser's own file).
int CusColsGroup(const BrDef& def, script::CScript& s) {
  if (!(def.flags & kBrAccLed)) return -1;
  const int32_t acc = s.ActivePeriod().curAcc;
  return acc >= 0 && model::AccList().IsLive(acc) ? model::AccList().GetTopGroup(acc) : -1;
}

// False when the handler was stopped before it finished (run_watch.h): what
// it built is not shown.
bool RunHandler(script::CScript& s, const uint8_t* rec, int off, script::BrowseContext& ctx) {
  const int32_t first = Word(rec, off);
  if (first < 0) return true;
  script::RunArgs args;
  args.browse = &ctx;
  s.Exec(first, args);
  return !s.RunStopped();
}

// A report whose handlers make no definition would show nothing: said,
// naming the report and whether its attribute handler is missing or never
// calls brSetAttrib.
void TellNoDefinition(script::CScript& s, const uint8_t* rec) {
  const std::string name = script::GetText(rec, brw::kName, brw::kNameSize);
  const std::string mode = script::GetText(rec, brw::kMode, brw::kModeSize);
  const char* why = Word(rec, brw::kAttrib) < 0 ? "has no \"on attrib\" handler, and no other handler of it"
                                                 : "has an \"on attrib\" handler, but no handler of it";
  core::MsgBoxIdWarn(kMsgNoDefinition, mode.empty() ? name : mode, name, s.GetName(), why);
}

}  // namespace

bool HasCommandHandler(const BrDef& def) {
  if (!def.script || !def.script->IsLoaded()) return false;
  const KsbFile& f = def.script->File();
  if (def.browserIndex < 0 || def.browserIndex >= f.Count(script::kTabBrowsers)) return false;
  return Word(f.Rec(script::kTabBrowsers, def.browserIndex), brw::kCommand) >= 0;
}

BrRunner& Runner() {
  static BrRunner runner;
  return runner;
}

void SelectBr(script::CScript& s) {
  if (!s.IsLoaded()) return;
  const KsbFile& f = s.File();
  core::PickRequest req;
  req.caption = "Select Browser";
  for (int b = 0; b < f.Count(script::kTabBrowsers); ++b)
    req.rows.emplace_back(script::GetText(f.Rec(script::kTabBrowsers, b), brw::kName, brw::kNameSize), b);
  if (req.rows.empty() || !core::GetHost().PickFromList(req) || req.chosen.empty()) return;
  const int chosen = req.chosen.front();
  if (chosen >= 0 && chosen < f.Count(script::kTabBrowsers)) Runner().RunBrowser(s, chosen, 0);
}

int FindBrGroup(const script::CScript& s, const std::string& name) {
  const KsbFile& f = s.File();
  for (int g = 0; g < f.Count(script::kTabGroups); ++g)
    if (core::EqualNoCase(script::GetText(f.Rec(script::kTabGroups, g), script::group::kName, script::group::kNameSize), name))
      return g;
  return -1;
}

void BrRunner::RunGroup(script::CScript& s, int group, int skipParam) {
  const KsbFile& f = s.File();
  if (group < 0 || group >= f.Count(script::kTabGroups)) return;
  const int32_t def = Word(f.Rec(script::kTabGroups, group), script::group::kDefault);
  if (def < 0 || def >= f.Count(script::kTabBrowsers)) return;
  RunBrowser(s, GetDefBrMode(s, group, def), skipParam);
}

void BrRunner::OpenBrowser(script::CScript& s, const std::string& name, int skipParam) {
  RunGroup(s, FindBrGroup(s, name), skipParam);
}

ReportNeed BrRunner::NeedOf(const script::CScript& s, int index) {
  const script::CScript* browse = browseScript ? browseScript() : nullptr;
  if (&s != browse || !s.IsLoaded()) return ReportNeed{};
  const KsbFile& f = s.File();
  if (index < 0 || index >= f.Count(script::kTabBrowsers)) return ReportNeed{};
  const int32_t group = Word(f.Rec(script::kTabBrowsers, index), brw::kGroup);
  if (group < 0 || group >= f.Count(script::kTabGroups)) return ReportNeed{};
  return NeedOfGroup(script::GetText(f.Rec(script::kTabGroups, group), script::group::kName, script::group::kNameSize));
}

void BrRunner::RunBrowser(script::CScript& s, int index, int skipParam, const SvBrFile* saved) {
  const KsbFile& f = s.File();
  if (!s.IsLoaded() || index < 0 || index >= f.Count(script::kTabBrowsers)) return;
  // Refused before its parameters are asked.
  if (!MayRun(s, index, 1)) return;
  const uint8_t* rec = f.Rec(script::kTabBrowsers, index);
  const bool param = !skipParam && (depth_ == 0 || s.nestedParam) && Word(rec, brw::kParam) >= 0 &&
                     (!saved || saved->Int(kSvAskParams));
  s.nestedParam = 0;
  s.stopFlag = 0;
  script::BrowseContext paramCtx;
  paramCtx.script = &s;
  const Enter entered(*this, paramCtx);
  for (;;) {
    // Each asking of the parameters counts too: past the limit no handler
    // runs, so none could end this loop by stopping.
    if (!s.ChargeSteps(kBrowserRunSteps)) return;
    if (param) {
      if (!RunHandler(s, rec, brw::kParam, paramCtx) || s.stopFlag || !s.IsLoaded()) return;
    }
    // A private period: the program period at the outermost run, the
    // running browser's period (with its drill-down account and changed
    // dates) for a nested one.
    script::Period* const before = &s.ActivePeriod();
    const script::Period program = script::CScript::ProgramPeriod();
    script::Period mine = depth_ > 0 ? s.ActivePeriod() : program;
    s.UsePeriod(&mine);
    int32_t next = index;
    for (;;) {
      ++depth_;
      const int again = RunBrOnce(s, next, &next, next == index ? saved : nullptr);
      --depth_;
      if (!again || !s.IsLoaded()) break;
    }
    s.UsePeriod(before == &script::CScript::BasePeriod() ? nullptr : before);
    script::CScript::ProgramPeriod() = program;
    const int32_t group = next >= 0 && next < f.Count(script::kTabBrowsers)
                              ? Word(f.Rec(script::kTabBrowsers, next), brw::kGroup) : -1;
    if (group >= 0) SetDefBrMode(group, next);
    if (!param) return;
    s.stopFlag = 0;
  }
}

// The columns the script declares: its dynamic list, or the browser's own.
static std::vector<ColSource> ColumnSources(const script::BrowseContext& ctx, const uint8_t* rec, bool fromDyn) {
  std::vector<ColSource> src;
  if (fromDyn) {
    src = ctx.dynCols;
  } else {
    const int n = std::clamp<int32_t>(Word(rec, brw::kColCount), 0, brw::kMaxCols);
    for (int i = 0; i < n; ++i) {
      const int at = brw::kCols + i * brw::kColSize;
      ColSource c;
      c.title = script::GetText(rec, at + brw::kColTitle, brw::kColTitleSize);
      c.type = Word(rec, at + brw::kColType);
      c.width = Word(rec, at + brw::kColWidth);
      c.attrib = script::GetText(rec, at + brw::kColKeywords, brw::kColKeywordsSize);
      src.push_back(c);
    }
  }
  return src;
}

// Account and label columns offer the accounts' custom fields.
static bool HasAccountColumns(const std::vector<ColSource>& src) {
  return std::any_of(src.begin(), src.end(), [](const ColSource& c) { return c.type == kColTypeAccount || c.type == kColTypeLabel; });
}

bool BrRunner::BuildColumns(script::CScript& s, script::BrowseContext& ctx, const uint8_t* rec, bool fromDyn) {
  const std::vector<ColSource> src = ColumnSources(ctx, rec, fromDyn);
  ctx.run.cols = NewBrColsFromScript(src, ctx.run.def.cusCols.data(), std::clamp(ctx.run.def.cusCount, 0, kMaxCusCols));
  for (const BrCol& c : ctx.run.cols)
    if (c.type == kColTypeAccount || c.type == kColTypeLabel) ctx.run.def.flags |= kBrCusAcc;
  (void)s;
  return true;
}

bool BrRunner::Pass(script::CScript& s, script::BrowseContext& ctx, const uint8_t* rec) {
  core::CProgressMsg& progress = core::Global().progress;
  progress.Start("Generating browser data ...");
  if (Word(rec, brw::kPerRun) >= 0) {
    if (!RunHandler(s, rec, brw::kPerRun, ctx)) {
      progress.End();
      return false;
    }
    BuildColumns(s, ctx, rec, true);
  }
  ctx.run.range[0] = s.ActivePeriod().from;
  ctx.run.range[1] = s.ActivePeriod().to;
  ctx.run.chosen = s.ActivePeriod().curAcc;
  if (!BrStartPass(ctx.run)) {
    progress.End();
    core::MsgBoxId(57717);
    return false;
  }
  // The user's own layout of this browser (column places and widths,
  // letter texts, option values).
  if (!ctx.saved)
    LoadBrLayout(UserBrFile(BrLayoutName(Word(rec, brw::kId))), Word(rec, brw::kVersion),
                 script::GetText(rec, brw::kName, brw::kNameSize), ctx.run.def, ctx.run.cols);
  if (BrowserView* v = view.Get()) v->Setup(ctx);
  ctx.skipped = 0;
  // The row context starts empty; candidate accounts come from the first
  // four account or label columns.
  s.rowVoucher = nullptr;
  s.rowAccLine = s.rowItemLine = -1;
  int found = 0;
  for (int c = 0; c < 4; ++c) s.candAccount[c] = s.candColumn[c] = -1;
  for (int c = 0; c < ctx.run.ColCount() && found < 4; ++c)
    if (ctx.run.cols[size_t(c)].type == kColTypeAccount || ctx.run.cols[size_t(c)].type == kColTypeLabel)
      s.candColumn[found++] = c;
  if (found) ctx.run.def.flags |= kBrCusAcc;
  core::StartRead();
  const bool built = RunHandler(s, rec, brw::kRows, ctx);
  core::EndRead();
  BrEndRows(ctx.run);
  progress.End();
  // Rows of a stopped build are not the report: none is shown.
  if (!built) {
    ctx.run.table.Delete();
    return false;
  }
  if (ctx.run.table.Error()) {
    ctx.run.table.Delete();
    core::MsgBoxId(ctx.run.table.Error());
    return false;
  }
  return true;
}

void BrRunner::OpenByKind(int32_t value, int kind, const char* name) {
  (void)value;
  script::CScript* browse = browseScript ? browseScript() : nullptr;
  if (browse && kind >= 0) OpenBrowser(*browse, name, 0);
}

// The saved browser's settings over those the handlers made (the period was
// applied before them).
static void ApplySaved(const SvBrFile& sv, BrDef& def, std::vector<BrCol>& cols) {
  FilterBlock filter;
  filter.Load(sv.rec.data() + kSvFilter);
  // A stored block naming columns the browser lacks is dropped.
  bool fits = filter.setCount >= 0 && filter.setCount <= 4;
  for (int st = 0; fits && st < filter.setCount; ++st) {
    const FilterSet& set = filter.sets[size_t(st)];
    fits = set.condCount >= 0 && set.condCount <= 5;
    for (int c = 0; fits && c < set.condCount; ++c)
      fits = set.conds[size_t(c)].column >= 0 && size_t(set.conds[size_t(c)].column) < cols.size();
  }
  if (fits) def.filter = filter;
  def.vouSel = uint32_t(sv.Int(kSvVouSel));
  for (size_t k = 0; k < 3; ++k) {
    const int32_t col = sv.Int(kSvSortKeys + 8 * k);
    def.sortKeys[k] = SortKey{col >= 0 && size_t(col) < cols.size() ? col : -1, sv.Int(kSvSortKeys + 8 * k + 4)};
  }
  def.title = sv.Name();
  for (size_t i = 0; i < def.optValues.size(); ++i) def.optValues[i] = sv.Int(kSvOptValues + 4 * i);
  const size_t n = std::min(cols.size(), sv.cols.size());
  for (size_t i = 0; i < n; ++i) {
    cols[i].flags = (cols[i].flags & ~kColStoredBits) | (uint32_t(sv.cols[i].flags) & kColStoredBits);
    cols[i].pos = sv.cols[i].pos;
    cols[i].pixelWidth = sv.cols[i].pixelWidth;
    cols[i].printWidth = sv.cols[i].printWidth;
  }
}

// The saved browser's period and account, taken before the handlers run.
static void TakeSavedPeriod(const SvBrFile& saved, script::Period& p) {
  p.from = saved.Int(kSvFrom);
  p.to = saved.Int(kSvTo);
  p.curAcc = saved.Int(kSvCurAcc);
  p.yearStart = core::RangeYearStart(core::DateRange{p.from, p.to});
}

// The saved browser's header and footer texts and its custom columns over
// those of the setup handler.
static void TakeSavedTexts(const SvBrFile& saved, script::CScript::CustomColumns& mem, BrDef& def) {
  if (!saved.header.empty()) def.headerText = saved.header;
  if (!saved.footer.empty()) def.footerText = saved.footer;
  // Columns the user changed in this run of the saved browser (end code
  // 108) come from the script's memory; otherwise the saved record's.
  if (mem.kept) {
    def.cusCount = std::clamp(mem.count, 0, kMaxCusCols);
    for (size_t i = 0; i < def.cusCols.size(); ++i) def.cusCols[i] = CusCol{mem.slots[i][0], mem.slots[i][1]};
  } else {
    def.cusCount = std::clamp(saved.Int(kSvCusCount), 0, kMaxCusCols);
    for (size_t i = 0; i < def.cusCols.size(); ++i)
      def.cusCols[i] = CusCol{saved.Int(kSvCusCols + 8 * i), saved.Int(kSvCusCols + 8 * i + 4)};
  }
  mem.kept = 0;
}

// Where browser `index` stands among the script's browsers: its group's
// modes, its own index and mode name.
static void PlaceInGroup(script::CScript& s, int index, const uint8_t* rec, BrDef& def) {
  const KsbFile& f = s.File();
  const int32_t group = Word(rec, brw::kGroup);
  int sameGroup = 0;
  for (int b = 0; b < f.Count(script::kTabBrowsers); ++b)
    sameGroup += Word(f.Rec(script::kTabBrowsers, b), brw::kGroup) == group;
  def.hasModes = sameGroup > 1;
  def.browserIndex = index;
  def.script = &s;
  def.modeName = script::GetText(rec, brw::kMode, brw::kModeSize);
}

// The user's custom columns of the window kept in the script's memory, for
// the next run of the same saved browser (end code 108).
static void KeepCustomColumns(const BrDef& def, script::CScript::CustomColumns& mem) {
  mem.count = def.cusCount;
  for (size_t i = 0; i < def.cusCols.size(); ++i) {
    mem.slots[i][0] = def.cusCols[i].code;
    mem.slots[i][1] = def.cusCols[i].index;
  }
  mem.kept = 1;
}

std::string BrRunner::SetUpColumns(script::CScript& s, script::BrowseContext& ctx, const uint8_t* rec,
                                   const SvBrFile* saved) {
  BrDef& def = ctx.run.def;
  const int32_t brId = Word(rec, brw::kId), brVersion = Word(rec, brw::kVersion);
  // Account and label columns set the custom-field option when the columns
  // are built, below; the user's choice of fields is read back for them too
  // (a column handler's columns are not known yet: its file is read when
  // an earlier run wrote one).
  const bool dynamic = Word(rec, brw::kColumns) >= 0;
  const bool cusFields = (def.flags & kBrCusAny) || dynamic || HasAccountColumns(ColumnSources(ctx, rec, false));
  std::string cusPath = UserBrFile(BrCusColsName(brId, CusColsGroup(def, s)));
  if (!ctx.saved && cusFields) LoadBrCusCols(cusPath, brVersion, def);
  if (dynamic) RunHandler(s, rec, brw::kColumns, ctx);
  BuildColumns(s, ctx, rec, dynamic);
  def.optCount = std::clamp<int32_t>(Word(rec, brw::kOptCount), 0, brw::kMaxOpts);
  for (int i = 0; i < def.optCount; ++i) def.optValues[size_t(i)] = Word(rec, brw::kOpts + i * brw::kOptSize + 4);
  if (saved) ApplySaved(*saved, def, ctx.run.cols);
  return cusPath;
}

int BrRunner::ShowOnce(script::BrowseContext& ctx, const uint8_t* rec, const std::string& cusPath) {
  const BrDef& def = ctx.run.def;
  const int32_t brId = Word(rec, brw::kId), brVersion = Word(rec, brw::kVersion);
  core::ActLog().Add(kTrailBrowserOpen, brId, def.title);
  BrowserView* const v = view.Get();
  if (relayout_ && v) {
    relayout_ = false;
    v->LayoutAgain();
  }
  const int code = v ? v->Show(ctx) : kEndClose;
  core::ActLog().Add(kTrailBrowserClose, brId, def.title);
  if (!ctx.saved) {
    SaveBrLayout(UserBrFile(BrLayoutName(brId)), brVersion, def, ctx.run.cols);
    if (def.flags & kBrCusAny) SaveBrCusCols(cusPath, brVersion, def);
  }
  return code;
}

void BrRunner::OpenLedgerOf(script::Period& period, int32_t value) {
  period.curAcc = LabelIndex(value);
  const int g = model::AccList().IsLive(period.curAcc) ? model::AccList().GetGroup(period.curAcc) : -1;
  const int kind = g >= 0 ? model::GrpList().GetKind(g) : -1;
  if (kind == 0) OpenByKind(value, kind, "accLed");
  else if (kind == 1) OpenByKind(value, kind, "itemLed");
  else if (kind == 2) OpenByKind(value, kind, "CCAccLed");
}

void BrRunner::EditCurrentAccount(const script::Period& period) {
  const int32_t acc = period.curAcc;
  if (!editAccount || !model::AccList().IsLive(acc)) return;
  if (model::AccList().GetKind(acc) == 0 && model::AccList().IsLocked(acc)) {
    core::MsgBoxIdWarn(kMsgAccLocked);
    return;
  }
  if (!core::Sync().BeginExclusive()) return;
  editAccount(acc);
  core::Sync().EndExclusive();
}

BrRunner::AfterEnd BrRunner::ActOnEnd(script::CScript& s, script::BrowseContext& ctx, const uint8_t* rec, int code,
                                      int32_t value) {
  script::Period& period = s.ActivePeriod();
  const BrDef& def = ctx.run.def;
  switch (code) {
    case kEndClose: return AfterEnd::kLeave;
    case kEndCusCols:
    case kEndMode:
      // Another mode the user may not open leaves this one shown.
      if (!MayRun(s, value, 1)) break;
      if (code == kEndCusCols && ctx.saved) KeepCustomColumns(def, s.customColumns);
      return AfterEnd::kNext;
    case kEndAccount: OpenLedgerOf(period, value); break;
    case kEndAccBal:
    case kEndGrpLed:
    case kEndGrpBal: {
      const int32_t index = LabelIndex(value);
      period.curAcc = index;
      // An account's balances go by the kind of its group; the value is no
      // group of its own.
      const int group = code == kEndAccBal ? model::AccList().GetGroup(index) : index;
      if (model::GrpList().GetKind(group) == 0)
        OpenByKind(value, 0, code == kEndAccBal ? "AccBal" : code == kEndGrpLed ? "grpLed" : "GrpBal");
      break;
    }
    case kEndRegenerate: break;
    case kEndDateRange:
      if (dateRange) dateRange(period, def.flags);
      break;
    case kEndEditAcc: EditCurrentAccount(period); break;
    case kEndSave:
      if (saveBrowser) saveBrowser(ctx);
      break;
    case kEndCloseAll: closeAll_ = 1; break;
    case kEndMenuCmd:
      s.nestedParam = 1;
      if (runMenuCommand) runMenuCommand(s, value, ctx);
      break;
    default:
      s.eventValue = code;
      RunHandler(s, rec, brw::kCommand, ctx);
      break;
  }
  return AfterEnd::kStay;
}

int BrRunner::RunBrOnce(script::CScript& s, int index, int32_t* next, const SvBrFile* saved) {
  const KsbFile& f = s.File();
  if (index < 0 || index >= f.Count(script::kTabBrowsers)) return 0;
  if (!MayRun(s, index, 1)) return 0;
  if (!s.ChargeSteps(kBrowserRunSteps)) return 0;
  const uint8_t* rec = f.Rec(script::kTabBrowsers, index);
  script::BrowseContext ctx;  // expansion map and parameter pair start cleared
  ctx.script = &s;
  ctx.index = index;
  ctx.saved = saved ? 1 : 0;
  const Enter entered(*this, ctx);
  if (saved) TakeSavedPeriod(*saved, s.ActivePeriod());
  // Either handler may make the definition (brSetAttrib).
  if (!RunHandler(s, rec, brw::kAttrib, ctx) || !RunHandler(s, rec, brw::kSetup, ctx) || ctx.stop) return 0;
  if (!ctx.defCreated) {
    TellNoDefinition(s, rec);
    return 0;
  }
  BrDef& def = ctx.run.def;
  if (saved) TakeSavedTexts(*saved, s.customColumns, def);
  const std::string cusPath = SetUpColumns(s, ctx, rec, saved);
  if (s.RunStopped()) return 0;  // its columns handler
  PlaceInGroup(s, index, rec, def);
  // A voucher browser needs its id and status columns; without them it is
  // refused with a message naming it (not a stop of the program).
  if ((def.flags & kBrVou) && (ctx.run.cols.size() < 2 || ctx.run.cols[0].type != kColTypeVoucher ||
                                 ctx.run.cols[1].type != kColTypeStatus)) {
    core::MsgBoxIdWarn(kMsgBadVoucherBrowser, script::GetText(rec, brw::kName, brw::kNameSize));
    return 0;
  }
  // Pass after pass until an end code leaves: build the rows, show them, act.
  closeAll_ = 0;
  while (!closeAll_) {
    if (!Pass(s, ctx, rec)) break;
    const int code = ShowOnce(ctx, rec, cusPath);
    const int32_t value = view.Get() ? view.Get()->DrillValue() : 0;
    drill_ = value;
    ctx.run.table.Delete();
    // The whole program waits minimised (without a result table held open);
    // the code is then acted on as any other command of the window.
    if (code == kEndMinimise && minimise) minimise();
    const AfterEnd after = ActOnEnd(s, ctx, rec, code, value);
    if (after == AfterEnd::kNext) {
      *next = value;
      return 1;
    }
    if (after == AfterEnd::kLeave) break;
  }
  return 0;
}

}  // namespace browsers
