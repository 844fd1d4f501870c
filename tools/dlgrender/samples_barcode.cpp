// Samples of the sticker and Devanagari bill dialogs: Barcode Sticker Format
// on the default format (variant 1 with the barcode line selected), Barcode
// Format Line on the default barcode line (variant 1 on a text line).
#include "tools/dlgrender/samples.h"

#include "vouprint/ui/stickerfmtdlg.h"
#include "vouprint/ui/stickerlinedlg.h"

namespace dlgrender {
namespace {

struct StickerSample {
  StickerSample() {
    vouprint::SetStickerDefaults(fmt);
    fmt.printer = "Label Printer";
  }
  vouprint::StickerFmt fmt;
};

class SampleStickerFmt : public StickerSample, public vouprint::CStickerFmtDlg {
 public:
  explicit SampleStickerFmt(int variant) : CStickerFmtDlg(fmt), variant_(variant) {
    printerNames = [] { return std::vector<std::string>{"Label Printer", "Office Laser"}; };
  }

 protected:
  bool OnInitDialog() override {
    CStickerFmtDlg::OnInitDialog();
    if (variant_) OnKey(ui::kVkDown);
    return true;
  }

 private:
  int variant_;
};

const Sample kStickerFmt("", vouprint::CStickerFmtDlg::kTemplate, [](int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<SampleStickerFmt>(variant);
});

class SampleStickerLine : public StickerSample, public vouprint::CStickerLineDlg {
 public:
  explicit SampleStickerLine(int variant) : CStickerLineDlg(fmt.lines[variant ? 0 : 1]) {
    fontFaces = [] { return std::vector<std::string>{"Arial", "brixo", "Courier New", "Liberation Sans"}; };
  }
};

const Sample kStickerLine("", vouprint::CStickerLineDlg::kTemplate, [](int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<SampleStickerLine>(variant);
});

}  // namespace
}  // namespace dlgrender
