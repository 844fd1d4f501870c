// Samples of the voucher format dialogs: the format list and New Format over
// a store holding four formats, the designer on a copy of "Invoice with
// Items" (variant 1: a text of the first loop selected, zoomed in) and its
// editors on that copy: Columns, Edit Column, Edit Text, Details, Options
// (variant 1 a graphic printer), Voucher Copies and HTML Voucher Format.
#include "tools/dlgrender/samples.h"

#include <memory>

#include "ids/dialogs/vouprint.h"
#include "vouprint/design/columndlgs.h"
#include "vouprint/design/copiesdlg.h"
#include "vouprint/design/edvfmt.h"
#include "vouprint/design/lstvoufmt.h"
#include "vouprint/design/newvfmt.h"
#include "vouprint/design/sectiondlgs.h"
#include "vouprint/design/vfhtml.h"
#include "vouprint/design/vfmtopt.h"

namespace dlgrender {
namespace {

using vouprint::CVouPrn;
using vouprint::VPrnFmt;

// A store with a few formats made from the built-ins, and the invoice.
struct FormatSample {
  // Fills slots 0 to 3 of the store in the order of the names table, then takes a separate copy of
  // slot 0 for the samples that work on a single format.
  FormatSample() {
    const char* names[][2] = {{"Invoice with Items", "Invoice"}, {"Payment Voucher", "Payment Slip"},
                              {"Purchase with Items", "Purchase Bill"}, {"Receipt Voucher (Receipt Format)", "Receipt"}};
    int slot = 0;
    for (auto& n : names) {
      for (int i = 0; i < store.BuiltInCount(); ++i) {
        // A name that matches no built-in is passed over, and slot moves on only after a match, so
        // the used slots have no gaps.
        if (store.BuiltIn(i).name != n[0]) continue;
        CVouPrn::CopyFormat(store.Slot(slot), store.BuiltIn(i), 0);
        // Name and inUse are set after the copy so that CopyFormat cannot overwrite them.
        store.Slot(slot).name = n[1];
        store.Slot(slot).inUse = 1;
        ++slot;
      }
    }
    // Slot 0 holds the invoice only because it is first in the names table. Changing that order
    // would change the format shown by most dialogs below.
    CVouPrn::CopyFormat(invoice, store.Slot(0), 0);
    invoice.name = "Invoice with Items";
    // The count matches the three copy names set below it.
    invoice.nCopies = 3;
    invoice.copyName[0] = "Original";
    invoice.copyName[1] = "Duplicate";
    invoice.copyName[2] = "Triplicate";
    // A fixed list, so the pictures do not depend on the printers installed on the machine.
    hooks.printerNames = [] { return std::vector<std::string>{"Office Laser", "Draft Printer", "Save as PDF"}; };
  }
  CVouPrn store;
  VPrnFmt invoice;
  vouprint::DesignHooks hooks;
};

// FormatSample must stay the first base here and in the classes below. Bases are built in the
// order listed, so store, invoice and hooks are filled before the dialog's constructor receives
// them, and they are destroyed only after the dialog.
class SampleList : public FormatSample, public vouprint::CLstVouFmt {
 public:
  SampleList() : CLstVouFmt(store, hooks) {}
};
const Sample kList("", dlgid::lst_vou_fmt::kDialog,
                   [](int) -> std::unique_ptr<ui::Dialog> { return std::make_unique<SampleList>(); });

class SampleNew : public FormatSample, public vouprint::CNewVFmt {
 public:
  // Slots 0 to 3 are taken by the sample formats, so 4 is the next free one. choice is a member
  // and is constructed after both bases, which is why its fields are set in the body.
  explicit SampleNew(int variant) : CNewVFmt(store, 4, choice, variant ? 0 : 1) {
    choice.name = variant ? "Invoice" : "Counter Invoice";
    choice.applId = 5;
    choice.html = variant;
  }
  vouprint::NewFmtChoice choice;
};
const Sample kNew("", dlgid::new_v_fmt::kDialog,
                  [](int variant) -> std::unique_ptr<ui::Dialog> { return std::make_unique<SampleNew>(variant); });

class SampleDesigner : public FormatSample, public vouprint::CEdVFmt {
 public:
  explicit SampleDesigner(int variant) : CEdVFmt(invoice, hooks), variant_(variant) {}

