// The company-information trailer of backup archives (".bku"): 84 bytes
// behind the zip's end record, then the trailer's length as uint32 84.
#pragma once

#include <cstdint>
#include <string>

namespace exchange {

struct BkuInfo {
  static constexpr size_t kSize = 84;
  static constexpr size_t kNameSize = 52;
  static constexpr int32_t kVersion = 901133;
  static constexpr int32_t kMagic = 567891;

  std::string name;          // 0, 52 bytes, zero-terminated
  int32_t version = 0;       // 52
  int32_t reserved = 0;      // 56, always 0
  uint32_t backupTime = 0;   // 60: seconds since 1970, unsigned (good to 2106)
  int32_t baseYear = 0;      // 64
  int32_t lastMonth = 0;     // 68: month index of the last month with books
  int32_t dateFormat = 0;    // 72: 0 day first, else month first
  int32_t lastVouDate = 0;   // 76: packed date
  int32_t magic = kMagic;    // 80: every trailer written carries it

  void Decode(const uint8_t* p);
  void Encode(uint8_t* p) const;
};

// Whether a trailer length word N fits the trailer's fields: the name
// whole and whole 4-byte fields after it (52, 56, ... 84).
bool TrailerLengthFits(uint32_t n);

// Reads the trailer of an archive. 1 when the last 4 bytes hold a length N
// that fits (TrailerLengthFits) and the N bytes before them could be read
// (fields beyond N stay 0), and a whole trailer (N = 84) holds kMagic; 0
// otherwise (a length that cuts a field, a whole trailer without its
// magic, a short or an unreadable file), `info` then empty.
int ReadBkuInfo(const std::string& path, BkuInfo& info);

// Appends the trailer and its length to an archive. 1 when both writes and
// the sync succeeded.
int AppendBkuInfo(const std::string& path, const BkuInfo& info);

// "mm/dd/yyyy" (date format 1) or "dd/mm/yyyy" (any other word, as the
// company shows dates).
std::string FormatDmy(int day, int month, int year, int32_t dateFormat);

}  // namespace exchange
