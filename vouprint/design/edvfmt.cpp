// The designer dialog: builds the page view over its working copy, routes
// the mouse, the arrow keys and the buttons to it, and opens the format's
// other editors.
#include "vouprint/design/edvfmt.h"

#include "core/host/msgbox.h"
#include "dialogs/dlglayout.h"
#include "ids/dialogs/vouprint.h"
#include "vouprint/design/columndlgs.h"
#include "vouprint/design/copiesdlg.h"
#include "vouprint/design/sectiondlgs.h"
#include "vouprint/design/vfmtedit.h"
#include "vouprint/design/vfmtopt.h"
#include "vouprint/design/vfmtpaint.h"

namespace vouprint {

namespace ed_v_fmt = dlgid::ed_v_fmt;

namespace {

// FitDlgToView gets this array together with its computed size, so adding a button here needs no
// count changed elsewhere.
constexpr int kButtons[] = {ui::kIdOk,          ui::kIdCancel,       ed_v_fmt::ZoomIn,    ed_v_fmt::ZoomOut,
                            ed_v_fmt::Columns,  ed_v_fmt::Options,   ed_v_fmt::AddField,  ed_v_fmt::DeleteField,
                            ed_v_fmt::EditField, ed_v_fmt::AddLoop,  ed_v_fmt::EditLoop,  ed_v_fmt::DeleteLoop,
                            ed_v_fmt::MoveUp,   ed_v_fmt::MoveDown,  ed_v_fmt::Copies,    ed_v_fmt::Variables};

// Both scroll bars share this mapping. OnInitDialog registers four codes, so the default stands
// for page down.
VFmtView::ScrollCode CodeOf(int sb) {
  switch (sb) {
    case ui::kSbLineUp: return VFmtView::kLineBack;
    case ui::kSbLineDown: return VFmtView::kLineFwd;
    case ui::kSbPageUp: return VFmtView::kPageBack;
    default: return VFmtView::kPageFwd;
  }
}

}  // namespace

// The view is tied to work_ before the body fills it, so nothing may be laid out until the copy is
// made; the first DrawPage comes in OnInitDialog. The editors opened from here change work_, and
// the caller's format is written only in OnOK.
CEdVFmt::CEdVFmt(VPrnFmt& format, const DesignHooks& hooks, ui::WindowHandle parent)
    : CBaseDlg(ed_v_fmt::kDialog, parent, "DLG_ED_VFMT.HTM"), fmt_(format), hooks_(hooks), view_(work_) {
  CVouPrn::CopyFormat(work_, format, 1);
}

bool CEdVFmt::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  PlaceControls();
  SetOwnerDraw(ed_v_fmt::Page, [this](ui::DC& dc, const ui::Rect& client) { PaintPage(dc, client, view_, work_); });
  SetOwnerMouse(ed_v_fmt::Page, [this](const ui::MouseEvent& e) { OnMouse(e); });
  for (int code : {ui::kSbLineUp, ui::kSbLineDown, ui::kSbPageUp, ui::kSbPageDown}) {
    On(ed_v_fmt::HScroll, code, [this, code] {
      view_.ScrollH(CodeOf(code));
      DrawPage();
    });
    On(ed_v_fmt::VScroll, code, [this, code] {
      view_.ScrollV(CodeOf(code));
      DrawPage();
    });
  }
  SetCheck(ed_v_fmt::DiffHdr, work_.isDiffHdr ? 1 : 0);
  SetCheck(ed_v_fmt::DiffFtr, work_.isDiffFtr ? 1 : 0);
  OnClick(ed_v_fmt::DiffHdr, [this] { UpdateHdrFtrView(), DrawPage(); });
  OnClick(ed_v_fmt::DiffFtr, [this] { UpdateHdrFtrView(), DrawPage(); });
  struct Radio {
    int id;
    bool* flag;
    bool value;
  };
  // Each radio pairs a view flag with the value it sets. The handler captures the entry by value,
  // because the list is gone after the loop, while the flag pointers stay good as long as view_
  // does.
  for (Radio r : {Radio{ed_v_fmt::FirstHdr, &view_.showFirstHeader, true}, Radio{ed_v_fmt::RestHdr, &view_.showFirstHeader, false},
                  Radio{ed_v_fmt::LastFtr, &view_.showLastFooter, true}, Radio{ed_v_fmt::RestFtr, &view_.showLastFooter, false}}) {
    OnClick(r.id, [this, r] {
      *r.flag = r.value;
      DrawPage();
    });
  }
  OnClick(ed_v_fmt::ZoomIn, [this] { view_.ZoomIn(), DrawPage(); });
  OnClick(ed_v_fmt::ZoomOut, [this] { view_.ZoomOut(), DrawPage(); });
  OnClick(ed_v_fmt::Columns, [this] {
    CLstVFmtCol dlg(work_, hooks_);
    // The columns dialog writes to work_ only on OK, so a cancelled one needs no redraw.
    if (dlg.DoModal() == ui::kIdOk) DrawPage();
  });
  OnClick(ed_v_fmt::Options, [this] { EditOptions(); });
  OnClick(ed_v_fmt::AddField, [this] {
    const VFmtHit* h = view_.Selected();
    if (!h || !h->section) return;
    VPrnSection* s = h->section;
    if (!AddField(*s)) {
      core::MsgBoxIdWarn(kMsgTooManyFields, VPrnSection::kMaxTexts);
      return;
    }
    // The new text is taken to be the section's last, and its index goes to the redraw along with
    // the section.
    DrawPage(s, int(s->texts.size()) - 1);
  });
  OnClick(ed_v_fmt::DeleteField, [this] {
    const VFmtHit* h = view_.Selected();
    if (!h || (h->kind != VFmtHit::kHdrFtrText && h->kind != VFmtHit::kBodyText)) return;
    // The hit is copied before the question is asked, so the deletion uses the field that was
    // selected then and not whatever the view's pointer refers to after the box closes.
    const VFmtHit hit = *h;
    if (core::MsgBoxIdYesNo(kMsgAskDelete, "the selected field") != 1) return;
    DeleteField(*hit.section, hit.item);
    DrawPage();
  });
  OnClick(ed_v_fmt::EditField, [this] { EditField(); });
  OnClick(ed_v_fmt::AddLoop, [this] {
    if (AddLoop(work_)) DrawPage();
  });
  OnClick(ed_v_fmt::EditLoop, [this] { EditLoop(); });
  OnClick(ed_v_fmt::DeleteLoop, [this] {
    const VFmtHit* h = view_.Selected();
    // The last remaining loop cannot be deleted, and hits outside a loop, with a negative body,
    // are ignored.
    if (!h || h->body < 0 || work_.surface.size() < 2) return;
    const int body = h->body;
    if (core::MsgBoxIdYesNo(kMsgAskDelete, "the selected loop") != 1) return;
    DeleteLoop(work_, body);
    DrawPage();
  });
  auto move = [this](int dir) {
    const VFmtHit* h = view_.Selected();
    if (!h || h->body < 0) return;
    if (MoveLoop(work_, h->body, dir)) DrawPage();
  };
  OnClick(ed_v_fmt::MoveUp, [move] { move(-1); });
  OnClick(ed_v_fmt::MoveDown, [move] { move(1); });
  OnClick(ed_v_fmt::Copies, [this] {
    CCopiesDlg dlg(work_);
    dlg.DoModal();
  });
  OnClick(ed_v_fmt::Variables, [this] {
    if (!hooks_.editNotes) return;
    // The hook edits a copy, so work_.expr changes only when it reports success, and is then cut
    // to kExprWidth - 1 bytes.
    std::string text = work_.expr;
    if (hooks_.editNotes(text, kNotesVariables)) work_.expr = text.substr(0, VPrnFmt::kExprWidth - 1);
  });

