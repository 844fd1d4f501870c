// Samples of the sticker and Devanagari bill dialogs: Barcode Sticker Format
// on the default format (variant 1 with the barcode line selected), Barcode
// Format Line on the default barcode line (variant 1 on a text line); Print
// Barcode Stickers with four items of a generated company.
#include "tools/dlgrender/samples.h"

#include <cstdlib>

#include "bench/books_gen.h"
#include "model/accounts/acc.h"
#include "vouprint/ui/lstbarcode.h"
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

class SampleLstBarCode : public vouprint::CLstBarCode {
 public:
  SampleLstBarCode() {
    static char root[] = "/tmp/dlgrender-brc-XXXXXX";
    if (!mkdtemp(root) || !bookgen::MakeCompany(root, 20, 8, books_, true)) return;
    model::CAccList& accs = model::AccList();
    accs.ClearMarks();
    const char* names[] = {"Basmati Rice 5 kg", "Cotton Shirt M", "Steel Tumbler", "Notebook A5"};
    const int counts[] = {24, 12, 48, 6};
    for (int i = 0; i < 4 && i < int(books_.items.size()); ++i) {
      model::AccRec r;
      const int item = books_.items[size_t(i)];
      if (!accs.GetAcc(item, r)) continue;
      r.name = names[i];
      accs.ModifyAcc(item, r);
      accs.SetWork(item, counts[i]);
    }
  }

 private:
  bookgen::Books books_;
};

const Sample kLstBarCode("", vouprint::CLstBarCode::kTemplate,
                         [](int) -> std::unique_ptr<ui::Dialog> { return std::make_unique<SampleLstBarCode>(); });

}  // namespace
}  // namespace dlgrender
