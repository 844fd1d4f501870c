// CMainFrame: bars, panes, the dialog bar's lists, help and timers.
#include "shell/mainfrm.h"

#include "browsers/runner.h"

#include "core/company/company.h"
#include "core/values/date.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/company/sysutil.h"
#include "dialogs/basedlg.h"
#include "dialogs/keyroute.h"
#include "dialogs/metrics.h"
#include "ids/commands.h"
#include "platform/ui/dc.h"
#include "model/accounts/acc.h"
#include "model/vouchers/store/voulist.h"
#include "model/vouchers/buffer/voutype.h"

namespace shell {

namespace {
constexpr int kTimerFreeSpace = 120, kTimerTutorial = 101;
const std::vector<std::string> kPaneSizes = {"V : 00000000", "Cur Date : 00/00/0000 ", "Last Date : 00/00/0000 ",
                                             "Locked Up To : 00/00/0000 "};
}  // namespace

bool CBarDlg::OnInitDialog() {
  ledger.Attach(*this, dlgid::bar::Ledger);
  return false;
}

// Only the title is set here. bars_ stays null until Create, which is why UpdateStatusPanes,
// RefreshWatches and Redraw test it before use.
CMainFrame::CMainFrame(CommandTable& commands) : commands_(commands) {
  window_.SetTitle(CMainView::FrameTitle());
}

// The panel goes first, while bars_ and window_ still exist; the members themselves are destroyed
// only after this body.
CMainFrame::~CMainFrame() { bar_.DestroyPanel(); }

void CMainFrame::Create() {
  bars_ = std::make_unique<ui::FrameBars>(window_);
  ui::FrameBars& b = *bars_;
  // Running a command and asking for its state both go through the command table, so a menu item,
  // a button and an accelerator with the same id act alike.
  b.SetCommandSink([this](int id) { commands_.Run(id); },
                   [this](int id) {
                     CmdState s = commands_.State(id);
                     return ui::CommandUi{s.enabled, s.checked};
                   });
  // Each resource is optional: one that fails to load leaves its bar or key table unset and the
  // rest of the frame is still built.
  if (auto menu = ui::LoadMenu(128)) b.SetMenu(*menu);
  if (auto tools = ui::LoadToolbar(128)) b.SetToolbar(*tools);
  if (auto keys = ui::LoadAccelerators(128)) b.SetAccelerators(*keys);
  b.AddDialogBar(bar_);
  bar_.On(dlgid::bar::Ledger, ui::kSelChange, [this] { OnLedgerSel(); });
  bar_.On(dlgid::bar::Registers, ui::kSelChange, [this] { OnRegisterSel(); });
  b.SetPanes(kPaneSizes);
  b.SetViewPaint([this](ui::DC& dc, const ui::Rect& r) {
    view_.Paint(dc, r);
    window_.SetTitle(CMainView::FrameTitle());
  });
  b.SetViewMouse([this](int x, int y, bool right) { view_.Click(x, y, right); });
  b.SetViewKey([this](int vk, ui::KeyMods mods) { return view_.Key(vk, mods); });
  // The view reaches the frame only through these hooks. They use bars_ without a test, so they
  // are set here, after the bars are made.
  view_.hooks.invalidate = [this] { bars_->InvalidateView(); };
  view_.hooks.invalidateWatches = [this] { RefreshWatches(); };
  b.SetCloseQuery([this] { return QueryClose(); });
  // Restored or maximised: the browser window is laid out again at its next pass.
  window_.SetRestoredHandler([this] {
    restored_ = true;
    browsers::Runner().RequestRelayout();
  });
  commands_.Register(cmdid::ContextHelp, [this] { OnHelp(); });
  commands_.Register(cmdid::internal::Tutorial, [this] { OnTutorial(); });
  // Options > Toolbar and Status Bar: show or hide the bar, ticked while shown.
  commands_.Register(cmdid::ViewToolbar, [this] { bars_->ShowToolbar(!bars_->ToolbarShown()); });
  commands_.RegisterUpdate(cmdid::ViewToolbar, [this] { return CmdState{true, bars_->ToolbarShown()}; });
  commands_.Register(cmdid::ViewStatusBar, [this] { bars_->ShowStatusBar(!bars_->StatusBarShown()); });
  commands_.RegisterUpdate(cmdid::ViewStatusBar, [this] { return CmdState{true, bars_->StatusBarShown()}; });
  b.SetTimer(kTimerFreeSpace, 10000, [this] { OnTimer120(); });
  UpdateStatusPanes();
}

void CMainFrame::MinimiseAndWait() {
  // Cleared before the window is minimised: cleared afterwards, it could wipe out a restore that
  // had already come in, and the wait below would go on. Closing the company ends the wait too.
  restored_ = false;
  if (!window_.Minimize()) return;
  ui::RunEventsUntil([this] { return restored_ || !core::Company().isOpen; });
}

void CMainFrame::Show() {
  window_.ShowMaximized();
  // The shared fonts follow the height of the maximised window.
  ui::Bitmap probe = ui::Bitmap::Create(8, 8);
  // The small bitmap only provides a device context to measure the font with; nothing drawn on it
  // is shown. The view height is read after the window is maximised, since the fit depends on it.
  ui::DC dc(probe);
  dc.SelectFont(ui::Font::DialogFont());
  dialogs::Metrics().Fit(dc, window_.ViewRect().Height());
}

void CMainFrame::UpdateStatusPanes() {
  if (!bars_) return;
  core::CCompany& c = core::Company();
  if (!c.isOpen) {
    // With no company the four panes are blanked, so nothing of the closed one stays on screen.
    for (int pane = 1; pane <= 4; ++pane) bars_->SetPaneText(pane, "");
    return;
  }
  bars_->SetPaneText(1, "V:" + std::to_string(model::VouList().curYearCount));
  bars_->SetPaneText(2, std::string("CurDate:") + core::DateText(c.hdr.curDate));
  // The latest voucher now; the header's date never goes back on a delete.
  const int32_t last = model::VouList().LastVoucherDate();
  // A negative date is the store's answer for no vouchers at all.
  bars_->SetPaneText(3, last < 0 ? std::string("No Vouchers") : std::string("MaxDate:") + core::DateText(last));
  // lockDate is one day past the last locked day: a stored 101 shows the date of day 100. Zero or
  // less means nothing is locked.
  bars_->SetPaneText(4, c.hdr.lockDate > 0 ? std::string("Locked Up To:") + core::DateText(c.hdr.lockDate - 1)
                                           : std::string("Data Not Locked"));
}

void CMainFrame::InitLedgerCombo() {
  bar_.ledger.Init(&model::AccList().NameIndex(), 0);
}

void CMainFrame::RefreshLedgerCombo() {
  if (!core::Company().isOpen) {
    // The list is detached before the fill, so the combo no longer points at the accounts of a
    // company that has closed.
    bar_.ledger.SetList(nullptr);
    bar_.ledger.Fill();
    return;
  }
  model::AccList().FilterByKind(0);
  bar_.ledger.SetList(&model::AccList().NameIndex());
  bar_.ledger.Fill();
}

// names and data grow in step, one value for each row, and OnRegisterSel reads the value back. -1
// is the daybook, -2 the item register, and zero or more is an index into kVouType. The index is
// stored because skipped types shift the rows: if type 3 alone is left out, type 4 stands in row 4
// below Daybook and types 0 to 2, where it would otherwise be in row 5. With no company open the
// list becomes empty.
void CMainFrame::FillRegistersCombo() {
  core::CCompany& c = core::Company();
  std::vector<std::string> names;
  std::vector<int64_t> data;
  if (c.isOpen) {
    names.push_back("Daybook"), data.push_back(-1);
    if (c.hdr.isInv) names.push_back("Item Register"), data.push_back(-2);
    for (int t = 0; t < model::kVouTypeCount; ++t) {
      if (!c.hdr.isInv && model::kVouType[t].invOnly) continue;
      names.push_back(model::kVouType[t].name), data.push_back(t);
    }
  }
  bar_.SetStrings(dlgid::bar::Registers, names, data);
}

void CMainFrame::RefreshWatches() {
  if (bars_) bars_->InvalidateView();
}

void CMainFrame::Redraw() {
  window_.SetTitle(CMainView::FrameTitle());
  UpdateStatusPanes();
  if (bars_) bars_->InvalidateView();
}

void CMainFrame::OnLedgerSel() {
  if (!core::Company().isOpen) return;
  int32_t account = bar_.ledger.GetSelId();
  // A negative id means no account is selected. The user's monthlySummary setting then picks the
  // balance or the ledger browser.
  if (account < 0 || !hooks.openBrowser) return;
  hooks.openBrowser(core::Company().CurUser().monthlySummary ? "AccBal" : "AccLed", account);
}

void CMainFrame::OnRegisterSel() {
  if (!core::Company().isOpen || !hooks.openBrowser) return;
  int sel = bar_.GetCurSel(dlgid::bar::Registers);
  if (sel < 0) return;
  int64_t data = bar_.GetItemData(dlgid::bar::Registers, sel);
  bool monthly = core::Company().CurUser().monthlySummary != 0;
  // These values must match those stored by FillRegistersCombo. The item register opens the same
  // browser whatever the monthly setting, and a type is checked against the table's size before it
  // is used as an index. The account passed is -1, as no single ledger is meant.
  if (data == -2) hooks.openBrowser("regItem", -1);
  else if (data == -1) hooks.openBrowser(monthly ? "balDaybook" : "daybook", -1);
  else if (data >= 0 && data < model::kVouTypeCount)
    hooks.openBrowser(monthly ? model::kVouType[data].regBalBr : model::kVouType[data].regBr, -1);
}

void CMainFrame::OnHelp() {
  dialogs::KeyRouting& keys = dialogs::Keys();
  // A dialog that holds the keys shows its own help. A target that is not a CBaseDlg falls through
  // to the program's current topic.
  if (keys.keyWnd && keys.mode == dialogs::kKeyDialog && keys.targets[dialogs::kKeyDialog]) {
    if (auto* dlg = dynamic_cast<dialogs::CBaseDlg*>(keys.targets[dialogs::kKeyDialog])) {
      dlg->ShowHelp();
      return;
    }
  }
  std::string topic = core::Global().helpTopic;
  dialogs::ShowHelpTopic(topic.empty() ? "index.htm" : topic);
}

void CMainFrame::OnTimer120() {
  // OnTutorial's timer shares this flag, so neither timer's work starts inside the other's or
  // inside itself.
  if (inTimer_) return;
  inTimer_ = true;
  if (core::Global().serverComputer) {
    // The tick starts at 0, so the first call measures the disk and the next measurement comes 600
    // calls later.
    if (freeSpaceTick_ == 0 && core::DiskFreeSpace(core::Global().DataPath()) < kMinFreeSpace) {
      // The message names a drive letter; the data root's first character stands for it.
      const std::string& root = core::Global().DataPath();
      core::MsgBoxIdWarn(57703, int(root.empty() ? '/' : root[0]), 6);
      core::Global().Fatal();
    }
    freeSpaceTick_ = (freeSpaceTick_ + 1) % 600;
  }
  // Other computers add vouchers too: the store counts the year's vouchers
  // again at its next posting, and the "V:" pane shows that count.
  if (recountTick_ == 0) model::VouList().recountDue = true;
  // This count runs on every computer, unlike the free-space count above, which advances only on
  // the server computer.
  recountTick_ = (recountTick_ + 1) % 600;
  inTimer_ = false;
}

void CMainFrame::OnTutorial() {
  bars_->SetTimer(kTimerTutorial, 10, [this] {
    // Not while a browser window holds its open result table.
    if (inTimer_ || browsers::Runner().Depth() > 0) return;
    inTimer_ = true;
    // The timer repeats for as long as a step is hooked up and stops itself once there is none.
    if (hooks.tutorialStep) hooks.tutorialStep();
    else bars_->KillTimer(kTimerTutorial);
    inTimer_ = false;
  });
}

bool CMainFrame::QueryClose() {
  // Answering no keeps the window open. Shutdown has run by the time true lets the window close.
  if (!core::MsgBoxIdYesNo(57734)) return false;
  core::Global().Shutdown();
  return true;
}

}  // namespace shell
