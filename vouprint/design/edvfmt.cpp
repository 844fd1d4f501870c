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

namespace ctl = dlgid::ed_v_fmt;

namespace {

constexpr int kButtons[] = {ui::kIdOk,          ui::kIdCancel,       ctl::ZoomIn,    ctl::ZoomOut,
                            ctl::Columns,  ctl::Options,   ctl::AddField,  ctl::DeleteField,
                            ctl::EditField, ctl::AddLoop,  ctl::EditLoop,  ctl::DeleteLoop,
                            ctl::MoveUp,   ctl::MoveDown,  ctl::Copies,    ctl::Variables};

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
    : CBaseDlg(ctl::kDialog, parent, "DLG_ED_VFMT.HTM"), fmt_(format), hooks_(hooks), view_(work_) {
  CVouPrn::CopyFormat(work_, format, 1);
}

bool CEdVFmt::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  PlaceControls();
  SetOwnerDraw(ctl::Page, [this](ui::DC& dc, const ui::Rect& client) { PaintPage(dc, client, view_, work_); });
  SetOwnerMouse(ctl::Page, [this](const ui::MouseEvent& e) { OnMouse(e); });
  for (int code : {ui::kSbLineUp, ui::kSbLineDown, ui::kSbPageUp, ui::kSbPageDown}) {
    On(ctl::HScroll, code, [this, code] {
      view_.ScrollH(CodeOf(code));
      DrawPage();
    });
    On(ctl::VScroll, code, [this, code] {
      view_.ScrollV(CodeOf(code));
      DrawPage();
    });
  }
  SetCheck(ctl::DiffHdr, work_.isDiffHdr ? 1 : 0);
  SetCheck(ctl::DiffFtr, work_.isDiffFtr ? 1 : 0);
  OnClick(ctl::DiffHdr, [this] { UpdateHdrFtrView(), DrawPage(); });
  OnClick(ctl::DiffFtr, [this] { UpdateHdrFtrView(), DrawPage(); });
  struct Radio {
    int id;
    bool* flag;
    bool value;
  };
  for (Radio r : {Radio{ctl::FirstHdr, &view_.showFirstHeader, true}, Radio{ctl::RestHdr, &view_.showFirstHeader, false},
                  Radio{ctl::LastFtr, &view_.showLastFooter, true}, Radio{ctl::RestFtr, &view_.showLastFooter, false}}) {
    OnClick(r.id, [this, r] {
      *r.flag = r.value;
      DrawPage();
    });
  }
  OnClick(ctl::ZoomIn, [this] { view_.ZoomIn(), DrawPage(); });
  OnClick(ctl::ZoomOut, [this] { view_.ZoomOut(), DrawPage(); });
  OnClick(ctl::Columns, [this] {
    CLstVFmtCol dlg(work_, hooks_);
    if (dlg.DoModal() == ui::kIdOk) DrawPage();
  });
  OnClick(ctl::Options, [this] { EditOptions(); });
  OnClick(ctl::AddField, [this] {
    const VFmtHit* h = view_.Selected();
    if (!h || !h->section) return;
    VPrnSection* s = h->section;
    if (!AddField(*s)) {
      core::MsgBoxIdWarn(kMsgTooManyFields, VPrnSection::kMaxTexts);
      return;
    }
    DrawPage(s, int(s->texts.size()) - 1);
  });
  OnClick(ctl::DeleteField, [this] {
    const VFmtHit* h = view_.Selected();
    if (!h || (h->kind != VFmtHit::kHdrFtrText && h->kind != VFmtHit::kBodyText)) return;
    const VFmtHit hit = *h;
    if (core::MsgBoxIdYesNo(kMsgAskDelete, "the selected field") != 1) return;
    DeleteField(*hit.section, hit.item);
    DrawPage();
  });
  OnClick(ctl::EditField, [this] { EditField(); });
  OnClick(ctl::AddLoop, [this] {
    if (AddLoop(work_)) DrawPage();
  });
  OnClick(ctl::EditLoop, [this] { EditLoop(); });
  OnClick(ctl::DeleteLoop, [this] {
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
  OnClick(ctl::MoveUp, [move] { move(-1); });
  OnClick(ctl::MoveDown, [move] { move(1); });
  OnClick(ctl::Copies, [this] {
    CCopiesDlg dlg(work_);
    dlg.DoModal();
  });
  OnClick(ctl::Variables, [this] {
    if (!hooks_.editNotes) return;
    std::string text = work_.expr;
    if (hooks_.editNotes(text, kNotesVariables)) work_.expr = text.substr(0, VPrnFmt::kExprWidth - 1);
  });

  view_.showFirstHeader = work_.isDiffHdr != 0;
  CheckRadio(ctl::FirstHdr, ctl::RestHdr, work_.isDiffHdr ? ctl::FirstHdr : ctl::RestHdr);
  CheckRadio(ctl::LastFtr, ctl::RestFtr, ctl::RestFtr);
  UpdateHdrFtrView();
  DrawPage();
  UpdateButtons();
  SetWindowText("Edit Voucher Format '" + work_.name + "'");
  return true;
}

void CEdVFmt::PlaceControls() {
  if (!dialogs::FitDlgToView(*this, 1, -1, kButtons, int(std::size(kButtons)), nullptr)) return;
  for (int id : {ctl::DiffFtr, ctl::LastFtr, ctl::RestFtr}) dialogs::MoveCtrlBottom(*this, id, ctl::Group, true);
  for (int id : {ctl::DiffHdr, ctl::FirstHdr, ctl::RestHdr}) dialogs::MoveCtrlBottom(*this, id, ctl::DiffFtr, false);
  dialogs::MoveCtrlBottom(*this, ctl::HScroll, ctl::DiffHdr, false);
  dialogs::MoveCtrlRight(*this, ctl::VScroll, ctl::Group, true);
  dialogs::StretchCtrlBottom(*this, ctl::VScroll, ctl::HScroll, false);
  dialogs::StretchCtrlRight(*this, ctl::HScroll, ctl::VScroll, false);
  dialogs::StretchCtrlRight(*this, ctl::Page, ctl::VScroll, false);
  dialogs::StretchCtrlBottom(*this, ctl::Page, ctl::HScroll, false);
}

void CEdVFmt::UpdateHdrFtrView() {
  const bool hdr = GetCheck(ctl::DiffHdr) != 0, ftr = GetCheck(ctl::DiffFtr) != 0;
  for (int id : {ctl::FirstHdr, ctl::RestHdr}) Show(id, hdr);
  for (int id : {ctl::LastFtr, ctl::RestFtr}) Show(id, ftr);
  if (hdr) CheckRadio(ctl::FirstHdr, ctl::RestHdr, ctl::FirstHdr);
  if (ftr) CheckRadio(ctl::LastFtr, ctl::RestFtr, ctl::LastFtr);
  view_.showFirstHeader = hdr;
  view_.showLastFooter = ftr;
}

void CEdVFmt::DrawPage(const VPrnSection* section, int item) {
  const ui::Rect r = CtrlRect(ctl::Page);
  view_.Redraw(r.Width(), r.Height(), section, item);
  // The bars: shown with the overflow as their range, hidden without one.
  struct Bar {
    int id, min, pos;
  };
  for (Bar b : {Bar{ctl::VScroll, view_.VScrollMin(), view_.VScroll()}, Bar{ctl::HScroll, view_.HScrollMin(), view_.HScroll()}}) {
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
  const int ids[] = {ctl::AddField, ctl::DeleteField, ctl::EditField, ctl::EditLoop, ctl::DeleteLoop, ctl::MoveUp, ctl::MoveDown};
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
        SetOwnerCursor(ctl::Page, handle == 1 ? ui::CursorKind::kSizeNWSE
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
  work_.isDiffHdr = GetCheck(ctl::DiffHdr) ? 1 : 0;
  work_.isDiffFtr = GetCheck(ctl::DiffFtr) ? 1 : 0;
  CVouPrn::CopyFormat(fmt_, work_, 0);
  EndDialog(ui::kIdOk);
}

}  // namespace vouprint
