// The recent-companies list "reclist" of the program folder: the five most
// recently closed companies, newest first, read by the companion program.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace core {

struct RecentCompany {
  static constexpr size_t kSize = 280;
  std::string name;        // 0, 50 bytes
  std::string address;     // 50, 202 bytes
  int32_t accounts = 0;    // 252: neither items nor cost centres
  int32_t items = 0;       // 256
  int32_t vouchers = 0;    // 260: in the current financial year
  std::string folder;      // 264, 13 bytes; empty = unused
  std::array<uint8_t, 3> res277{};
  // Bytes of the stored entry, so that leftovers after terminators round-trip.
  std::array<uint8_t, kSize> raw{};

  void Decode(const uint8_t* p);
  void Encode(uint8_t* p) const;
};

struct RecentList {
  static constexpr uint32_t kMagic = 0x00F3245C;
  static constexpr size_t kSize = 1404;
  static constexpr int kEntries = 5;
  std::array<RecentCompany, kEntries> entries{};

  int UsedCount() const;  // entries before the first with an empty folder
  // Reads "reclist"; false (and five empty entries) when missing or foreign.
  bool Read(const std::string& path);
  bool Write(const std::string& path) const;
};

// What the closing company contributes.
struct RecentInfo {
  std::string name, addr1, addr2, addr3, addr4, folder;
  int32_t accounts = 0, items = 0, vouchers = 0;
};

// Puts the company at the head of "<programFolder>/reclist". Nothing happens
// when the file cannot be written.
void UpdateRecentCompanies(const std::string& programFolder, const RecentInfo& info);

}  // namespace core