  view_.showFirstHeader = work_.isDiffHdr != 0;
  CheckRadio(ed_v_fmt::FirstHdr, ed_v_fmt::RestHdr, work_.isDiffHdr ? ed_v_fmt::FirstHdr : ed_v_fmt::RestHdr);
  CheckRadio(ed_v_fmt::LastFtr, ed_v_fmt::RestFtr, ed_v_fmt::RestFtr);
  // Runs after the radios are preset and has the last word: where a box is ticked, the first-page
  // header or last-page footer is the one shown to begin with.
  UpdateHdrFtrView();
  DrawPage();
  UpdateButtons();
  SetWindowText("Edit Voucher Format '" + work_.name + "'");
  return true;
}

// The order matters, as each step uses a control placed before it: the footer row sits against the
// group, the header row against the footer row, and the horizontal bar against the header row. The
// vertical bar is moved before either bar is stretched to meet the other, and the page is
// stretched last to fill up to both. If the dialog cannot be fitted, the layout is left alone.
void CEdVFmt::PlaceControls() {
  if (!dialogs::FitDlgToView(*this, 1, -1, kButtons, int(std::size(kButtons)), nullptr)) return;
  for (int id : {ed_v_fmt::DiffFtr, ed_v_fmt::LastFtr, ed_v_fmt::RestFtr}) dialogs::MoveCtrlBottom(*this, id, ed_v_fmt::Group, true);
  for (int id : {ed_v_fmt::DiffHdr, ed_v_fmt::FirstHdr, ed_v_fmt::RestHdr}) dialogs::MoveCtrlBottom(*this, id, ed_v_fmt::DiffFtr, false);
  dialogs::MoveCtrlBottom(*this, ed_v_fmt::HScroll, ed_v_fmt::DiffHdr, false);
  dialogs::MoveCtrlRight(*this, ed_v_fmt::VScroll, ed_v_fmt::Group, true);
  dialogs::StretchCtrlBottom(*this, ed_v_fmt::VScroll, ed_v_fmt::HScroll, false);
  dialogs::StretchCtrlRight(*this, ed_v_fmt::HScroll, ed_v_fmt::VScroll, false);
  dialogs::StretchCtrlRight(*this, ed_v_fmt::Page, ed_v_fmt::VScroll, false);
  dialogs::StretchCtrlBottom(*this, ed_v_fmt::Page, ed_v_fmt::HScroll, false);
}