 protected:
  bool OnInitDialog() override {
    // The base call comes first because the zooming below works on the view and controls that it
    // sets up.
    CEdVFmt::OnInitDialog();
    if (variant_) {
      View().ZoomIn();
      View().ZoomIn();
      const ui::Rect r = CtrlRect(dlgid::ed_v_fmt::Page);
      // The page is drawn again at the size of its control to show the new zoom, and the buttons
      // are then brought into line with it.
      View().Redraw(r.Width(), r.Height(), &View().HeaderShown(), 0);
      UpdateButtons();
    }
    return true;
  }

 private:
  int variant_;
};
const Sample kDesigner("", dlgid::ed_v_fmt::kDialog, [](int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<SampleDesigner>(variant);
});

class SampleColumns : public FormatSample, public vouprint::CLstVFmtCol {
 public:
  SampleColumns() : CLstVFmtCol(invoice, hooks) {}
};
const Sample kColumns("", dlgid::lst_v_fmt_col::kDialog,
                      [](int) -> std::unique_ptr<ui::Dialog> { return std::make_unique<SampleColumns>(); });

class SampleColumn : public FormatSample, public vouprint::CEdVFmtCol {
 public:
  // The third column, counted from 0, so the invoice format must have at least three.
  SampleColumn() : CEdVFmtCol(invoice.column[2], hooks) {}
};
const Sample kColumn("", dlgid::ed_v_fmt_col::kDialog,
                     [](int) -> std::unique_ptr<ui::Dialog> { return std::make_unique<SampleColumn>(); });

class SampleText : public FormatSample, public vouprint::CEdVFmtText {
 public:
  SampleText() : CEdVFmtText(invoice.header.texts[0], 3, true, hooks) {}
};
const Sample kText("", dlgid::ed_v_fmt_text::kDialog,
                   [](int) -> std::unique_ptr<ui::Dialog> { return std::make_unique<SampleText>(); });

class SampleSurf : public FormatSample, public vouprint::CEdSurf {
 public:
  SampleSurf() : CEdSurf(invoice.surface[0], false) {}
};
const Sample kSurf("", dlgid::ed_surf::kDialog,
                   [](int) -> std::unique_ptr<ui::Dialog> { return std::make_unique<SampleSurf>(); });

class SampleOptions : public FormatSample, public vouprint::CEdVFmtOpt {
 public:
  // Prepared runs while the argument for the dialog base is worked out, after FormatSample has
  // built the invoice and before the dialog sees it. It is static because the object itself is not
  // yet constructed at that point.
  explicit SampleOptions(int variant) : CEdVFmtOpt(Prepared(invoice, variant), hooks) {}
  static VPrnFmt& Prepared(VPrnFmt& f, int variant) {
    f.isJit = 1;
    f.isAsk = 1;
    f.prompt = "Print the invoice now?";
    // Variant 0 keeps the output format, printer and paper size that came with the built-in.
    if (variant) {
      f.format = vouprint::kFmtGraphic;
      f.printer = "Save as PDF";
      f.paperSize = 9;
    }
    return f;
  }
};
const Sample kOptions("", dlgid::ed_v_fmt_opt::kDialog, [](int variant) -> std::unique_ptr<ui::Dialog> {
  return std::make_unique<SampleOptions>(variant);
});

class SampleCopies : public FormatSample, public vouprint::CCopiesDlg {
 public:
  SampleCopies() : CCopiesDlg(invoice) {}
};
const Sample kCopies("", dlgid::copies::kDialog,
                     [](int) -> std::unique_ptr<ui::Dialog> { return std::make_unique<SampleCopies>(); });

class SampleHtml : public FormatSample, public vouprint::CVfHtml {
 public:
  // Changes the invoice after the dialog base has been constructed with it, and before the caller
  // gets the dialog.
  SampleHtml() : CVfHtml(invoice, hooks) { invoice.htmLoopType = 1; }
};
const Sample kHtml("", dlgid::vf_html::kDialog,
                   [](int) -> std::unique_ptr<ui::Dialog> { return std::make_unique<SampleHtml>(); });

}  // namespace
}  // namespace dlgrender
