// The settings block of "korvo.cnf": field access at fixed offsets.
#include "core/company/settings.h"

#include <algorithm>

#include "platform/sys/codec.h"

namespace core {

// Keeps the settings as one raw block that the accessors read and write in place through the
// platform codec, so bytes that no setter covers pass from FromFile to ToFile unchanged. The file
// image is the version number followed by that block. Indexed fields check their index first: a
// getter outside the range returns a fallback, a setter does nothing.
ProgCnf ProgCnf::Defaults() {
  ProgCnf c;
  c.SetFontHeight(-12);
  c.SetFontFace("Arial");
  return c;
}

std::array<uint8_t, ProgCnf::kFileSize> ProgCnf::ToFile() const {
  std::array<uint8_t, kFileSize> out{};
  plat::PutI32(out.data(), 0, kVersion);
  plat::PutBytes(out.data(), 4, bytes_.data(), kBlockSize);
  return out;
}

bool ProgCnf::FromFile(const uint8_t* data, size_t size) {
  // The size is tested first, so the version is not read from a short image. A refused image
  // leaves the block untouched, and bytes beyond kFileSize are ignored.
  if (size < kFileSize || plat::GetI32(data, 0) != kVersion) return false;
  plat::GetBytes(data, 4, bytes_.data(), kBlockSize);
  return true;
}

int32_t ProgCnf::FontHeight() const { return plat::GetI32(bytes_.data(), kFontHeightOff); }
void ProgCnf::SetFontHeight(int32_t h) { plat::PutI32(bytes_.data(), kFontHeightOff, h); }
std::string ProgCnf::FontFace() const { return plat::GetStr(bytes_.data(), kFontFaceOff, 32); }
void ProgCnf::SetFontFace(const std::string& face) {
  // The face keeps at most 31 characters; the rest of its 100 bytes stays as it was.
  plat::PutStr(bytes_.data(), kFontFaceOff, 32, face);
}

uint32_t ProgCnf::SuppressBits() const { return plat::GetU32(bytes_.data(), kSuppressOff); }
void ProgCnf::SetSuppressBits(uint32_t bits) { plat::PutU32(bytes_.data(), kSuppressOff, bits); }
void ProgCnf::ClearSuppressWords() {
  // Clears bytes 156 to 195, whereas SetSuppressBits writes only the first four of them.
  std::fill_n(bytes_.begin() + kSuppressOff, kSuppressWidth, uint8_t{0});
}

std::string ProgCnf::LastCompany() const { return plat::GetStr(bytes_.data(), kLastCompanyOff, 16); }
void ProgCnf::SetLastCompany(const std::string& folder) {
  plat::PutStr(bytes_.data(), kLastCompanyOff, 16, folder.substr(0, 12));
}

int32_t ProgCnf::LastCusType(int vouType) const {
  // The bound keeps the access inside the table: type 23 is at 656 + 4 * 23 = 748, the last slot
  // before 752.
  if (vouType < 0 || vouType >= 24) return 10000;
  return plat::GetI32(bytes_.data(), kCusTypeOff + 4 * static_cast<size_t>(vouType));
}
void ProgCnf::SetLastCusType(int vouType, int32_t value) {
  if (vouType < 0 || vouType >= 24) return;
  plat::PutI32(bytes_.data(), kCusTypeOff + 4 * static_cast<size_t>(vouType), value);
}

// The count and the default index are stored unchecked; LoadCnf tests them before it uses a
// folder.
int32_t ProgCnf::DataFolderCount() const { return plat::GetI32(bytes_.data(), kFolderCountOff); }
void ProgCnf::SetDataFolderCount(int32_t n) { plat::PutI32(bytes_.data(), kFolderCountOff, n); }
int32_t ProgCnf::DefaultDataFolder() const { return plat::GetI32(bytes_.data(), kDefaultFolderOff); }
void ProgCnf::SetDefaultDataFolder(int32_t index) { plat::PutI32(bytes_.data(), kDefaultFolderOff, index); }

std::string ProgCnf::DataFolder(int index) const {
  if (index < 0 || index >= kMaxDataFolders) return {};
  // Entry 49 starts at 880 + 256 * 49 = 13424 and ends at 13680, where the folder count begins.
  return plat::GetStr(bytes_.data(), kFoldersOff + kFolderWidth * static_cast<size_t>(index), kFolderWidth);
}
void ProgCnf::SetDataFolder(int index, const std::string& folder) {
  if (index < 0 || index >= kMaxDataFolders) return;
  plat::PutStr(bytes_.data(), kFoldersOff + kFolderWidth * static_cast<size_t>(index), kFolderWidth, folder);
}

}  // namespace core
