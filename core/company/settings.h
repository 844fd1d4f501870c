// ProgCnf: the settings block of "korvo.cnf" (program folder), kept as its
// 14,088 bytes so that reserved bytes are written back exactly as read.
// Typed accessors read and write the fields at their offsets.
//
// "korvo.cnf": int32 version 901133 at 0, then the block at 4 (14,092 bytes).
// See docs/settings-file.md.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace core {

class ProgCnf {
 public:
  static constexpr int32_t kVersion = 901133;
  static constexpr size_t kBlockSize = 14088;
  static constexpr size_t kFileSize = 4 + kBlockSize;
  static constexpr int kMaxDataFolders = 50;
  static constexpr size_t kFolderWidth = 256;

  // Field offsets within the block.
  static constexpr size_t kFontHeightOff = 0;
  static constexpr size_t kFontFaceOff = 4;        // 100 bytes, at most 31 characters
  static constexpr size_t kSuppressOff = 156;      // 40 bytes; bits in the first int32
  static constexpr size_t kSuppressWidth = 40;
  static constexpr size_t kLastCompanyOff = 640;   // 16 bytes, at most 12 characters
  static constexpr size_t kCusTypeOff = 656;       // 24 x int32
  static constexpr size_t kFoldersOff = 880;       // 50 x 256 bytes
  static constexpr size_t kFolderCountOff = 13680;
  static constexpr size_t kDefaultFolderOff = 13684;

  // All zero bytes (a new file before the defaults are set).
  ProgCnf() { bytes_.fill(0); }
  // Zero block with the defaults of a new file: font height -12, "Arial".
  static ProgCnf Defaults();

  // The whole file image (version + block) and back. FromFile is false for
  // a short image or another version.
  std::array<uint8_t, kFileSize> ToFile() const;
  bool FromFile(const uint8_t* data, size_t size);

  int32_t FontHeight() const;
  void SetFontHeight(int32_t h);
  std::string FontFace() const;
  void SetFontFace(const std::string& face);

  uint32_t SuppressBits() const;
  void SetSuppressBits(uint32_t bits);
  // "Turn On All Messages": all ten words of suppression bits to zero.
  void ClearSuppressWords();

  std::string LastCompany() const;
  void SetLastCompany(const std::string& folder);

  // Last choice in "Select Custom Type" of voucher type 0-23: 10000 = the type itself.
  int32_t LastCusType(int vouType) const;
  void SetLastCusType(int vouType, int32_t value);

  // Data folders: entry 0 stands for the default data folder ("data" beside
  // the program); count includes it.
  int32_t DataFolderCount() const;
  void SetDataFolderCount(int32_t n);
  int32_t DefaultDataFolder() const;
  void SetDefaultDataFolder(int32_t index);
  std::string DataFolder(int index) const;  // empty for an index outside 0-49
  void SetDataFolder(int index, const std::string& folder);

  const std::array<uint8_t, kBlockSize>& Bytes() const { return bytes_; }
  std::array<uint8_t, kBlockSize>& Bytes() { return bytes_; }

 private:
  std::array<uint8_t, kBlockSize> bytes_;
};

static_assert(ProgCnf::kFoldersOff + ProgCnf::kMaxDataFolders * ProgCnf::kFolderWidth == ProgCnf::kFolderCountOff);
static_assert(ProgCnf::kDefaultFolderOff + 4 + 400 == ProgCnf::kBlockSize);
static_assert(ProgCnf::kFileSize == 14092);

}  // namespace core
