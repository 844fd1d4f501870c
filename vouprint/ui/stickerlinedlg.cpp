// Barcode Format Line: the cells from and into a working copy; the barcode
// check locks the cell's text and font and the other two cells.
#include "vouprint/ui/stickerlinedlg.h"

#include <cstdio>

#include "platform/ui/dc.h"
#include "platform/ui/sys.h"

namespace vouprint {

namespace sticker_line = dlgid::sticker_line;

namespace {

// The list entries run from 04 to 36, so a size's index is the size minus kMinSize. OnInitDialog
// and OnOK both rely on that.
constexpr int kMinSize = 4, kMaxSize = 36;
constexpr size_t kMaxText = 50;
const char* const kFields[] = {"ItemCode", "ItemName", "ItemDescription", "SalePrice"};

}  // namespace

CStickerLineDlg::CStickerLineDlg(Line& line, ui::WindowHandle parent)
    : CBaseDlg(sticker_line::kDialog, parent, "DLG_ED_BARLINE.HTM"), line_(line), work_(line) {}

bool CStickerLineDlg::OnInitDialog() {
  CBaseDlg::OnInitDialog();
  const std::vector<std::string> faces = fontFaces ? fontFaces() : ui::FontFaces();
  for (int k = 0; k < 3; ++k) {
    const CellIds& ids = kCells[k];
    StickerCell& c = work_[size_t(k)];
    for (const char* f : kFields) AddString(ids.text, f);
    for (const std::string& f : faces) AddString(ids.font, f);
    // Matched as a prefix because OnOK stores at most 39 characters of a face name, which may be
    // only the start of the listed one.
    const int face = c.face.empty() ? -1 : FindStringPrefix(ids.font, -1, c.face);
    if (face >= 0) SetCurSel(ids.font, face);
    for (int s = kMinSize; s <= kMaxSize; ++s) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "%02d", s);
      AddString(ids.size, buf);
    }
    // Heights are stored negative: -12 selects index 8, shown as "12". A height outside the range
    // selects nothing, and OnOK then leaves it as it was.
    if (-c.height >= kMinSize && -c.height <= kMaxSize) SetCurSel(ids.size, -c.height - kMinSize);
    if (!c.text.empty()) SetText(ids.text, c.text);
    SetCheck(ids.bold, c.style & 8 ? 1 : 0);
    SetCheck(ids.italic, c.style & 16 ? 1 : 0);
    SetCheck(ids.underline, c.style & 32 ? 1 : 0);
    SetCheck(ids.barcode, c.barcode ? 1 : 0);
    OnClick(ids.barcode, [this] { ApplyBarcodeRule(); });
    // The index is captured by value because the handler runs long after the loop has ended. The
    // colour goes straight into the working copy, so OnOK has nothing to read for it.
    OnClick(ids.color, [this, k] {
      ui::ColorRef color = ui::ColorRef(work_[size_t(k)].color);
      if (ui::PickColor(color)) work_[size_t(k)].color = int32_t(color);
    });
  }
  // Must follow the loop, since the rule looks at the barcode checks of all three cells.
  ApplyBarcodeRule();
  return true;
}

// The first checked cell becomes the barcode cell. With cell 1 checked, cells 0 and 2 are disabled
// entirely, while cell 1 keeps its check, size, colour and styles; text and font are off in all
// three. Unchecking it enables everything again.
void CStickerLineDlg::ApplyBarcodeRule() {
  int code = -1;
  for (int k = 0; k < 3 && code < 0; ++k)
    if (GetCheck(kCells[k].barcode)) code = k;
  for (int k = 0; k < 3; ++k) {
    const CellIds& ids = kCells[k];
    const bool other = code >= 0 && k != code;
    for (int id : {ids.barcode, ids.size, ids.color, ids.bold, ids.italic, ids.underline}) Enable(id, !other);
    Enable(ids.text, code < 0);
    Enable(ids.font, code < 0);
  }
}

void CStickerLineDlg::OnOK() {
  int code = -1;
  for (int k = 0; k < 3; ++k) {
    const CellIds& ids = kCells[k];
    StickerCell& c = work_[size_t(k)];
    c.text = GetText(ids.text).substr(0, kMaxText);
    const int face = GetCurSel(ids.font);
    if (face >= 0) c.face = GetItemText(ids.font, face).substr(0, 39);
    // A size never chosen (a cell never filled) keeps its stored height.
    const int size = GetCurSel(ids.size);
    if (size >= 0) c.height = -(kMinSize + size);
    c.barcode = GetCheck(ids.barcode) ? 1 : 0;
    // Only the three bits shown in the dialog are cleared; other style bits survive.
    c.style &= ~(8 | 16 | 32);
    if (GetCheck(ids.bold)) c.style |= 8;
    if (GetCheck(ids.italic)) c.style |= 16;
    if (GetCheck(ids.underline)) c.style |= 32;
    if (c.barcode && code < 0) code = k;
  }
  if (code >= 0) {
    StickerCell& c = work_[size_t(code)];
    // Replaces whatever face was read above, as the font list is locked for a barcode line.
    c.face = "brixo";
    if (c.text.empty()) c.text = "itemCode";
    for (int k = 0; k < 3; ++k)
      if (k != code) work_[size_t(k)].text.clear();
  }
  // The caller's line changes only here, after all three cells are settled.
  line_ = work_;
  EndDialog(ui::kIdOk);
}

}  // namespace vouprint
