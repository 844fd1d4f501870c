// Voucher printing format blocks of text command files (see txt_vouprn.h).
// Values read are bounded to what the record holds: texts cut to their
// fields, counts to their arrays, kinds and loop types to their ranges.
#include "exchange/txt_vouprn.h"

#include <algorithm>

#include "core/host/host.h"
#include "core/values/listbox.h"
#include "core/host/msgbox.h"
#include "exchange/exp902_blocks.h"
#include "vouprint/vouprn.h"

namespace exchange {
namespace {

using vouprint::VPrnColumn;
using vouprint::VPrnFmt;
using vouprint::VPrnFont;
using vouprint::VPrnSection;
using vouprint::VPrnText;

// Sizes count bytes, and the tail is what goes. Callers pass their field's width less one, so a
// text that reaches the full width loses its last byte.
std::string Cut(const std::string& s, size_t max) { return s.size() > max ? s.substr(0, max) : s; }
// A value outside the range becomes lo, not the nearer bound as std::clamp would give: Bounded(7,
// 0, 2) is 0, not 2. So lo has to be the value that suits as a default.
int32_t Bounded(int32_t v, int32_t lo, int32_t hi) { return v < lo || v > hi ? lo : v; }

// ---- Writing ----

void PutFont(CTxtCmd& w, FILE* f, int32_t beg, const VPrnFont& font) {
  // The opening keyword tells whose font it is, but each kind closes with FontEnd, which lets
  // ReadFont serve text, title and total fonts alike.
  w.PutBeg(f, beg);
  w.PutStr(f, tk::Name, font.face);
  w.PutInt(f, tk::Size, font.size);
  w.PutInt(f, tk::Attr, int32_t(font.flags));
  w.PutInt(f, tk::BackColor, font.bgColor);
  w.PutInt(f, tk::ForeColor, font.foreColor);
  w.PutEnd(f, tk::FontEnd);
}

// Headers, footers and surfaces differ only in the opening keyword; all close with SurfaceEnd, the
// one end ReadSection looks for.
void PutSection(CTxtCmd& w, FILE* f, int32_t beg, const VPrnSection& s) {
  w.PutBeg(f, beg);
  w.PutInt(f, tk::H, s.height);
  // The count must stay ahead of the strings: ReadSection keeps no more texts than the count it
  // has read so far, and that starts at 0.
  w.PutInt(f, tk::CStr, int32_t(s.texts.size()));
  w.PutLoopType(f, tk::Looptype, s.loopType);
  for (const VPrnText& t : s.texts) {
    w.PutBeg(f, tk::StringBeg);
    w.PutInt(f, tk::X, t.xPos);
    w.PutInt(f, tk::Y, t.yPos);
    w.PutInt(f, tk::Width, t.width);
    w.PutInt(f, tk::Height, t.height);
    w.PutStr(f, tk::Str, t.text);
    w.PutInt(f, tk::Logoid, t.logoId);
    PutFont(w, f, tk::FontBeg, t.font);
    w.PutEnd(f, tk::StringEnd);
  }
  w.PutEnd(f, tk::SurfaceEnd);
}

// ---- Reading ----

void ReadFont(CTxtCmd& r, VPrnFont& font) {
  // Starting from a fresh record gives keywords absent from the block their defaults, apart from
  // the flags, which become 0 when there is no Attr.
  font = VPrnFont{};
  font.flags = 0;
  int32_t attr = 0;
  for (;;) {
    // Keywords in the table are stored straight into their variables; the others come back in k to
    // be handled here. The face name is one of these because it has to be cut.
    const int32_t k = TxtCmdRead(r, tk::FontBeg, tk::FontEnd,
                                 {{tk::Size, font.size}, {tk::Attr, attr}, {tk::BackColor, font.bgColor},
                                  {tk::ForeColor, font.foreColor}});
    if (k == 0 || k == tk::FontEnd) break;
    if (k == tk::Name) font.face = Cut(r.GetStr(), VPrnFont::kFaceWidth - 1);
  }
  // PutFont wrote the flags cast to a signed number, so casting back restores the same bits, the
  // highest included.
  font.flags = uint32_t(attr);
}

void ReadText(CTxtCmd& r, VPrnText& t) {
  t = VPrnText{};  // a block without "Logoid" stays a text
  for (;;) {
    const int32_t k = TxtCmdRead(r, tk::StringBeg, tk::StringEnd,
                                 {{tk::X, t.xPos}, {tk::Y, t.yPos}, {tk::Width, t.width}, {tk::Height, t.height},
                                  {tk::Logoid, t.logoId}});
    if (k == 0 || k == tk::StringEnd) break;
    if (k == tk::Str) t.text = r.GetStr();
    else if (k == tk::FontBeg) ReadFont(r, t.font);
  }
  // Ids 0 to 2 and kLogoText are kept. A negative id, or one above 2 that is not kLogoText, turns
  // the entry into a plain text.
  if (t.logoId < 0 || (t.logoId > 2 && t.logoId != vouprint::kLogoText)) t.logoId = vouprint::kLogoText;
}

// The caller has already consumed the opening keyword, which is how it knows which section to
// pass. With loops false the section's loop type ends as 0 whatever the file holds.
void ReadSection(CTxtCmd& r, VPrnSection& s, bool loops) {
  s = VPrnSection{};
  int32_t reserved = 0;
  for (;;) {
    const int32_t k = TxtCmdRead(r, tk::SurfaceBeg, tk::SurfaceEnd, {{tk::H, s.height}, {tk::CStr, reserved}});
    if (k == 0 || k == tk::SurfaceEnd) break;
    if (k == tk::Looptype) {
      s.loopType = loops ? Bounded(r.GetLoopType(), 0, vouprint::kLoopItemsCr) : 0;
    } else if (k == tk::StringBeg) {
      // The text is read to its StringEnd even if it will not be kept; otherwise its inner
      // keywords would turn up in this loop.
      VPrnText t;
      ReadText(r, t);
      // The limit is the smaller of the announced count and kMaxTexts: with a CStr of 2 and three
      // strings, the third is read and dropped. A zero or negative count keeps none.
      if (int32_t(s.texts.size()) < std::min(reserved, int32_t(VPrnSection::kMaxTexts))) s.texts.push_back(std::move(t));
    }
  }
}

void ReadColumn(CTxtCmd& r, VPrnColumn& c) {
  c = VPrnColumn{};
  for (;;) {
    const int32_t k = TxtCmdRead(r, tk::ColBeg, tk::ColEnd, {{tk::Width, c.width}, {tk::Align, c.align}});
    if (k == 0 || k == tk::ColEnd) break;
    if (k == tk::Title) c.title = r.GetStr();
    else if (k == tk::TotalStr) c.total = r.GetStr();
    else if (k == tk::Cf) c.carry = r.GetStr();
  }
}

}  // namespace

// A slot out of range or not in use writes nothing, so callers may pass slot numbers unchecked.
// The range test has to come before the slot is touched.
void PutVouFormat(CTxtCmd& w, FILE* f, int slot) {
  vouprint::CVouPrn& store = vouprint::VouPrn();
  if (slot < 0 || slot >= vouprint::CVouPrn::kSlots || !store.Slot(slot).inUse) return;
  const VPrnFmt& v = store.Slot(slot);
  w.PutBeg(f, tk::VoufmtBeg);
  w.PutStr(f, tk::Name, v.name);
  w.PutInt(f, tk::Custype, v.appliesType);
  w.PutInt(f, tk::Id, v.applId);
  w.PutInt(f, tk::Jit, v.isJit);
  // Written as a paragraph, and so read back with GetPara rather than GetStr; the two sides must
  // change together, as for the HTML parts below.
  w.PutPara(f, tk::ExprStr, v.expr);
  w.PutInt(f, tk::LastLoopBottm, v.isBottomLoop);
  w.PutInt(f, tk::PaperSize, v.paperSize);
  w.PutInt(f, tk::Landscape, v.isLandscape);
  w.PutInt(f, tk::Ask, v.isAsk);
  w.PutStr(f, tk::Prompt, v.prompt);
  // The importer finds these by keyword, so their order is free, but an entry added here also
  // needs one in the table of ImportVouFormat.
  const std::pair<int32_t, int32_t> ints[] = {
      {tk::Width, v.width},       {tk::Height, v.height},     {tk::Fborder, v.isBorder},
      {tk::Fvertical, v.isVertical}, {tk::Ftotal, v.isTotal}, {tk::Ttlheight, v.tylHeight},
      {tk::Fmt, v.format},        {tk::FDiffHdr, v.isDiffHdr}, {tk::FDiffFtr, v.isDiffFtr},
      {tk::XOff, v.xOffset},      {tk::TxtPrnType, v.txtPrnType}, {tk::AscBorder, v.isAscBorder},
      {tk::HtmLooptype, v.htmLoopType}, {tk::HtmCdet, v.nHtmlDet}};
  for (const auto& [id, value] : ints) w.PutInt(f, id, value);
  // The order must follow the kHtml... indexes, since position i here names v.html[i], while the
  // importer stores by those indexes.
  const int32_t html[] = {tk::HtmHdr, tk::HtmFtr, tk::HtmAcc, tk::HtmItem, tk::HtmBlank};
  for (int i = 0; i < VPrnFmt::kHtmlCount; ++i) w.PutPara(f, html[i], v.html[size_t(i)]);
  // The number of copies is not written itself: the importer counts the CopyName lines. The clamp
  // keeps the index inside the array and writes at least one name, so a count of 0 reads back as
  // 1.
  for (int i = 0; i < std::clamp(v.nCopies, 1, VPrnFmt::kMaxCopies); ++i) w.PutStr(f, tk::CopyName, v.copyName[size_t(i)]);
  PutSection(w, f, tk::VoufmtHdrBeg, v.header);
  PutSection(w, f, tk::VoufmtFtrBeg, v.footer);
  PutSection(w, f, tk::VoufmtHdrfBeg, v.headerFirst);
  PutSection(w, f, tk::VoufmtFtrlBeg, v.footerLast);
  for (const VPrnSection& s : v.surface) PutSection(w, f, tk::SurfaceBeg, s);
  for (const VPrnColumn& c : v.column) {
    w.PutBeg(f, tk::ColBeg);
    w.PutInt(f, tk::Width, c.width);
    w.PutStr(f, tk::Title, c.title);
    w.PutStr(f, tk::Cf, c.carry);
    w.PutStr(f, tk::TotalStr, c.total);
    w.PutInt(f, tk::Align, c.align);
    w.PutEnd(f, tk::ColEnd);
  }
  PutFont(w, f, tk::TitleFontBeg, v.titleFont);
  PutFont(w, f, tk::TotalFontBeg, v.totalFont);
  w.PutEnd(f, tk::VoufmtEnd);
}

void ExportAllVouFormats(CTxtCmd& w, FILE* f) {
  for (int s = 0; s < vouprint::CVouPrn::kSlots; ++s) PutVouFormat(w, f, s);
}

void ExportPickedVouFormats(CTxtCmd& w, FILE* f) {
  std::unique_ptr<core::ListboxServer> list = vouprint::VouPrn().MakeList();
  core::PickRequest req;
  req.caption = "Select Voucher Printing Format";
  req.multiple = true;
  // The id kept with each name is later passed to PutVouFormat as the slot number.
  for (int i = 0; i < list->Count(); ++i) req.rows.emplace_back(list->EntryName(i), list->IdOfEntry(i));
  if (!core::GetHost().PickFromList(req)) return;
  // In list order, whatever order the ids came back in.
  for (const auto& row : req.rows)
    if (std::find(req.chosen.begin(), req.chosen.end(), row.second) != req.chosen.end()) PutVouFormat(w, f, row.second);
}

// The block is gathered in a local record and the store is changed only at the end, so a block cut
// short leaves it untouched. The result is 0 in that case, otherwise what CommitChange returns.
int ImportVouFormat(CTxtCmd& r) {
  core::GetHost().ProgressPush("Importing voucher formats ...");
  VPrnFmt v;
  // Serves as the count of names read so far, and as the index of the next one.
  v.nCopies = 0;
  bool ended = false;
  for (;;) {
    const int32_t k = TxtCmdRead(
        r, tk::VoufmtBeg, tk::VoufmtEnd,
        {{tk::Custype, v.appliesType}, {tk::Id, v.applId}, {tk::Jit, v.isJit}, {tk::LastLoopBottm, v.isBottomLoop},
         {tk::PaperSize, v.paperSize}, {tk::Landscape, v.isLandscape}, {tk::Ask, v.isAsk}, {tk::Width, v.width},
         {tk::Height, v.height}, {tk::Fborder, v.isBorder}, {tk::Fvertical, v.isVertical}, {tk::Ftotal, v.isTotal},
         {tk::Ttlheight, v.tylHeight}, {tk::Fmt, v.format}, {tk::FDiffHdr, v.isDiffHdr}, {tk::FDiffFtr, v.isDiffFtr},
         {tk::XOff, v.xOffset}, {tk::TxtPrnType, v.txtPrnType}, {tk::AscBorder, v.isAscBorder},
         {tk::HtmLooptype, v.htmLoopType}, {tk::HtmCdet, v.nHtmlDet}});
    if (k == 0) break;
    if (k == tk::VoufmtEnd) {
      ended = true;
      break;
    }
    switch (k) {
      case tk::Name: v.name = Cut(r.GetStr(), VPrnFmt::kNameWidth - 1); break;
      case tk::Prompt: v.prompt = Cut(r.GetStr(), VPrnFmt::kNameWidth - 1); break;
      case tk::ExprStr: v.expr = Cut(r.GetPara(), VPrnFmt::kExprWidth - 1); break;
      case tk::HtmHdr: v.html[VPrnFmt::kHtmlHdr] = r.GetPara(); break;
      case tk::HtmFtr: v.html[VPrnFmt::kHtmlFtr] = r.GetPara(); break;
      case tk::HtmAcc: v.html[VPrnFmt::kHtmlAcc] = r.GetPara(); break;
      case tk::HtmItem: v.html[VPrnFmt::kHtmlItem] = r.GetPara(); break;
      case tk::HtmBlank: v.html[VPrnFmt::kHtmlBlank] = r.GetPara(); break;
      case tk::CopyName:
        // The first name goes to index 0; names past kMaxCopies are ignored.
        if (v.nCopies < VPrnFmt::kMaxCopies) v.copyName[size_t(v.nCopies++)] = Cut(r.GetStr(), VPrnFmt::kCopyWidth - 1);
        break;
      case tk::VoufmtHdrBeg: ReadSection(r, v.header, false); break;
      case tk::VoufmtFtrBeg: ReadSection(r, v.footer, false); break;
      case tk::VoufmtHdrfBeg: ReadSection(r, v.headerFirst, false); break;
      case tk::VoufmtFtrlBeg: ReadSection(r, v.footerLast, false); break;
      case tk::SurfaceBeg: {
        VPrnSection s;
        // Read in full before the limit is checked, so that a surplus surface is passed over as a
        // whole; columns are treated the same way.
        ReadSection(r, s, true);
        if (int(v.surface.size()) < VPrnFmt::kMaxSurface) v.surface.push_back(std::move(s));
        break;
      }
      case tk::ColBeg: {
        VPrnColumn c;
        ReadColumn(r, c);
        if (int(v.column.size()) < VPrnFmt::kMaxColumn) v.column.push_back(std::move(c));
        break;
      }
      case tk::TitleFontBeg: ReadFont(r, v.titleFont); break;
      case tk::TotalFontBeg: ReadFont(r, v.totalFont); break;
      default: break;
    }
  }
  // Pairs with the push at the top, which is why the loop is left by break and not by return.
  core::GetHost().ProgressPop();
  if (!ended) return 0;  // the file ended inside the block
  // A block without any CopyName still gets one named copy.
  if (v.nCopies == 0) {
    v.nCopies = 1;
    v.copyName[0] = "Original";
  }
  // A value out of range falls to the low end: an appliesType of 5 becomes 0, an unknown format
  // kFmtText.
  v.appliesType = Bounded(v.appliesType, 0, 2);
  v.format = Bounded(v.format, vouprint::kFmtText, vouprint::kFmtDeo);
  v.htmLoopType = Bounded(v.htmLoopType, 0, 2);
  v.txtPrnType = Bounded(v.txtPrnType, 0, 2);
  v.Bound();
  // The mark is not carried in the file; without it PutVouFormat would skip the new slot.
  v.inUse = 1;
  // Added to the store as the file holds it now, so that formats changed on
  // other computers since it was read are kept.
  return vouprint::CommitChange(vouprint::VouPrn(), [&](vouprint::CVouPrn& store) {
    // The slot is looked for inside the change, because one found earlier could be taken in the
    // store as it is now.
    const int slot = store.FreeSlot();
    if (slot < 0) {
      // The record has not been moved yet, so its name is still there for the warning.
      core::MsgBoxIdWarn(vouprint::kMsgVprnImportFull, v.name.c_str());
      return 0;
    }
    store.Slot(slot) = std::move(v);
    // Works on a slot number, so the record must already be in its place.
    store.MakeUniqueName(slot);
    return 1;
  });
}

void JoinVouFormatExchange(core::Joins& joins) {
  CTxtCmd& t = TxtCmd();
  // The wrapper drops the result, so the caller of this hook does not learn whether the format was
  // stored.
  joins.Fill(t.seams.importVouFormat, [](CTxtCmd& r) { ImportVouFormat(r); });
  joins.Fill(t.seams.exportAllVouFormats, ExportAllVouFormats);
  joins.Fill(t.seams.exportPickedVouFormats, ExportPickedVouFormats);
  joins.Fill(Exp902Hooks().vouPrintFormats, PutVouFormats902);
}

}  // namespace exchange
