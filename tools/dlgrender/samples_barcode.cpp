// Samples of the sticker and Devanagari bill dialogs: Barcode Sticker Format
// on the default format (variant 1 with the barcode line selected), Barcode
// Format Line on the default barcode line (variant 1 on a text line); Print
// Barcode Stickers with four items of a generated company; the Devanagari
// bill format of a grocer's bill, its header lines and one line (variant 1 a
// line in Roman script).
#include "tools/dlgrender/samples.h"

#include <cstdlib>

#include "testdata/books_gen.h"
#include "ids/dialogs/vouprint.h"
#include "model/accounts/acc.h"
#include "vouprint/ui/deofmtdlg.h"
#include "vouprint/ui/deolinedlg.h"
#include "vouprint/ui/deotext.h"
#include "vouprint/ui/lstbarcode.h"
#include "vouprint/ui/stickerfmtdlg.h"
#include "vouprint/ui/stickerlinedlg.h"

namespace dlgrender {
namespace {

// The format sits in a base class of its own because bases are built in the order they are listed:
// fmt is filled before the dialog base's constructor is handed it. As a member of the derived
// class it would not be built yet. Keep this base first in the classes below.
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
    // A fixed list, which also holds the printer named in fmt, keeps the picture independent of
    // the printers of the machine it is drawn on.
    printerNames = [] { return std::vector<std::string>{"Label Printer", "Office Laser"}; };
  }

 protected:
  bool OnInitDialog() override {
    CStickerFmtDlg::OnInitDialog();
    // The key goes in only after the base has set up its controls. Any variant but 0 moves the
    // selection.
    if (variant_) OnKey(ui::kVkDown);
    return true;
  }

 private:
  int variant_;
};

const Sample kStickerFmt("", dlgid::sticker_fmt::kDialog, [](int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<SampleStickerFmt>(variant);
});

class SampleStickerLine : public StickerSample, public vouprint::CStickerLineDlg {
 public:
  // Variant 0 takes entry 1 of the default lines, any other variant entry 0.
  explicit SampleStickerLine(int variant) : CStickerLineDlg(fmt.lines[variant ? 0 : 1]) {
    // Fixed face names, so the list does not depend on the installed fonts.
    fontFaces = [] { return std::vector<std::string>{"Arial", "brixo", "Courier New", "Liberation Sans"}; };
  }
};

const Sample kStickerLine("", dlgid::sticker_line::kDialog, [](int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<SampleStickerLine>(variant);
});

class SampleLstBarCode : public vouprint::CLstBarCode {
 public:
  // Works on the global account list rather than on a member: the generated items are renamed and
  // given their counts there, after the base constructor has run but before the dialog is shown.
  SampleLstBarCode() {
    // mkdtemp writes the folder's real name over the X's, so this has to be a writable array and
    // not a literal.
    static char root[] = "/tmp/dlgrender-brc-XXXXXX";
    // If the folder or the company cannot be made, the dialog is still returned, without these
    // four items prepared.
    if (!mkdtemp(root) || !bookgen::MakeCompany(root, 20, 8, books_, true)) return;
    model::CAccList& accs = model::AccList();
    accs.ClearMarks();
    const char* names[] = {"Basmati Rice 5 kg", "Cotton Shirt M", "Steel Tumbler", "Notebook A5"};
    const int counts[] = {24, 12, 48, 6};
    // Stops early if the generated company has fewer than four items.
    for (int i = 0; i < 4 && i < int(books_.items.size()); ++i) {
      model::AccRec r;
      const int item = books_.items[size_t(i)];
      if (!accs.GetAcc(item, r)) continue;
      r.name = names[i];
      accs.ModifyAcc(item, r);
      // The count goes in as the item's work value, for example 24 for the rice and 6 for the
      // notebook. Clearing the marks above comes first, so that only these items are prepared.
      accs.SetWork(item, counts[i]);
    }
  }

 private:
  bookgen::Books books_;
};

const Sample kLstBarCode("", dlgid::lst_bar_code::kDialog,
                         [](int) -> std::unique_ptr<ui::Dialog> { return std::make_unique<SampleLstBarCode>(); });

// A grocer's bill: texts typed in Unicode and kept in the assignment's codes.
struct DeoSample {
  // Filled in a base class for the same reason as StickerSample: the three dialogs below take fmt,
  // or parts of it, in their constructors.
  DeoSample() {
    using vouprint::DeoFromUnicode;
    fmt.format = vouprint::kFmtDeo;
    fmt.isJit = 1;
    fmt.isAsk = 1;
    fmt.prompt = "Print the bill?";
    const char* titles[] = {"अ.क्र.", "वस्तू", "नग", "दर", "रक्कम"};
    const int widths[] = {50, 250, 60, 80, 100};
    // Both tables need at least kColCount entries. Their five widths add up to 540, which leaves
    // room within the page width of 800 set below.
    for (int c = 0; c < vouprint::DeoPart::kColCount; ++c)
      fmt.deo.columns[size_t(c)] = {DeoFromUnicode(titles[c]), 1, widths[c]};
    fmt.deo.totalTitle = DeoFromUnicode("एकूण");
    fmt.deo.pageWidth = 800;
    fmt.deo.qtyTotal = 1;
    fmt.deo.tableDensity = 1;
    // The counts say how many entries of the header and footer arrays are in use, here header 0 to
    // 3 and footer 0. Change them together with the lines.
    fmt.deo.nHeader = 4;
    fmt.deo.header[0] = {"", DeoFromUnicode("किराणा भांडार"), "", 3, 1, 0};
    fmt.deo.header[1] = {"", DeoFromUnicode("मुख्य रस्ता, पुणे"), "", 0, 3, 0};
    fmt.deo.header[2] = {DeoFromUnicode("दिनांक ॰"), "", DeoFromUnicode("पावती क्रमांक ·"), 0, 3, 0};
    // The one line in Roman script: its text is stored as typed, without DeoFromUnicode, and its
    // last number is 1 where the other lines have 0.
    fmt.deo.header[3] = {"GSTIN 27ABCDE1234F1Z5", "", "", 0, 3, 1};
    fmt.deo.nFooter = 1;
    fmt.deo.footer[0] = {"", DeoFromUnicode("धन्यवाद!"), "", 0, 3, 0};
  }
  vouprint::VPrnFmt fmt;
};

class SampleDeoFmt : public DeoSample, public vouprint::CDeoFmtDlg {
 public:
  SampleDeoFmt() : CDeoFmtDlg(fmt) {}
};

class SampleDeoLines : public DeoSample, public vouprint::CDeoLinesDlg {
 public:
  SampleDeoLines() : CDeoLinesDlg(fmt.deo.header, fmt.deo.nHeader) {}
};

class SampleDeoLine : public DeoSample, public vouprint::CDeoLineDlg {
 public:
  // Variant 0 edits the line with the date and receipt number, any other variant the Roman one.
  explicit SampleDeoLine(int variant) : CDeoLineDlg(fmt.deo.header[variant ? 3 : 2]) {}
};

const Sample kDeoFmt("", dlgid::deo_fmt::kDialog,
                     [](int) -> std::unique_ptr<ui::Dialog> { return std::make_unique<SampleDeoFmt>(); });
const Sample kDeoLines("", dlgid::deo_lines::kDialog,
                       [](int) -> std::unique_ptr<ui::Dialog> { return std::make_unique<SampleDeoLines>(); });
const Sample kDeoLine("", dlgid::deo_line::kDialog, [](int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<SampleDeoLine>(variant);
});

}  // namespace
}  // namespace dlgrender
