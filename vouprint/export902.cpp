// The version 9.02 block of voucher printing formats (see export902.h).
#include "vouprint/export902.h"

#include <algorithm>
#include <cstdio>

#include "vouprint/vouprn.h"

namespace vouprint {
namespace {

// Writes each voucher printing format in use to the sink as one nested vPrnFmt block. Export902
// walks the slots, Format writes the fields of one format and passes its headers, footers and
// surface parts to Section, and Section uses Font for the font of each text. The result is purely
// the sequence of sink calls, so the order of the statements is the order of the exported fields,
// and each Begin needs its End with the same name.
void Font(Vou902Sink& s, const char* name, const VPrnFont& f) {
  s.Begin(name);
  s.Text("face", f.face);
  s.Number("size", f.size);
  s.Number("bgColor", f.bgColor);
  s.Number("foreColor", f.foreColor);
  const std::pair<const char*, uint32_t> bits[] = {
      {"alignLeft", 1},  {"alignCenter", 2}, {"alignRight", 4}, {"bold", 8},         {"italic", 16},
      {"uline", 32},     {"lineTop", 64},    {"lineRight", 128}, {"lineBottom", 256}, {"lineLeft", 512}};
  // Each style goes out whether set or not: flags of 10 (2 + 8) give yes for alignCenter and bold
  // and no for the other eight.
  for (const auto& [word, bit] : bits) s.YesNo(word, (f.flags & bit) != 0);
  s.End(name);
}

void Section(Vou902Sink& s, const char* name, const VPrnSection& sec) {
  s.Begin(name);
  s.Number("height", sec.height);
  // The count precedes the str blocks and has to match the number the loop below writes.
  s.Number("nStr", int32_t(sec.texts.size()));
  s.Word("loopType", "vfmtLoopType", sec.loopType);
  for (const VPrnText& t : sec.texts) {
    s.Begin("str");
    s.Number("xPos", t.xPos);
    s.Number("yPos", t.yPos);
    s.Number("width", t.width);
    s.Number("height", t.height);
    s.Text("text", t.text);
    s.Number("logoId", t.logoId);
    Font(s, "font", t.font);
    s.End("str");
  }
  s.End(name);
}

void Format(Vou902Sink& s, const VPrnFmt& f) {
  s.Begin("vPrnFmt");
  s.Text("name", f.name);
  s.YesNo("isJit", f.isJit);
  s.Text("expr", f.expr);
  s.YesNo("isBottomLoop", f.isBottomLoop);
  s.YesNo("isLandscape", f.isLandscape);
  s.YesNo("isAsk", f.isAsk);
  s.Text("prompt", f.prompt);
  s.Number("paperSize", f.paperSize);
  s.Number("width", f.width);
  s.Number("height", f.height);
  s.YesNo("isBorder", f.isBorder);
  s.YesNo("isVertical", f.isVertical);
  s.YesNo("isTotal", f.isTotal);
  if (f.format != kFmtDeo) s.Word("format", "vouPrnFmt", f.format);  // a bill format has no word
  s.YesNo("isDiffHdr", f.isDiffHdr);
  s.YesNo("isDiffFtr", f.isDiffFtr);
  s.Number("tylHeight", f.tylHeight);
  s.Number("xOffset", f.xOffset);
  s.YesNo("isAscBorder", f.isAscBorder);
  s.Word("txtPrnType", "textPrnType", f.txtPrnType);
  s.Word("htmLoopType", "htmlLoopType", f.htmLoopType);
  s.Number("nHtmlDet", f.nHtmlDet);
  // The words follow the order of the kHtml indexes; a kHtmlCount above five would read past this
  // array.
  const char* html[] = {"htmlHdr", "htmlFtr", "htmlAcc", "htmlItem", "htmlBlank"};
  for (int i = 0; i < VPrnFmt::kHtmlCount; ++i) s.Text(html[i], f.html[size_t(i)]);
  s.Word("appliesType", "vfmtApplType", f.appliesType);
  // A stored count of 0 still exports one copy. The clamped value also bounds the name loop, so
  // nCopies and the CopyName fields agree.
  const int copies = std::clamp(f.nCopies, 1, VPrnFmt::kMaxCopies);
  s.Number("nCopies", copies);
  // applId is a different kind of id for each appliesType, so just one of the three fields is
  // written.
  if (f.appliesType == 1)
    s.CusVou("applIdCusVou", f.applId);
  else if (f.appliesType == 2)
    s.CcConfig("applIdcc", f.applId);
  else
    s.VType("applIdIntVou", f.applId);
  char name[32];
  for (int i = 0; i < copies; ++i) {
    // Names count from 1 and the array from 0: copyName[0] goes out as CopyName1.
    std::snprintf(name, sizeof name, "CopyName%d", i + 1);
    s.Text(name, f.copyName[size_t(i)]);
  }
  Section(s, "header", f.header);
  Section(s, "footer", f.footer);
  Section(s, "headerFirst", f.headerFirst);
  Section(s, "footerLast", f.footerLast);
  for (const VPrnSection& sec : f.surface) Section(s, "surface", sec);
  for (const VPrnColumn& c : f.column) {
    s.Begin("column");
    s.Number("width", c.width);
    s.Text("title", c.title);
    s.Text("carry", c.carry);
    s.Text("total", c.total);
    // The align bits 1, 2 and 4 are the same as the alignment bits in the font flags.
    s.YesNo("leftAllign", (c.align & 1) != 0);
    s.YesNo("centerAllign", (c.align & 2) != 0);
    s.YesNo("rightAllign", (c.align & 4) != 0);
    s.End("column");
  }
  Font(s, "titleFont", f.titleFont);
  Font(s, "totalFont", f.totalFont);
  s.End("vPrnFmt");
}

}  // namespace

void Export902(const CVouPrn& store, Vou902Sink& sink) {
  for (int slot = 0; slot < CVouPrn::kSlots; ++slot)
    if (store.Slot(slot).inUse) Format(sink, store.Slot(slot));
}

}  // namespace vouprint
