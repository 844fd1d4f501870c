// The designer dialog: builds the page view over its working copy, routes
// the mouse, the arrow keys and the buttons to it, and opens the format's
// other editors.
#include "vouprint/design/edvfmt.h"

#include "core/host/msgbox.h"
#include "dialogs/dlglayout.h"
#include "vouprint/design/columndlgs.h"
#include "vouprint/design/copiesdlg.h"
#include "vouprint/design/sectiondlgs.h"
#include "vouprint/design/vfmtedit.h"
#include "vouprint/design/vfmtopt.h"
#include "vouprint/design/vfmtpaint.h"

namespace vouprint {
namespace {

constexpr int kButtons[] = {ui::kIdOk,          ui::kIdCancel,       CEdVFmt::kZoomIn,    CEdVFmt::kZoomOut,
                            CEdVFmt::kColumns,  CEdVFmt::kOptions,   CEdVFmt::kAddField,  CEdVFmt::kDeleteField,
                            CEdVFmt::kEditField, CEdVFmt::kAddLoop,  CEdVFmt::kEditLoop,  CEdVFmt::kDeleteLoop,
                            CEdVFmt::kMoveUp,   CEdVFmt::kMoveDown,  CEdVFmt::kCopies,    CEdVFmt::kVariables};

VFmtView::ScrollCode CodeOf(int sb) {
  switch (sb) {
    case ui::kSbLineUp: return VFmtView::kLineBack;
    case ui::kSbLineDown: return VFmtView::kLineFwd;
    case ui::kSbPageUp: return VFmtView::kPageBack;
    default: return VFmtView::kPageFwd;
  }
}

}  // namespace

CEdVFmt::CEdVFmt(VPrnFmt& format, const DesignHooks& hooks, ui::WindowHandle parent)
    : CBaseDlg(kTemplate, parent, "DLG_ED_VFMT.HTM"), fmt_(format), hooks_(hooks), view_(work_) {
  CVouPrn::CopyFormat(work_, format, 1);
}

bool CEdVFmt::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  PlaceControls();
  SetOwnerDraw(kPage, [this](ui::DC& dc, const ui::Rect& client) { PaintPage(dc, client, view_, work_); });
  SetOwnerMouse(kPage, [this](const ui::MouseEvent& e) { OnMouse(e); });
  for (int code : {ui::kSbLineUp, ui::kSbLineDown, ui::kSbPageUp, ui::kSbPageDown}) {
    On(kHScroll, code, [this, code] {
      view_.ScrollH(CodeOf(code));
      DrawPage();
    });
    On(kVScroll, code, [this, code] {
      view_.ScrollV(CodeOf(code));
      DrawPage();
    });
  }
  SetCheck(kDiffHdr, work_.isDiffHdr ? 1 : 0);
  SetCheck(kDiffFtr, work_.isDiffFtr ? 1 : 0);
  OnClick(kDiffHdr, [this] { UpdateHdrFtrView(), DrawPage(); });
  OnClick(kDiffFtr, [this] { UpdateHdrFtrView(), DrawPage(); });
  struct Radio {
    int id;
    bool* flag;
    bool value;
  };
  for (Radio r : {Radio{kFirstHdr, &view_.showFirstHeader, true}, Radio{kRestHdr, &view_.showFirstHeader, false},
                  Radio{kLastFtr, &view_.showLastFooter, true}, Radio{kRestFtr, &view_.showLastFooter, false}}) {
    OnClick(r.id, [this, r] {
      *r.flag = r.value;
      DrawPage();
    });
  }
  OnClick(kZoomIn, [this] { view_.ZoomIn(), DrawPage(); });
  OnClick(kZoomOut, [this] { view_.ZoomOut(), DrawPage(); });
  OnClick(kColumns, [this] {
    CLstVFmtCol dlg(work_, hooks_);
    if (dlg.DoModal() == ui::kIdOk) DrawPage();
  });
  OnClick(kOptions, [this] { EditOptions(); });
  OnClick(kAddField, [this] {
    const VFmtHit* h = view_.Selected();
    if (!h || !h->section) return;
    VPrnSection* s = h->section;
    if (!AddField(*s)) {
      core::MsgBoxIdWarn(kMsgTooManyFields, VPrnSection::kMaxTexts);
      return;
    }
    DrawPage(s, int(s->texts.size()) - 1);
  });
  OnClick(kDeleteField, [this] {
    const VFmtHit* h = view_.Selected();
    if (!h || (h->kind != VFmtHit::kHdrFtrText && h->kind != VFmtHit::kBodyText)) return;
    const VFmtHit hit = *h;
    if (core::MsgBoxIdYesNo(kMsgAskDelete, "the selected field") != 1) return;
    DeleteField(*hit.section, hit.item);
    DrawPage();
  });
  OnClick(kEditField, [this] { EditField(); });
  OnClick(kAddLoop, [this] {
    if (AddLoop(work_)) DrawPage();
  });
  OnClick(kEditLoop, [this] { EditLoop(); });
  OnClick(kDeleteLoop, [this] {
    const VFmtHit* h = view_.Selected();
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
  OnClick(kMoveUp, [move] { move(-1); });
  OnClick(kMoveDown, [move] { move(1); });
  OnClick(kCopies, [this] {
    CCopiesDlg dlg(work_);
    dlg.DoModal();
  });
  OnClick(kVariables, [this] {
    if (!hooks_.editNotes) return;
    std::string text = work_.expr;
    if (hooks_.editNotes(text, kNotesVariables)) work_.expr = text.substr(0, VPrnFmt::kExprWidth - 1);
  });

  view_.showFirstHeader = work_.isDiffHdr != 0;
  CheckRadio(kFirstHdr, kRestHdr, work_.isDiffHdr ? kFirstHdr : kRestHdr);
  CheckRadio(kLastFtr, kRestFtr, kRestFtr);
  UpdateHdrFtrView();
  DrawPage();
  UpdateButtons();
  SetWindowText("Edit Voucher Format '" + work_.name + "'");
  return true;
}

void CEdVFmt::PlaceControls() {
  if (!shell::FitDlgToView(*this, 1, -1, kButtons, int(std::size(kButtons)), nullptr)) return;
  for (int id : {kDiffFtr, kLastFtr, kRestFtr}) shell::MoveCtrlBottom(*this, id, kGroup, true);
  for (int id : {kDiffHdr, kFirstHdr, kRestHdr}) shell::MoveCtrlBottom(*this, id, kDiffFtr, false);
  shell::MoveCtrlBottom(*this, kHScroll, kDiffHdr, false);
  shell::MoveCtrlRight(*this, kVScroll, kGroup, true);
  shell::StretchCtrlBottom(*this, kVScroll, kHScroll, false);
  shell::StretchCtrlRight(*this, kHScroll, kVScroll, false);
  shell::StretchCtrlRight(*this, kPage, kVScroll, false);
  shell::StretchCtrlBottom(*this, kPage, kHScroll, false);
}

void CEdVFmt::UpdateHdrFtrView() {
  const bool hdr = GetCheck(kDiffHdr) != 0, ftr = GetCheck(kDiffFtr) != 0;
  for (int id : {kFirstHdr, kRestHdr}) Show(id, hdr);
  for (int id : {kLastFtr, kRestFtr}) Show(id, ftr);
  if (hdr) CheckRadio(kFirstHdr, kRestHdr, kFirstHdr);
  if (ftr) CheckRadio(kLastFtr, kRestFtr, kLastFtr);
  view_.showFirstHeader = hdr;
  view_.showLastFooter = ftr;
}

void CEdVFmt::DrawPage(const VPrnSection* section, int item) {
  const ui::Rect r = CtrlRect(kPage);
  view_.Redraw(r.Width(), r.Height(), section, item);
  // The bars: shown with the overflow as their range, hidden without one.
  struct Bar {
    int id, min, pos;
  };
  for (Bar b : {Bar{kVScroll, view_.VScrollMin(), view_.VScroll()}, Bar{kHScroll, view_.HScrollMin(), view_.HScroll()}}) {
    Show(b.id, b.min < 0);
    if (b.min < 0) {
      SetRange(b.id, 0, -b.min);
      SetPos(b.id, -b.pos);
    }
  }
  UpdateButtons();
  Invalidate();
}

void CEdVFmt::UpdateButtons() {
  const VFmtHit* h = view_.Selected();
  const int kind = h ? h->kind : VFmtHit::kPage;
  // Rows: Add Field, Delete Field, Edit Field, Edit Loop, Delete Loop, Move Up, Move Down.
  static constexpr bool kTable[6][7] = {
      {true, false, false, true, false, false, false}, {false, false, false, false, false, false, false},
      {true, true, true, true, false, false, false},   {false, false, false, false, false, false, false},
      {true, false, false, true, true, true, true},    {true, true, true, true, true, true, true}};
  const int ids[] = {kAddField, kDeleteField, kEditField, kEditLoop, kDeleteLoop, kMoveUp, kMoveDown};
  for (int i = 0; i < 7; ++i) Enable(ids[i], kTable[kind][i]);
}

int CEdVFmt::OnKey(int key) {
  if (key < ui::kVkLeft || key > ui::kVkDown) return 0;
  const VFmtHit* h = view_.Selected();
  view_.ArrowKey(key);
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
      if (view_.Dragging()) {
        view_.DragTo(e.x, e.y);
        Invalidate();
      } else {
        const int handle = view_.HandleAt(e.x, e.y);
        SetOwnerCursor(kPage, handle == 1 ? ui::CursorKind::kSizeNWSE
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
  CEdVFmtText dlg(hit.section->texts[size_t(hit.item)], VariableFlagsFor(*hit.section, hit.body >= 0),
                  work_.format == kFmtGraphic, hooks_);
  dlg.DoModal();
  DrawPage();
}

void CEdVFmt::EditLoop() {
  const VFmtHit* h = view_.Selected();
  if (!h || !h->section) return;
  VPrnSection& s = *h->section;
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
  work_.isDiffHdr = GetCheck(kDiffHdr) ? 1 : 0;
  work_.isDiffFtr = GetCheck(kDiffFtr) ? 1 : 0;
  CVouPrn::CopyFormat(fmt_, work_, 0);
  EndDialog(ui::kIdOk);
}

}  // namespace vouprint