// The choice between first and remaining pages is offered only while the matching box is ticked.
// Both pairs are reset on each call, so toggling the footer box also returns a ticked header to
// its first-page version. The boxes reach work_ only in OnOK.
void CEdVFmt::UpdateHdrFtrView() {
  const bool hdr = GetCheck(ed_v_fmt::DiffHdr) != 0, ftr = GetCheck(ed_v_fmt::DiffFtr) != 0;
  for (int id : {ed_v_fmt::FirstHdr, ed_v_fmt::RestHdr}) Show(id, hdr);
  for (int id : {ed_v_fmt::LastFtr, ed_v_fmt::RestFtr}) Show(id, ftr);
  if (hdr) CheckRadio(ed_v_fmt::FirstHdr, ed_v_fmt::RestHdr, ed_v_fmt::FirstHdr);
  if (ftr) CheckRadio(ed_v_fmt::LastFtr, ed_v_fmt::RestFtr, ed_v_fmt::LastFtr);
  view_.showFirstHeader = hdr;
  view_.showLastFooter = ftr;
}

// Redraws the view at the page control's current size, then brings the scroll bars and buttons in
// line with the result. The section and item are passed on to the view's redraw.
void CEdVFmt::DrawPage(const VPrnSection* section, int item) {
  const ui::Rect r = CtrlRect(ed_v_fmt::Page);
  view_.Redraw(r.Width(), r.Height(), section, item);
  // The bars: shown with the overflow as their range, hidden without one.
  struct Bar {
    int id, min, pos;
  };
  for (Bar b : {Bar{ed_v_fmt::VScroll, view_.VScrollMin(), view_.VScroll()}, Bar{ed_v_fmt::HScroll, view_.HScrollMin(), view_.HScroll()}}) {
    Show(b.id, b.min < 0);
    // The view counts offsets downwards from 0 and the bars count upwards, so signs are flipped: a
    // minimum of -120 with offset -30 gives a range of 0 to 120 and position 30.
    if (b.min < 0) {
      SetRange(b.id, 0, -b.min);
      SetPos(b.id, -b.pos);
    }
  }
  UpdateButtons();
  Invalidate();
}

// With nothing selected the page's row applies. The hit kind's numeric value is the row index, so
// the kinds and the table must keep the same order, and the seven flags in a row must match ids.
void CEdVFmt::UpdateButtons() {
  const VFmtHit* h = view_.Selected();
  const int kind = h ? h->kind : VFmtHit::kPage;
  // Rows: Add Field, Delete Field, Edit Field, Edit Loop, Delete Loop, Move Up, Move Down.
  static constexpr bool kTable[6][7] = {
      {true, false, false, true, false, false, false}, {false, false, false, false, false, false, false},
      {true, true, true, true, false, false, false},   {false, false, false, false, false, false, false},
      {true, false, false, true, true, true, true},    {true, true, true, true, true, true, true}};
  const int ids[] = {ed_v_fmt::AddField, ed_v_fmt::DeleteField, ed_v_fmt::EditField, ed_v_fmt::EditLoop, ed_v_fmt::DeleteLoop, ed_v_fmt::MoveUp, ed_v_fmt::MoveDown};
  for (int i = 0; i < 7; ++i) Enable(ids[i], kTable[kind][i]);
}

