// Voucher formats with one number at an extreme value: every number of every
// record kind of a format (the format, its sections, texts, columns and
// fonts) at 0, -1, INT_MAX, INT_MIN and a few large values, each set on a
// base format that uses every part of the layout. Shared by the text, HTML
// and page-printer runs.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "vouprint/vouprn.h"

namespace format_fuzz {

using vouprint::CVouPrn;
using vouprint::PrnFont;
using vouprint::VPrnColumn;
using vouprint::VPrnFmt;
using vouprint::VPrnSection;
using vouprint::VPrnText;

// 2501 is one more than the 2500 that ExpectWithinLimits allows for widths and offsets, so a limit
// that is off by one shows up.
inline const int32_t kValues[] = {0, -1, INT32_MAX, INT32_MIN, 2501, 100000, 1 << 24, -(1 << 24)};

// A format of output `kind` for voucher type `type`: paged, framed, titles
// and totals, its own first header and last footer, an account loop, an
// item loop and a plain section pushed to the bottom, and HTML parts.
inline VPrnFmt Base(int32_t kind, int32_t type) {
  // The setters of Fields() index into what is built here: texts[0] in all seven sections,
  // surface[0] to surface[2] and column[0] and column[1]. Taking one of these away makes a setter
  // reach past the end of its list.
  VPrnFmt f;
  f.inUse = 1;
  f.name = "Fuzz";
  f.format = kind;
  f.applId = type;
  f.isJit = 1;
  f.printer = "Anything";
  f.width = 80;
  f.height = 30;
  f.isBorder = f.isVertical = f.isTotal = 1;
  f.tylHeight = 1;
  f.isDiffHdr = f.isDiffFtr = f.isBottomLoop = 1;
  f.xOffset = 2;
  f.header.height = 3;
  CVouPrn::AddText(f.header, 0, 1, 60, 1, "{cname} {vNum}", 12, PrnFont::kAlignRight | PrnFont::kBold);
  CVouPrn::AddText(f.header, 62, 0, 10, 2, "", 10, PrnFont::kAlignLeft);
  // back() is the text added just before, so the logo goes to the empty second text and texts[0],
  // the one Fields() varies, stays a plain text.
  f.header.texts.back().logoId = 0;
  // Copied only after both texts are in, so that headerFirst has a texts[0] of its own; footerLast
  // is copied below in the same way.
  f.headerFirst = f.header;
  f.footer.height = 2;
  CVouPrn::AddText(f.footer, 0, 0, 40, -1, "Page {pgno} {rem}", 10, PrnFont::kAlignCenter);
  f.footerLast = f.footer;
  CVouPrn::AddColumn(f, 10, "No", "{srNum}", "", 4);
  CVouPrn::AddColumn(f, 20, "Account", "{aTot}", "cf", 1);
  // Each section gets its text before the next AddSection call, so no pointer from an earlier call
  // is used after the list has grown.
  VPrnSection* s = CVouPrn::AddSection(f, vouprint::kLoopAccEnt, 1);
  CVouPrn::AddText(*s, 1, 0, 30, -1, "{srNum} {aName} {amt}", 10, PrnFont::kAlignLeft | PrnFont::kULine);
  s = CVouPrn::AddSection(f, vouprint::kLoopItemEmt, 1);
  CVouPrn::AddText(*s, 1, 0, 30, 1, "{iName} {qty} {rate}", 10, PrnFont::kAlignRight);
  s = CVouPrn::AddSection(f, vouprint::kLoopNone, 2);
  CVouPrn::AddText(*s, 0, 0, 30, -1, "Total {aDrTot}", 10, PrnFont::kAlignLeft | PrnFont::kItalic);
  f.titleFont.face = f.totalFont.face = "Arial";
  f.titleFont.size = f.totalFont.size = 10;
  // The order is header, footer, account line, item line and blank line, the same as in HtmlFormat
  // of the HTML tests.
  f.html = {"<h1>{cname}</h1><table>", "</table>", "<tr><td>{aName}</td><td>{amt}</td></tr>",
            "<tr><td>{iName}</td></tr>", "<tr><td>&nbsp;</td></tr>"};
  // Loop type 2 writes item lines and then account lines, so both detail parts are used.
  f.htmLoopType = 2;
  f.nHtmlDet = 5;
  return f;
}

// The name goes into failure messages, and the print test also compares it with "appliesType", so
// renaming that entry changes what is expected there. set writes the number as it is, without
// limiting it.
struct Field {
  std::string name;
  std::function<void(VPrnFmt&, int32_t)> set;
};

// Every number of the format and of its parts, by name.
inline std::vector<Field> Fields() {
  // The list comes to 115 fields: 19 of the format, 7 sections with 3 + 5 numbers each (56), 9
  // fonts with 4 each (36) and 2 columns with 2 each (4). With 8 values that makes 920 cases for
  // each output kind.
  std::vector<Field> out;
  const std::pair<const char*, int32_t VPrnFmt::*> formatInts[] = {
      {"appliesType", &VPrnFmt::appliesType}, {"isBottomLoop", &VPrnFmt::isBottomLoop},
      {"width", &VPrnFmt::width},             {"height", &VPrnFmt::height},
      {"isBorder", &VPrnFmt::isBorder},       {"isVertical", &VPrnFmt::isVertical},
      {"isTotal", &VPrnFmt::isTotal},         {"isCarry", &VPrnFmt::isCarry},
      {"tylHeight", &VPrnFmt::tylHeight},     {"paperSize", &VPrnFmt::paperSize},
      {"isLandscape", &VPrnFmt::isLandscape}, {"isDiffHdr", &VPrnFmt::isDiffHdr},
      {"isDiffFtr", &VPrnFmt::isDiffFtr},     {"xOffset", &VPrnFmt::xOffset},
      {"txtPrnType", &VPrnFmt::txtPrnType},   {"isAscBorder", &VPrnFmt::isAscBorder},
      {"htmLoopType", &VPrnFmt::htmLoopType}, {"nHtmlDet", &VPrnFmt::nHtmlDet},
      {"nCopies", &VPrnFmt::nCopies}};
  // The member pointer is copied into the lambda because the setter runs long after this loop and
  // its table are gone.
  for (const auto& [name, member] : formatInts) out.push_back({name, [m = member](VPrnFmt& f, int32_t v) { f.*m = v; }});

  using SectionOf = std::function<VPrnSection&(VPrnFmt&)>;
  // The sections are reached through functions because the format is known only when a setter
  // runs. The written reference return type matters: without it a lambda would return a copy and
  // the number would never reach the format.
  const std::pair<std::string, SectionOf> sections[] = {
      {"header", [](VPrnFmt& f) -> VPrnSection& { return f.header; }},
      {"headerFirst", [](VPrnFmt& f) -> VPrnSection& { return f.headerFirst; }},
      {"footer", [](VPrnFmt& f) -> VPrnSection& { return f.footer; }},
      {"footerLast", [](VPrnFmt& f) -> VPrnSection& { return f.footerLast; }},
      {"surface0", [](VPrnFmt& f) -> VPrnSection& { return f.surface[0]; }},
      {"surface1", [](VPrnFmt& f) -> VPrnSection& { return f.surface[1]; }},
      {"surface2", [](VPrnFmt& f) -> VPrnSection& { return f.surface[2]; }}};
  const std::pair<const char*, int32_t VPrnSection::*> sectionInts[] = {
      {"height", &VPrnSection::height}, {"loopType", &VPrnSection::loopType}, {"top", &VPrnSection::top}};
  const std::pair<const char*, int32_t VPrnText::*> textInts[] = {
      {"xPos", &VPrnText::xPos}, {"yPos", &VPrnText::yPos}, {"width", &VPrnText::width},
      {"height", &VPrnText::height}, {"logoId", &VPrnText::logoId}};
  using FontOf = std::function<PrnFont&(VPrnFmt&)>;
  // A vector and not an array, as the loop over the sections adds the font of each section's first
  // text, taking it from 2 entries to 9 before the fonts are walked.
  std::vector<std::pair<std::string, FontOf>> fonts = {
      {"titleFont", [](VPrnFmt& f) -> PrnFont& { return f.titleFont; }},
      {"totalFont", [](VPrnFmt& f) -> PrnFont& { return f.totalFont; }}};
  for (const auto& [sname, of] : sections) {
    for (const auto& [name, member] : sectionInts)
      out.push_back({sname + "." + name, [of = of, m = member](VPrnFmt& f, int32_t v) { of(f).*m = v; }});
    for (const auto& [name, member] : textInts)
      out.push_back({sname + ".text0." + name, [of = of, m = member](VPrnFmt& f, int32_t v) { of(f).texts[0].*m = v; }});
    fonts.push_back({sname + ".text0.font", [of = of](VPrnFmt& f) -> PrnFont& { return of(f).texts[0].font; }});
  }
  for (const auto& [fname, of] : fonts) {
    out.push_back({fname + ".size", [of = of](VPrnFmt& f, int32_t v) { of(f).size = v; }});
    // The cast keeps the bit pattern: -1 sets all 32 flag bits and INT32_MIN only the highest.
    out.push_back({fname + ".flags", [of = of](VPrnFmt& f, int32_t v) { of(f).flags = uint32_t(v); }});
    out.push_back({fname + ".bgColor", [of = of](VPrnFmt& f, int32_t v) { of(f).bgColor = v; }});
    out.push_back({fname + ".foreColor", [of = of](VPrnFmt& f, int32_t v) { of(f).foreColor = v; }});
  }
  // The 2 must match the number of AddColumn calls in Base.
  for (int c = 0; c < 2; ++c) {
    const std::string cname = "column" + std::to_string(c);
    out.push_back({cname + ".width", [c](VPrnFmt& f, int32_t v) { f.column[size_t(c)].width = v; }});
    out.push_back({cname + ".align", [c](VPrnFmt& f, int32_t v) { f.column[size_t(c)].align = v; }});
  }
  return out;
}

}  // namespace format_fuzz
