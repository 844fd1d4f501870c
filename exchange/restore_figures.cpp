// Company files compared by what they hold (restore_figures.h).
#include "exchange/restore_figures.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <vector>

#include "core/company/comphdr.h"
#include "model/accounts/accrec.h"
#include "model/accounts/amat.h"
#include "model/accounts/postrow.h"
#include "model/vouchers/buffer/batchrec.h"
#include "model/vouchers/buffer/vourec.h"

namespace exchange::restore {
namespace {

// One record of each version, decoded, compared field by field.
using SameRecord = bool (*)(const uint8_t* a, const uint8_t* b);

template <class Rec>
bool SameLoaded(const uint8_t* a, const uint8_t* b) {
  Rec x, y;
  x.Load(a);
  y.Load(b);
  return x == y;
}

template <class Rec, Rec (*Decode)(const uint8_t*)>
bool SameDecoded(const uint8_t* a, const uint8_t* b) {
  return Decode(a) == Decode(b);
}

struct BooksFile {
  size_t size = 0;
  SameRecord same = nullptr;
};

// "t" or "amat" and four digits: a month's postings or account matrix.
bool IsMonthFile(const std::string& name, const char* prefix) {
  const size_t n = std::char_traits<char>::length(prefix);
  return name.size() == n + 4 && name.compare(0, n, prefix) == 0 &&
         std::all_of(name.begin() + std::ptrdiff_t(n), name.end(), [](char c) { return std::isdigit(uint8_t(c)); });
}

// The record layout of a file of the books; none (size 0) for another file.
BooksFile BooksFileNamed(const std::string& name) {
  if (IsMonthFile(name, "t")) return {model::kPostRowSize, SameDecoded<model::PostRow, model::DecodePostRow>};
  if (IsMonthFile(name, "amat")) return {model::kAmatNodeSize, SameDecoded<model::AmatNode, model::DecodeAmatNode>};
  if (name == "regTot") return {model::kRegTotRecSize, SameLoaded<model::RegTotRec>};
  if (name == "batch") return {model::kBatchRecSize, SameLoaded<model::BatchRec>};
  if (name == "accounts") return {model::kAccRecSize, SameDecoded<model::AccRec, model::DecodeAccRec>};
  return {};
}

// One version has only empty records past the other's end.
bool SameUpToEmptyTail(const std::string& a, const std::string& b) {
  const std::string& shorter = a.size() < b.size() ? a : b;
  const std::string& longer = a.size() < b.size() ? b : a;
  return longer.compare(0, shorter.size(), shorter) == 0 &&
         longer.find_first_not_of('\0', shorter.size()) == std::string::npos;
}

// Record by record; a record past one version's end reads as an empty one.
bool SameRecords(const BooksFile& file, const std::string& a, const std::string& b) {
  if (a.size() % file.size != 0 || b.size() % file.size != 0) return false;
  const std::vector<uint8_t> empty(file.size, 0);
  const auto* pa = reinterpret_cast<const uint8_t*>(a.data());
  const auto* pb = reinterpret_cast<const uint8_t*>(b.data());
  for (size_t at = 0; at < std::max(a.size(), b.size()); at += file.size)
    if (!file.same(at < a.size() ? pa + at : empty.data(), at < b.size() ? pb + at : empty.data())) return false;
  return true;
}

// The header as a whole one, the folder name it keeps left out.
bool SameHeader(const std::string& a, const std::string& b) {
  if (a.size() != core::CompHdr::kSize || b.size() != core::CompHdr::kSize) return false;
  const size_t from = core::CompHdr::kFolderOffset, to = from + core::CompHdr::kFolderWidth;
  return a.compare(0, from, b, 0, from) == 0 && a.compare(to, std::string::npos, b, to, std::string::npos) == 0;
}

}  // namespace

bool SameHeld(const std::string& name, const std::string& a, const std::string& b, bool records) {
  if (a == b) return true;
  if (name == "company") return SameHeader(a, b);
  if (const BooksFile books = BooksFileNamed(name); books.size) return SameRecords(books, a, b);
  return records && SameUpToEmptyTail(a, b);
}

}  // namespace exchange::restore