int CEdVFmt::OnKey(int key) {
  // The four arrow keys have consecutive codes from left to down, so one range test covers them.
  // Other keys return 0, and an arrow returns 1 even when nothing is selected.
  if (key < ui::kVkLeft || key > ui::kVkDown) return 0;
  const VFmtHit* h = view_.Selected();
  view_.ArrowKey(key);
  // The same section and item are handed back to the redraw, so that repeated key presses can keep
  // acting on one object.
  if (h && h->section) DrawPage(h->section, h->item);
  return 1;
}

void CEdVFmt::OnMouse(const ui::MouseEvent& e) {
  switch (e.kind) {
    case ui::MouseEvent::kLeftDown:
      if (!view_.ButtonDown(e.x, e.y)) {
        UpdateButtons();
      }
      Invalidate();
      break;
    case ui::MouseEvent::kMove:
      // A drag repaints on each move without the full DrawPage, which waits for the button's
      // release. Outside a drag, moves only choose the cursor: handle 1 shows diagonal sizing,
      // handle 2 moving.
      if (view_.Dragging()) {
        view_.DragTo(e.x, e.y);
        Invalidate();
      } else {
        const int handle = view_.HandleAt(e.x, e.y);
        SetOwnerCursor(ed_v_fmt::Page, handle == 1 ? ui::CursorKind::kSizeNWSE
                              : handle == 2 ? ui::CursorKind::kSizeAll : ui::CursorKind::kArrow);
      }
      break;
    case ui::MouseEvent::kLeftUp:
      if (view_.ButtonUp(e.x, e.y)) {
        const VFmtHit* h = view_.Selected();
        DrawPage(h ? h->section : nullptr, h ? h->item : -1);
      }
      break;
    case ui::MouseEvent::kLeftDouble:
      if (view_.HitTest(e.x, e.y) >= 0) {
        view_.BuildHits();
        UpdateButtons();
        // The hits are rebuilt and the buttons updated before the editor opens, so it acts on the
        // object just double-clicked. The redraw afterwards covers every kind of editor, including
        // the column editor, which does none itself.
        EditSelected(view_.Selected()->kind);
        DrawPage();
      }
      break;
    default:
      break;
  }
}

void CEdVFmt::EditSelected(int kind) {
  switch (kind) {
    case VFmtHit::kHdrFtr:
    case VFmtHit::kBody:
      EditLoop();
      break;
    case VFmtHit::kColumn: {
      // For a column hit the item is the index into work_.column. The editor writes straight into
      // that element, and only on OK, so its result need not be checked.
      CEdVFmtCol dlg(work_.column[size_t(view_.Selected()->item)], hooks_);
      dlg.DoModal();
      break;
    }
    case VFmtHit::kHdrFtrText:
    case VFmtHit::kBodyText:
      EditField();
      break;
    default:
      EditOptions();
      break;
  }
}

void CEdVFmt::EditField() {
  const VFmtHit* h = view_.Selected();
  if (!h || (h->kind != VFmtHit::kHdrFtrText && h->kind != VFmtHit::kBodyText)) return;
  const VFmtHit hit = *h;
  // The dialog gets the text element itself, so the section's texts must not be added to or
  // removed while it is open. The variables on offer depend on the section and on whether it is a
  // loop, for which body is 0 or more.
  CEdVFmtText dlg(hit.section->texts[size_t(hit.item)], VariableFlagsFor(*hit.section, hit.body >= 0),
                  work_.format == kFmtGraphic, hooks_);
  dlg.DoModal();
  DrawPage();
}

void CEdVFmt::EditLoop() {
  const VFmtHit* h = view_.Selected();
  if (!h || !h->section) return;
  VPrnSection& s = *h->section;
  // Locked is set for the header and footer kinds, whether the section itself or one of its texts
  // is selected; loops are opened unlocked. MatchFooterHeights runs only after OK, when the
  // section may have changed.
  const bool locked = h->kind == VFmtHit::kHdrFtr || h->kind == VFmtHit::kHdrFtrText;
  CEdSurf dlg(s, locked);
  if (dlg.DoModal() == ui::kIdOk) MatchFooterHeights(work_, s);
  Invalidate();
}

void CEdVFmt::EditOptions() {
  CEdVFmtOpt dlg(work_, hooks_);
  if (dlg.DoModal() == ui::kIdOk) DrawPage();
}

void CEdVFmt::OnOK() {
  // The two boxes are stored in work_ first, because the copy back to the caller's format takes
  // everything from there.
  work_.isDiffHdr = GetCheck(ed_v_fmt::DiffHdr) ? 1 : 0;
  work_.isDiffFtr = GetCheck(ed_v_fmt::DiffFtr) ? 1 : 0;
  CVouPrn::CopyFormat(fmt_, work_, 0);
  EndDialog(ui::kIdOk);
}

}  // namespace vouprint
