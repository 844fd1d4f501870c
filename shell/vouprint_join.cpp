// Voucher printing in the program: the store in the company's lifecycle and
// the voucher store's print-after-save seam, the format blocks of text
// command files, the bill printer's glyphs from bitmap 130, and the format
// list and designer (32911) with what they reach in the shell.
#include "shell/vouprint_join.h"

#include "exchange/txt_vouprn.h"
#include "ids/commands.h"
#include "platform/ui/dc.h"
#include "printing/ui/lstrvar.h"
#include "shell/command_table.h"
#include "shell/fontdlg.h"
#include "shell/notesdlg.h"
#include "vouprint/deoprn.h"
#include "vouprint/design/fmtmaint.h"
#include "vouprint/ui/deofmtdlg.h"
#include "vouprint/vouprn.h"

namespace shell {

void JoinVoucherPrinting(core::Joins& joins) {
  vouprint::JoinVouPrint(joins);
  exchange::JoinVouFormatExchange(joins);
  const ui::Bitmap bmp = ui::Bitmap::FromResource(130);
  vouprint::GlyphBitmap glyphs;
  glyphs.width = bmp.Width();
  glyphs.height = bmp.Height();
  glyphs.black.resize(size_t(glyphs.width) * size_t(glyphs.height));
  for (int y = 0; y < glyphs.height; ++y)
    for (int x = 0; x < glyphs.width; ++x)
      glyphs.black[size_t(y) * size_t(glyphs.width) + size_t(x)] = (bmp.Pixel(x, y) & 0xFFFFFF) == 0;
  vouprint::DeoPrn().LoadGlyphs(glyphs);
}

void RegisterVouFormatDesign(CommandTable& table) {
  vouprint::DesignHooks hooks;
  hooks.pickFont = [](vouprint::PrnFont& font) {
    CFontDlg dlg(&font, 1);
    return dlg.DoModal() == ui::kIdOk;
  };
  hooks.editNotes = [](std::string& text, int mode) {
    CNotesDlg dlg(text, false, nullptr, mode);
    dlg.insertVariable = [](std::string& variable) { return printing::InsertVariable(3, variable); };
    return dlg.DoModal() == ui::kIdOk;
  };
  hooks.editDeo = [](vouprint::VPrnFmt& format) {
    vouprint::CDeoFmtDlg dlg(format);
    return dlg.DoModal() == ui::kIdOk;
  };
  table.Register(cmdid::VouPrintFormats, [hooks] { vouprint::EditFormats(vouprint::VouPrn(), hooks); });
}

}  // namespace shell
