// The Devanagari bill printer (see deoprn.h): the glyph scan, rendering a
// text into dot columns in the four print modes, placing it on the line and
// the ESC/P byte stream of lines, rules and the whole bill.
#include "vouprint/deoprn.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "core/values/amount.h"
#include "core/values/company_context.h"
#include "core/values/date.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "model/accounts/acc.h"
#include "model/vouchers/buffer/voucher.h"
#include "printing/spool.h"
#include "vouprint/vouout.h"

namespace vouprint {

// Turns a bill into printer bytes, drawing Devanagari text as dot columns from glyphs cut out of a
// bitmap. LoadGlyphs must have run before any text can appear. BillBytes sets the width, then for
// each drawn line calls ClearLine, PlaceText for each piece and FlushLine, which sends the line as
// two passes of eight dots. The passes, scratch buffers, mode and density belong to the one shared
// printer object, so only one line can be in the making at a time. PrintBill spools the finished
// bytes and sends the file.
CDeoPrn& DeoPrn() {
  static CDeoPrn printer;
  return printer;
}

// Collects the quoted strings of the XPM source, which are the size line, the colour lines and the
// pixel rows in that order. On 0 `out` may already be partly filled, as a short pixel row is
// noticed only while copying.
int ParseXpm(const std::string& text, GlyphBitmap& out) {
  std::vector<std::string> strings;
  for (size_t at = text.find('"'); at != std::string::npos;) {
    const size_t end = text.find('"', at + 1);
    if (end == std::string::npos) break;
    strings.push_back(text.substr(at + 1, end - at - 1));
    at = text.find('"', end + 1);
  }
  if (strings.empty()) return 0;
  int w = 0, h = 0, colours = 0, cpp = 0;
  std::istringstream head(strings[0]);
  if (!(head >> w >> h >> colours >> cpp) || w <= 0 || h <= 0 || colours <= 0 || cpp <= 0 ||
      strings.size() < size_t(1 + colours + h))
    return 0;
  std::map<std::string, bool> isBlack;
  for (int c = 0; c < colours; ++c) {
    const std::string& line = strings[size_t(1 + c)];
    if (line.size() < size_t(cpp)) return 0;
    const std::string key = line.substr(0, size_t(cpp));
    // Starting at the key's last character keeps the earlier characters of a long key from being
    // taken for the colour mark.
    const size_t cpos = line.find(" c ", size_t(cpp) - 1);
    std::string value = cpos == std::string::npos ? "" : line.substr(cpos + 3);
    while (!value.empty() && value.back() == ' ') value.pop_back();
    // Only these two spellings count as black; a colour given by name, or none at all, becomes
    // white.
    isBlack[key] = value == "#000000" || value == "#000";
  }
  out.width = w;
  out.height = h;
  out.black.assign(size_t(w) * size_t(h), 0);
  for (int y = 0; y < h; ++y) {
    const std::string& row = strings[size_t(1 + colours + y)];
    if (row.size() < size_t(w) * size_t(cpp)) return 0;
    for (int x = 0; x < w; ++x) {
      auto it = isBlack.find(row.substr(size_t(x) * size_t(cpp), size_t(cpp)));
      out.black[size_t(y) * size_t(w) + size_t(x)] = it != isBlack.end() && it->second;
    }
  }
  return 1;
}

// Row 18 of the bitmap marks each glyph's extent with a black run, rows 0 to 15 hold its dots, and
// row 16 carries a stripe over the part that moves the pen. For a glyph 10 columns wide with the
// stripe on columns 2 to 6, lead is 2 and trail is 3, so the pen advances by 5.
int CDeoPrn::LoadGlyphs(const GlyphBitmap& bmp) {
  glyphs_ = {};
  columns_.clear();
  loaded_ = 0;
  int x = 0;
  for (int k = 0; k < kGlyphs; ++k) {
    while (x < bmp.width && !bmp.Black(x, 18)) ++x;
    if (x >= bmp.width) return 0;  // the bitmap ends before all glyphs were found
    DeoGlyph& g = glyphs_[size_t(k)];
    g.first = int32_t(columns_.size());
    bool begun = false, ended = false;
    do {
      if (int(columns_.size()) >= kColumnRoom) return 0;
      uint16_t word = 0;
      for (int j = 0; j < 16; ++j)
        if (bmp.Black(x, j)) word = uint16_t(word | (1u << (15 - j)));
      columns_.push_back(word);
      const bool stripe = bmp.Black(x, 16);
      if (!begun && stripe) {
        g.lead = g.width;
        begun = true;
      } else if (begun && !ended && !stripe) {
        g.trail = g.width;
        ended = true;
      }
      ++g.width;
      ++x;
    } while (x < bmp.width && bmp.Black(x, 18));
    // Without a stripe the whole width is lead, so the glyph is drawn back over the one before it
    // and the pen does not advance.
    if (!begun) g.lead = g.width;
    // Until here trail held the column where the stripe ended; now it becomes the number of
    // columns after it.
    if (ended) g.trail = g.width - g.trail;
    ++loaded_;
  }
  return 1;
}

void CDeoPrn::SetWidth(int width) {
  // One bit-image command carries at most 65,535 columns: a wider page (a
  // damaged or imported format) is cut there, so every count stays true.
  width_ = std::clamp(width, 0, kMaxLineWidth);
  // Room for 240 columns an inch: a width of 800 gives 1,920. PlaceText bounds its copies by the
  // density and not by this size, so kDensity must not hold a larger value.
  pass1_.assign(size_t(width_) * 240 / 100, 0);
  pass2_.assign(pass1_.size(), 0);
}

// Starts a line. The mode and density set here steer PlaceText and FlushLine, and values out of
// range fall back to 0.
void CDeoPrn::ClearLine(int mode, int density) {
  std::fill(pass1_.begin(), pass1_.end(), 0);
  std::fill(pass2_.begin(), pass2_.end(), 0);
  mode_ = mode >= 0 && mode <= 3 ? mode : 0;
  density_ = density >= 0 && density <= 7 ? density : 0;
}

std::string CDeoPrn::ExpandCodes(const model::CVoucher& v, const std::string& text) {
  std::string out;
  for (char c : text) {
    const uint8_t b = uint8_t(c);
    if (b == 0xB0) {
      for (const char* d = core::DateText(v.hdr.date); *d; ++d) out += *d == '/' ? char(0xC0) : *d;
    } else if (b == 0xB7) {
      out += v.hdr.vNum;
    } else {
      out += c;
    }
  }
  return out;
}

// Draws into the scratch buffers and returns the columns used. Modes 2 and 3 take two columns per
// glyph column: 2 leaves the second blank, 3 repeats the first. Without loaded glyphs the result
// is 0.
int CDeoPrn::RenderText(int mode, const std::string& text) {
  std::fill(scratch1_.begin(), scratch1_.end(), 0);
  std::fill(scratch2_.begin(), scratch2_.end(), 0);
  const int step = mode >= 2 ? 2 : 1;
  int pen = 0, used = 0;
  for (char ch : text) {
    const int code = uint8_t(ch);
    if (code < 0x20 || !loaded_) continue;  // the table covers 0x20 to 0xFF only
    const DeoGlyph& g = Glyph(code);
    // Steps back so that the lead overlaps the previous glyph, but never past the start of the
    // line.
    pen = std::max(pen - step * g.lead, 0);
    for (int c = 0; c < g.width; ++c) {
      const uint16_t w = columns_[size_t(g.first + c)];
      if (pen + step - 1 < kScratch) {
        uint8_t b1 = 0, b2 = 0;
        if (mode == 0) {
          for (int j = 0; j < 8; ++j) {
            // Mode 0 splits the dots by alternate rows: the top two rows, 0xC000, give bit 7 in
            // each pass. The other modes send the upper eight rows first and the lower eight
            // second.
            if (w & (1u << (2 * j + 1))) b1 = uint8_t(b1 | (1u << j));
            if (w & (1u << (2 * j))) b2 = uint8_t(b2 | (1u << j));
          }
        } else {
          b1 = uint8_t(w >> 8);
          b2 = uint8_t(w & 0xFF);
        }
        // Merging instead of assigning keeps the dots of the glyph this one overlaps.
        scratch1_[size_t(pen)] |= b1;
        scratch2_[size_t(pen)] |= b2;
        if (mode == 2) {
          scratch1_[size_t(pen + 1)] = 0;
          scratch2_[size_t(pen + 1)] = 0;
        } else if (mode == 3) {
          scratch1_[size_t(pen + 1)] = scratch1_[size_t(pen)];
          scratch2_[size_t(pen + 1)] = scratch2_[size_t(pen)];
        }
      }
      pen += step;
    }
    // Measured before the pen goes back over the trail, so the last glyph's overhang is not cut
    // off.
    used = std::max(used, std::min(pen, kScratch));
    pen = std::max(pen - step * g.trail, 0);
  }
  return used;
}

// Positions are hundredths of an inch. At 60 columns an inch, x 100 and field 200 become 60 and
// 120; a text of 50 columns then starts at 60, 95 or 130 for align 0, 1 or 2. Text too long for
// the field loses its right end.
void CDeoPrn::PlaceText(int x, int field, const std::string& text, int align) {
  int n = RenderText(mode_, text);
  const int d = kDensity[density_];
  const int L = width_ * d / 100;
  const int64_t X64 = int64_t(x) * d / 100;
  if (X64 > L || X64 < 0) return;
  int X = int(X64);
  int F = int(std::clamp<int64_t>(int64_t(field) * d / 100, 0, L - X));
  if (n > F) n = F;
  if (n <= 0) return;
  if (align == 1) X += (F - n) / 2;
  if (align == 2) X += F - n;
  // This copy replaces what is there, blanks included, so where texts overlap the later one wins.
  std::copy_n(scratch1_.begin(), n, pass1_.begin() + X);
  std::copy_n(scratch2_.begin(), n, pass2_.begin() + X);
}

void CDeoPrn::WriteBitImage(std::string& out, const uint8_t* data, int n, int m) {
  if (n <= 0) return;
  // The count goes out low byte first: 600 columns become 88 and 2.
  out += {char(0x1B), char(0x2A), char(m), char(n % 256), char(n / 256)};
  out.append(reinterpret_cast<const char*>(data), size_t(n));
}

void CDeoPrn::WriteLineFeed(std::string& out, int spacing) {
  // The carriage return brings the head back to the left edge, so the second pass starts under the
  // first.
  out += {char(0x1B), char(0x33), char(spacing), char(0x0A), char(0x0D)};
}

void CDeoPrn::FlushLine(std::string& out) {
  // Both passes are cut to the same length, after the last column that has a dot in either.
  int n = std::min<int>(width_ * kDensity[density_] / 100, int(pass1_.size()));
  while (n > 0 && pass1_[size_t(n - 1)] == 0 && pass2_[size_t(n - 1)] == 0) --n;
  WriteBitImage(out, pass1_.data(), n, density_);
  // In mode 0 the paper moves by just one unit, so the second pass falls between the dots of the
  // first; otherwise it moves past the eight dots already printed.
  WriteLineFeed(out, mode_ == 0 ? 1 : 24);
  WriteBitImage(out, pass2_.data(), n, density_);
  WriteLineFeed(out, 30);
}

void CDeoPrn::PrintRule(std::string& out) {
  const int n = std::min<int>(width_ * 60 / 100, int(pass1_.size()));
  // 0x18 sets the two middle dots. The rule stays in pass1_, so ClearLine has to come before the
  // next text.
  std::fill_n(pass1_.begin(), n, uint8_t(0x18));
  WriteBitImage(out, pass1_.data(), n, 0);
  WriteLineFeed(out, 30);
}

std::string CDeoPrn::BillBytes(const model::CVoucher& v, const VPrnFmt& f) {
  const DeoPart& p = f.deo;
  std::string out;
  SetWidth(p.pageWidth);
  std::array<int, DeoPart::kColCount> pos{};
  int x = 0;
  for (int c = 0; c < DeoPart::kColCount; ++c) {
    if (!p.columns[size_t(c)].enabled) continue;
    pos[size_t(c)] = x;
    // Disabled columns take no space. Enabled widths of 50 and 300 put the first three columns at
    // 0, 60 and 370.
    x = int(std::clamp<int64_t>(int64_t(x) + 10 + p.columns[size_t(c)].width, INT32_MIN, INT32_MAX));
  }
  auto lines = [&](const std::array<DeoLine, DeoPart::kMaxLines>& ls, int count) {
    for (int i = 0; i < count && i < DeoPart::kMaxLines; ++i) {
      const DeoLine& l = ls[size_t(i)];
      // A roman line goes out as plain characters in the printer's own font; only its left text is
      // used.
      if (l.roman) {
        out += ExpandCodes(v, l.left);
        out += '\n';
        continue;
      }
      ClearLine(l.mode, l.density);
      PlaceText(0, p.pageWidth, ExpandCodes(v, l.left), 0);
      PlaceText(0, p.pageWidth, ExpandCodes(v, l.centre), 1);
      PlaceText(0, p.pageWidth, ExpandCodes(v, l.right), 2);
      FlushLine(out);
    }
  };
  auto cell = [&](int c, const std::string& text, int align) {
    if (p.columns[size_t(c)].enabled) PlaceText(pos[size_t(c)], p.columns[size_t(c)].width, text, align);
  };
  lines(p.header, p.nHeader);
  PrintRule(out);
  ClearLine(p.tableMode, p.tableDensity);
  for (int c = 0; c < DeoPart::kColCount; ++c) cell(c, p.columns[size_t(c)].title, c == DeoPart::kItem ? 0 : 2);
  FlushLine(out);
  PrintRule(out);

  const int decimals = core::CompanyCtx().decimals;
  auto amountText = [&](double a) {
    std::string s = core::AmtText(a, decimals);
    // Blanks are glyphs with a width too, so leading ones could push the last digits out of the
    // field.
    s.erase(0, s.find_first_not_of(' '));
    return s;
  };
  long long qtyTotal = 0;
  double amtTotal = 0;
  const int n = std::min<int>(v.hdr.cISplit, int(v.items.size()));
  for (int i = 0; i < n; ++i) {
    const model::ISplit& it = v.items[size_t(i)];
    ClearLine(p.tableMode, p.tableDensity);
    cell(DeoPart::kSerial, std::to_string(i + 1), 2);
    model::AccRec rec;
    std::string descr;
    // An item that is not found still gets its row, with an empty name.
    if (model::AccList().GetAcc(it.item, rec)) descr = rec.descr;
    cell(DeoPart::kItem, descr, 0);
    // Quantities are shown without sign and as whole numbers, and the total adds these same
    // values, so it agrees with the printed rows.
    const long long q = static_cast<long long>(it.qty < 0 ? -it.qty : it.qty);
    cell(DeoPart::kQty, std::to_string(q), 2);
    cell(DeoPart::kRate, amountText(it.rate), 2);
    cell(DeoPart::kAmount, amountText(it.amt), 2);
    // Amounts are added without their sign: -5 and 10 make 15.
    amtTotal += it.amt < 0 ? -it.amt : it.amt;
    qtyTotal += q;
    FlushLine(out);
  }
  PrintRule(out);
  ClearLine(p.tableMode, p.tableDensity);
  cell(DeoPart::kItem, p.totalTitle, 0);
  if (p.qtyTotal) cell(DeoPart::kQty, std::to_string(qtyTotal), 2);
  cell(DeoPart::kAmount, amountText(amtTotal), 2);
  FlushLine(out);
  PrintRule(out);
  lines(p.footer, p.nFooter);
  return out;
}

int CDeoPrn::PrintBill(const model::CVoucher& v, const VPrnFmt& f, CVouPrn::Outputs& out) {
  const std::string bytes = BillBytes(v, f);
  const std::string folder = out.programFolder.empty() ? core::Global().ProgramPath() : out.programFolder;
  printing::SpoolFile spool;
  if (!spool.Create(folder, 4)) {
    core::MsgBoxIdWarn(kMsgNoSpoolFile, (folder + "/report").c_str());
    return 0;
  }
  spool.Write(bytes);
  const std::string path = spool.Path();
  // The file is closed before it is handed on, and a failed close sends nothing.
  if (!spool.Close()) return 0;
  // When set, this function takes the place of the real printer and its result becomes the bill's.
  if (out.sendBill) return out.sendBill(path);
  return printing::SendSpoolFile(path, printing::LoadTextPrinterTarget(folder));
}

}  // namespace vouprint
