// The stationery formats: codec, defaults, the record file "statnopt".
#include "printing/statn.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/company/company.h"
#include "core/company/global.h"
#include "core/host/msgbox.h"
#include "core/store/recfile.h"
#include "core/values/textutil.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"
#include "printing/band_vars.h"
#include "printing/report.h"

namespace printing {

// Keeps two stationery formats in memory and moves them to and from a single fixed-size record,
// the second format directly behind the first. StatnFormat::Store and Load translate one format,
// and CStatn::Load and Save wrap them in the file handling. When no usable record can be had, the
// built-in defaults take its place, and they are written out only where the company allows it. The
// printer check and the band text work on a format passed in, not on the file.
static_assert(StatnFormat::kBandsOff + 3 * Band::kSize == StatnFormat::kPaperOff);
// Each part must end exactly where the next begins. If a nested part changes its size, the build
// stops here instead of letting fields overlap in saved records.
static_assert(StatnFormat::kBodyOff + RptBodyFont::kSize == StatnFormat::kWidthOff);
static_assert(StatnFormat::kAttrsOff + RptFontAttrs::kSize == StatnFormat::kAltFillOff);
static_assert(StatnFormat::kLandscapeOff + 4 == StatnFormat::kSize);
// The file is opened with this record length and compared with it in CheckFolder, so another
// number would no longer match files already saved.
static_assert(kStatnRecord == 80320);

// Writes kSize bytes at p. They are cleared first, so bytes that belong to no field are zero and
// equal formats give equal records. Each field here needs its counterpart in Load at the same
// offset and width.
void StatnFormat::Store(uint8_t* p) const {
  std::fill(p, p + kSize, uint8_t(0));
  plat::PutI32(p, kWinOff, windows);
  plat::PutStr(p, kPrinterOff, kPrinterWidth, printer);
  body.Store(p + kBodyOff);
  plat::PutI32(p, kWidthOff, width);
  plat::PutI32(p, kHeightOff, height);
  plat::PutI32(p, kAlwaysCompOff, alwaysCompressed);
  plat::PutI32(p, kCompWiderOff, compressWider);
  plat::PutI32(p, kLeftOff, left);
  plat::PutI32(p, kRightOff, right);
  plat::PutI32(p, kTopOff, top);
  plat::PutI32(p, kBottomOff, bottom);
  attrs.Store(p + kAttrsOff);
  plat::PutI32(p, kAltFillOff, altFill);
  plat::PutI32(p, kMakeOff, make);
  plat::PutI32(p, kBorderOff, border);
  plat::PutI32(p, kFirstHeaderOff, firstHeader);
  for (size_t i = 0; i < bands.size(); ++i) bands[i].Store(p + kBandsOff + i * Band::kSize);
  // The paper is stored in 16 bits, unlike the whole numbers around it, and must be read back in
  // the same width.
  plat::PutI16(p, kPaperOff, paper);
  plat::PutI32(p, kLandscapeOff, landscape);
}

// Takes the values as they are, without a range check. FormatReads builds on this: it loads a
// format and then tests what came out.
void StatnFormat::Load(const uint8_t* p) {
  windows = plat::GetI32(p, kWinOff);
  printer = plat::GetStr(p, kPrinterOff, kPrinterWidth);
  body.Load(p + kBodyOff);
  width = plat::GetI32(p, kWidthOff);
  height = plat::GetI32(p, kHeightOff);
  alwaysCompressed = plat::GetI32(p, kAlwaysCompOff);
  compressWider = plat::GetI32(p, kCompWiderOff);
  left = plat::GetI32(p, kLeftOff);
  right = plat::GetI32(p, kRightOff);
  top = plat::GetI32(p, kTopOff);
  bottom = plat::GetI32(p, kBottomOff);
  attrs.Load(p + kAttrsOff);
  altFill = plat::GetI32(p, kAltFillOff);
  make = plat::GetI32(p, kMakeOff);
  border = plat::GetI32(p, kBorderOff);
  firstHeader = plat::GetI32(p, kFirstHeaderOff);
  for (size_t i = 0; i < bands.size(); ++i) bands[i].Load(p + kBandsOff + i * Band::kSize);
  paper = plat::GetI16(p, kPaperOff);
  landscape = plat::GetI32(p, kLandscapeOff);
}

// The one shared instance, made on the first call. Its constructor sets the defaults, so the
// formats can be used even before Load has run.
CStatn& Statn() {
  static CStatn statn;
  return statn;
}

CStatn::CStatn() { SetDefaults(); }

// Resets a format completely, so nothing of its earlier contents survives, and fills in the
// default printer.
void CStatn::InitFormat(StatnFormat& f) const {
  f = StatnFormat{};
  f.bands = {};
  f.attrs = RptFontAttrs{};
  f.attrs.totalBack = f.attrs.titleBack = 0xE0E0E0;
  f.printer = defaultPrinter ? defaultPrinter() : "";
  // The width includes the closing zero, hence the cut to one character less. FormatReads refuses
  // a record whose printer name has no zero within its width.
  if (f.printer.size() >= StatnFormat::kPrinterWidth) f.printer.resize(StatnFormat::kPrinterWidth - 1);
  // Follows from the name: without a printer the flag is 0, and CheckPrinter then accepts the
  // format without looking for one.
  f.windows = f.printer.empty() ? 0 : 1;
}

// Replaces both formats in memory and leaves the file alone; CreateDefaults is the call that also
// saves them.
void CStatn::SetDefaults() {
  auto line = [](int32_t size, int cell, const char* text, int32_t border = 0) {
    return DefaultBandLine(size, cell, text, border);
  };
  StatnFormat& r = formats_[0];
  InitFormat(r);
  r.firstHeader = 1;
  SetBandLines(r.bands[0], {line(-12, 2, "{cname}"), line(-10, 2, "{caddr1} {caddr2}"),
                            line(-10, 2, "{caddr3} {caddr4}"), line(-10, 2, "{dateRange}"),
                            line(-12, 1, "{rptName}"), line(-10, 0, nullptr)});
  SetBandLines(r.bands[1], {line(-12, 2, "{cname}"), line(-10, 2, "{dateRange}"), line(-12, 1, "{rptName}"),
                            line(-10, 0, nullptr)});
  SetBandLines(r.bands[2], {line(-10, 0, nullptr), line(-10, 2, "Page : {pgno}")});
  StatnFormat& l = formats_[1];
  InitFormat(l);
  l.firstHeader = 1;
  SetBandLines(l.bands[0], {line(-12, 2, "{cname}"), line(-10, 2, "{caddr1} {caddr2}"),
                            line(-10, 2, "{caddr3} {caddr4}", kBorderBottom), line(-10, 0, nullptr)});
  SetBandLines(l.bands[1], {line(-12, 2, "{cname}", kBorderBottom), line(-10, 0, nullptr)});
  l.bands[2] = Band{};
}

// Returns 1 on every path, so the result does not tell whether saved formats or defaults are now
// in use.
int CStatn::Load() {
  // No company, or one closed to writing whose file is missing or damaged:
  // the defaults in memory, no file written (a damaged one named).
  if (core::Global().CompanyPath().empty()) {
    SetDefaults();
    return 1;
  }
  const bool mayWrite = !core::Company().ClosedToWriting();
  core::CRecFile file("statnopt", int32_t(kStatnRecord));
  file.SetSavedWhole();
  if (file.Open()) {
    // Anything but exactly one whole record counts as damaged. A failed read ends up the same way.
    if (!file.CountDisagreed() && file.IsSizeWhole() && file.GetCount() == 1) {
      std::vector<uint8_t> rec(kStatnRecord);
      if (file.Get(rec.data(), 0, 0)) {
        // The record is read into its own buffer first, so a read that fails leaves both formats
        // as they were.
        formats_[0].Load(rec.data());
        formats_[1].Load(rec.data() + StatnFormat::kSize);
        file.Close();
        return 1;
      }
    }
    file.Close();
    if (!mayWrite) {
      SetDefaults();
      core::MsgBoxIdWarn(core::kMsgDamagedLeftAlone, file.DataPath());
      return 1;
    }
    // Another record count: kept for inspection and reported, never read
    // in part over the formats.
    std::string path = file.DataPath(), aside = path + ".bad";
    // Moving the file away keeps its contents and frees the name for the new file that
    // CreateDefaults makes below.
    plat::RenameFile(path, aside);
    core::MsgBoxIdWarn(kMsgFormatsSetAside, path, aside);
  }
  // Missing or set aside: the defaults, saved (by a settled user who may
  // write).
  if (!mayWrite || !core::Company().MayMakeTables()) {
    SetDefaults();
    return 1;
  }
  return CreateDefaults();
}

namespace {

// Tells whether one stored format makes sense. The numbers are tested after loading, but the
// closing zeros of the texts in the raw bytes, since a loaded string no longer shows whether its
// zero was there.
bool FormatReads(const uint8_t* p) {
  using F = StatnFormat;
  StatnFormat f;
  f.Load(p);
  if (f.windows != 0 && f.windows != 1) return false;
  if (!std::memchr(p + F::kPrinterOff, 0, F::kPrinterWidth)) return false;
  if (!std::memchr(p + F::kBodyOff + RptBodyFont::kFaceOff, 0, RptBodyFont::kFaceWidth)) return false;
  if (f.border < kBorderAsciiHorz || f.border > kBorderNone) return false;
  // A count of -1 is accepted as well as 0 to kMaxLines; anything above would lead past the band's
  // lines.
  for (const Band& b : f.bands)
    if (b.count < -1 || b.count > Band::kMaxLines) return false;
  return true;
}

}  // namespace

core::FileFault CStatn::CheckFolder(const std::string& folder) {
  // Another record count is set aside by the open.
  if (plat::FileSize(plat::JoinPath(folder, "statnopt")) != int64_t(kStatnRecord))
    return {core::FileFault::kDamaged, "statnopt"};
  // Both halves of the record must pass, as one unreadable format spoils the whole file.
  return core::CheckRecordFile(folder, "statnopt", int32_t(kStatnRecord), 1, [](const uint8_t* rec, int32_t) {
    return FormatReads(rec) && FormatReads(rec + StatnFormat::kSize);
  });
}

// The defaults are set before the file is made because Save writes whatever the formats hold. It
// returns 1 even if the file cannot be created, since the defaults in memory are usable either
// way.
int CStatn::CreateDefaults() {
  SetDefaults();
  if (core::Global().CompanyPath().empty()) return 1;
  core::CRecFile file("statnopt", int32_t(kStatnRecord));
  if (file.Create()) Save();
  return 1;
}

int CStatn::Save() {
  if (core::Global().CompanyPath().empty()) return 0;
  std::vector<uint8_t> rec(kStatnRecord);
  formats_[0].Store(rec.data());
  formats_[1].Store(rec.data() + StatnFormat::kSize);
  // The rewrite transaction: a reader never sees half a record.
  core::CRecFile file("statnopt", int32_t(kStatnRecord));
  if (!file.BeginRewrite()) return 0;
  // If this write fails, the file is closed without EndRewrite and 0 is returned. Otherwise the
  // outcome is what EndRewrite reports.
  if (!file.Put(rec.data(), 0, 0)) {
    file.Close();
    return 0;
  }
  return file.EndRewrite();
}

// A format with windows at 0 needs no installed printer and passes. Otherwise the name must be in
// the list, regardless of case, and without a source for that list the answer is 0.
int CStatn::CheckPrinter(const StatnFormat& f) const {
  if (!f.windows) return 1;
  if (!printerNames) return 0;
  for (const std::string& name : printerNames())
    if (core::EqualNoCase(name, f.printer)) return 1;
  return 0;
}

// Gives the cell's expanded text in out, its attribute in attr and its indent as the result. An
// index out of range gives an empty text and zeros, the same as an empty cell without indent.
int GetBandCellText(const StatnFormat& f, int band, std::string& out, int length, int line, int cell,
                    const PrnCtx& ctx, int& attr) {
  out.clear();
  attr = 0;
  if (band < 0 || band > 2 || line < 0 || line >= Band::kMaxLines || cell < 0 || cell > 2) return 0;
  const BandCell& c = f.bands[size_t(band)].lines[size_t(line)].cells[size_t(cell)];
  char buf[2000];
  ExpandVars(ctx, buf, c.text.c_str(), sizeof buf);
  // Cuts the text to the length asked for; a negative length is taken as 0 so that it cannot turn
  // into a huge unsigned size.
  out.assign(buf, std::min(std::strlen(buf), size_t(std::max(0, length))));
  attr = (c.flags & kCellBold) ? 2 : 0;
  // A tenth of the stored indent in whole numbers, with the rest dropped: 25 gives 250 / 100 = 2,
  // and 9 gives 0.
  return c.indent * 10 / 100;
}

}  // namespace printing
