// Saved-browser files ("svbr%04d" in the company folder): the 3400-byte
// record with its header and footer texts and column entries, read bounded
// by the file's size, written under a temporary name and renamed over the
// old file, new numbers claimed by an exclusive create.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace browsers {

inline constexpr uint32_t kSvBrMagic = 0x57CCE321;
inline constexpr int32_t kSvBrVersion = 3;
inline constexpr size_t kSvBrRecSize = 3400;
inline constexpr int kSvBrMaxNumber = 9999;

// Offsets in the record.
enum SvBrOff : size_t {
  kSvFrom = 0, kSvTo = 4, kSvAsOn = 8, kSvBrowserId = 12, kSvCurAcc = 16, kSvName = 20, kSvScript = 71,
  kSvColCount = 88, kSvFilter = 96, kSvSortKeys = 2700, kSvOptValues = 2732, kSvCusCols = 2812,
  kSvCusCount = 3292, kSvUser = 3296, kSvForAll = 3300, kSvAskParams = 3304, kSvParamText = 3308,
  kSvVouSel = 3392,
};
inline constexpr size_t kSvNameSize = 51, kSvScriptSize = 17, kSvParamTextSize = 84;
static_assert(kSvVouSel + 8 == kSvBrRecSize);

struct SvBrColEntry {
  int32_t flags = 0, pos = 0, pixelWidth = 0, printWidth = 0;
};

struct SvBrFile {
  std::array<uint8_t, kSvBrRecSize> rec{};
  std::string header, footer;
  std::vector<SvBrColEntry> cols;

  int32_t Int(size_t off) const;
  void SetInt(size_t off, int32_t v);
  std::string Text(size_t off, size_t size) const;
  void SetText(size_t off, size_t size, const std::string& v);  // cut to size - 1
  std::string Name() const { return Text(kSvName, kSvNameSize); }
};

// The path of saved browser n in `folder`.
std::string SvBrPath(const std::string& folder, int n);
// Writes the file: "<path>.$$$" is written, synced and renamed over `path`
// (the old file is never deleted first). 1, or 0 when a step failed.
int SvBrWrite(const std::string& path, const SvBrFile& f);
// Reads the file, or its temporary when only that is left. Sort keys start
// at -1; a smaller stored record leaves the rest cleared. Every count and
// length is checked against the bytes the file holds. 1 when complete.
int SvBrRead(const std::string& path, SvBrFile& f);
// Claims the first free number by creating its file exclusively, so that two
// savers never get the same number; -1 when all are taken.
int SvBrClaim(const std::string& folder);
// The number of the saved browser named `name` (without case; the last in
// the listing wins), -1 none.
int SvBrFindByName(const std::string& folder, const std::string& name);
// The saved period moved for opening: an as-on browser opens on the working
// date; a period within one financial year moves into the current year
// (days past a shorter month's end become its last day).
void SvBrMovePeriod(const SvBrFile& f, int32_t workDate, int32_t curFirstMonth, int32_t& from, int32_t& to);

}  // namespace browsers
