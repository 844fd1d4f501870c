// KeptBooks: the copies, their list, and putting them back. The protocol
// and why it is sound are in kept_books.h.
#include "core/store/kept_books.h"

#include <sodium.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <set>

#include "core/store/durability.h"
#include "core/store/recfile.h"
#include "core/store/recfile_commit.h"
#include "core/store/section.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"

namespace core {
namespace {

constexpr const char* kList = "list";
constexpr const char* kNewList = "list.new";
// The list a failed refresh set aside.
constexpr const char* kStaleList = "stale";
constexpr size_t kCopyChunk = 1 << 16;
constexpr size_t kListHashSize = 8;

std::string KeepPath(const std::string& dir) { return plat::JoinPath(dir, KeptBooks::kFolder); }
std::string CopyPath(const std::string& dir, int64_t number) {
  return plat::JoinPath(KeepPath(dir), std::to_string(number));
}

// Copies [0, length) of `from` to `to`, writing only the chunks that differ.
bool CopyChanged(const plat::File& from, plat::File& to, int64_t length) {
  std::vector<uint8_t> buf(kCopyChunk), now(kCopyChunk);
  for (int64_t at = 0; at < length; at += int64_t(kCopyChunk)) {
    const size_t n = size_t(std::min<int64_t>(int64_t(kCopyChunk), length - at));
    if (from.ReadAt(buf.data(), n, at) != n) return false;
    if (to.ReadAt(now.data(), n, at) == n && std::equal(buf.begin(), buf.begin() + long(n), now.begin())) continue;
    if (to.WriteAt(buf.data(), n, at) != n) return false;
  }
  return true;
}

// Whether the files at `a` and `b` both hold `length` bytes, the same.
bool SameBytes(const std::string& a, const std::string& b, int64_t length) {
  if (plat::FileSize(a) != length || plat::FileSize(b) != length) return false;
  const plat::File fa = plat::OpenFile(a, plat::Access::Read, plat::Share::DenyNone, plat::Disposition::OpenExisting);
  const plat::File fb = plat::OpenFile(b, plat::Access::Read, plat::Share::DenyNone, plat::Disposition::OpenExisting);
  if (!fa.IsOpen() || !fb.IsOpen()) return false;
  std::vector<uint8_t> ba(kCopyChunk), bb(kCopyChunk);
  for (int64_t at = 0; at < length; at += int64_t(kCopyChunk)) {
    const size_t n = size_t(std::min<int64_t>(int64_t(kCopyChunk), length - at));
    if (fa.ReadAt(ba.data(), n, at) != n || fb.ReadAt(bb.data(), n, at) != n ||
        !std::equal(ba.begin(), ba.begin() + long(n), bb.begin()))
      return false;
  }
  return true;
}

// A name the list may hold: a plain name of the company folder.
bool ListableName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
}

// The hash the end line of a list carries: of every byte before it.
std::string ListHash(const std::string& text, size_t n) {
  uint8_t h[kListHashSize];
  crypto_generichash(h, sizeof h, reinterpret_cast<const uint8_t*>(text.data()), n, nullptr, 0);
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (uint8_t b : h) out += {kHex[b >> 4], kHex[b & 15]};
  return out;
}

// A whole number of `text` from `at` up to `stop`; false when none is.
bool Number(const std::string& text, size_t at, char stop, size_t& end, long long& n) {
  char* after = nullptr;
  errno = 0;
  n = std::strtoll(text.c_str() + at, &after, 10);
  end = size_t(after - text.c_str());
  return errno == 0 && end != at && std::isdigit(static_cast<unsigned char>(text[at])) && end < text.size() &&
         text[end] == stop;
}

}  // namespace

bool KeptBooks::KeepsBooks(int section) { return section == int(SectionId::kReconsolidate); }

KeptBooks::ListRead KeptBooks::ReadList(const std::string& dir, List& list) {
  list = List{};
  const std::string path = plat::JoinPath(KeepPath(dir), kList);
  if (!plat::FileExists(path)) return ListRead::kAbsent;
  plat::File f = plat::OpenFile(path, plat::Access::Read, plat::Share::DenyNone, plat::Disposition::OpenExisting);
  const int64_t size = f.IsOpen() ? f.Size() : -1;
  if (size <= 0 || size > (16 << 20)) return ListRead::kDamaged;
  std::string text(size_t(size), '\0');
  if (f.ReadAt(text.data(), text.size(), 0) != text.size() || text.back() != '\n') return ListRead::kDamaged;
  // The end line proves the list whole: the last line, naming the count of
  // the files and the hash of all before it.
  const size_t endLine = text.rfind('\n', text.size() - 2) + 1;  // npos + 1 == 0
  if (endLine == 0 || text.compare(endLine, 4, "end ") != 0) return ListRead::kDamaged;
  size_t at = 0;
  long long n = 0, count = 0;
  if (!Number(text, endLine + 4, ' ', at, count) || text.size() - (at + 1) != 2 * kListHashSize + 1 ||
      text.compare(at + 1, 2 * kListHashSize, ListHash(text, endLine)) != 0)
    return ListRead::kDamaged;
  // "kept <section>".
  if (text.compare(0, 5, "kept ") != 0 || !Number(text, 5, '\n', at, n)) return ListRead::kDamaged;
  list.section = int(n);
  std::set<std::string> names;
  std::set<long long> copies;
  for (++at; at < endLine;) {
    // "<copy> <length> <name>".
    long long copy = 0, length = 0;
    size_t mid = 0;
    if (!Number(text, at, ' ', mid, copy) || !Number(text, mid + 1, ' ', at, length)) return ListRead::kDamaged;
    const size_t end = text.find('\n', at);
    const std::string name = text.substr(at + 1, end - at - 1);
    if (!ListableName(name) || !names.insert(name).second || !copies.insert(copy).second) return ListRead::kDamaged;
    // A copy of another length than listed was never whole.
    if (plat::FileSize(CopyPath(dir, copy)) != length) return ListRead::kDamaged;
    list.files.push_back({name, copy, length});
    at = end + 1;
  }
  return int64_t(list.files.size()) == count ? ListRead::kWhole : ListRead::kDamaged;
}

bool KeptBooks::IsKept(const std::string& dir) {
  List list;
  return ReadList(dir, list) == ListRead::kWhole;
}

bool KeptBooks::Replace(const std::string& dir, int section, const Choose& books, List& now) {
  const std::string keep = KeepPath(dir);
  List old;
  const bool had = ReadList(dir, old) == ListRead::kWhole;
  if (!had) old = List{};
  if (!plat::MakePath(keep)) return false;
  std::set<int64_t> used;
  for (const Entry& e : old.files) used.insert(e.copy);
  // 1. Copies the list in place does not name are a keep cut short.
  for (const std::string& name : plat::ListFolder(keep, "*")) {
    char* stop = nullptr;
    const long long n = std::strtoll(name.c_str(), &stop, 10);
    const bool listed = *stop == '\0' && stop != name.c_str() && used.count(n);
    if (name != kList && !listed && !plat::RemoveFile(plat::JoinPath(keep, name))) return false;
  }
  // 2. What changed is copied under numbers the old list does not use;
  // what did not keeps its copy.
  List fresh;
  fresh.section = section;
  std::vector<std::string> copies;
  const auto undo = [&] {
    for (const std::string& c : copies) plat::RemoveFile(c);
    return false;
  };
  int64_t next = 0;
  bool changed = !had;
  for (const std::string& name : plat::ListFolder(dir, "*")) {
    if (!books(name) || !ListableName(name)) continue;
    const std::string path = plat::JoinPath(dir, name);
    const auto was = std::find_if(old.files.begin(), old.files.end(), [&](const Entry& e) { return e.name == name; });
    if (was != old.files.end() && SameBytes(path, CopyPath(dir, was->copy), was->length)) {
      fresh.files.push_back(*was);
      continue;
    }
    changed = true;
    while (used.count(next)) ++next;
    used.insert(next);
    const std::string copy = CopyPath(dir, next);
    copies.push_back(copy);
    if (!plat::CopyWholeFile(path, copy, false)) return undo();
    fresh.files.push_back({name, next, plat::FileSize(copy)});
  }
  if (fresh.files.size() != old.files.size()) changed = true;
  if (!changed) {
    now = old;
    return true;
  }
  if (!SyncPaths(copies) || !SyncFolder(keep) || !SyncFolder(dir)) return undo();
  // 3. The list, whole, in place of the old by a rename.
  std::string text = "kept " + std::to_string(section) + "\n";
  for (const Entry& e : fresh.files)
    text += std::to_string(e.copy) + " " + std::to_string(e.length) + " " + e.name + "\n";
  text += "end " + std::to_string(fresh.files.size()) + " " + ListHash(text, text.size()) + "\n";
  const std::string nextList = plat::JoinPath(keep, kNewList);
  {
    plat::File f =
        plat::OpenFile(nextList, plat::Access::ReadWrite, plat::Share::DenyNone, plat::Disposition::CreateAlways);
    if (!f.IsOpen() || f.WriteAt(text.data(), text.size(), 0) != text.size() || !SyncFile(f)) {
      plat::RemoveFile(nextList);
      return undo();
    }
  }
  if (!plat::RenameFile(nextList, plat::JoinPath(keep, kList))) {
    plat::RemoveFile(nextList);
    return undo();
  }
  // The rename is the commit. Until the keep's folder is synced a power
  // failure may bring back the old list: its copies stay until it is.
  now = fresh;
  if (!SyncFolder(keep)) return true;
  // 4. The old copies the new list does not name are no keep any more.
  std::set<int64_t> kept;
  for (const Entry& e : fresh.files) kept.insert(e.copy);
  for (const Entry& e : old.files)
    if (!kept.count(e.copy)) plat::RemoveFile(CopyPath(dir, e.copy));
  SyncFolder(keep);
  return true;
}

bool KeptBooks::Refresh(const std::string& dir, int section, const Choose& books) {
  List now;
  if (!books || ReadList(dir, now) != ListRead::kWhole) return true;
  if (Replace(dir, section, books, now)) return true;
  // The keep holds books older than those committed: put back, it would
  // undo committed changes unseen. A rename needs no room on the disk.
  const std::string keep = KeepPath(dir);
  plat::RenameFile(plat::JoinPath(keep, kList), plat::JoinPath(keep, kStaleList));
  SyncFolder(keep);
  return false;
}

bool KeptBooks::IsStale(const std::string& dir) {
  return !IsKept(dir) && plat::FileExists(plat::JoinPath(KeepPath(dir), kStaleList));
}

KeptBooks::~KeptBooks() {
  if (dir_.empty()) return;
  PutBack();
}

bool KeptBooks::Keep(const std::string& dir, int section, const Choose& books) {
  dir_.clear();
  List now;
  if (!books || !Replace(dir, section, books, now)) return false;
  dir_ = dir;
  section_ = section;
  books_ = books;
  kept_ = now;
  return true;
}

bool KeptBooks::PutBackFiles(const std::string& dir, const List& list, Blocked* blocked) {
  bool ok = true;
  const auto fail = [&](const std::string& name) {
    if (ok && blocked) *blocked = {name, errno};
    ok = false;
  };
  std::vector<std::string> written;
  for (size_t i = 0; i < list.files.size(); ++i) {
    const Entry& e = list.files[i];
    const std::string path = plat::JoinPath(dir, e.name);
    errno = 0;
    // A rewrite left half-done would be finished over the file by the
    // table's open.
    if (!DropRewrite(path)) {
      fail(e.name);
      continue;
    }
    plat::File from = plat::OpenFile(CopyPath(dir, e.copy), plat::Access::Read,
                                     plat::Share::DenyNone, plat::Disposition::OpenExisting);
    plat::File to =
        plat::OpenFile(path, plat::Access::ReadWrite, plat::Share::DenyNone, plat::Disposition::OpenAlways);
    if (!from.IsOpen() || !to.IsOpen() || !CopyChanged(from, to, e.length) ||
        (to.Size() != e.length && !to.Truncate(e.length))) {
      fail(e.name);
      continue;
    }
    written.push_back(path);
  }
  errno = 0;
  if (!SyncPaths(written) || !SyncFolder(dir)) fail("");
  return ok;
}

bool KeptBooks::PutBack() {
  if (dir_.empty()) return false;
  // What the write-back caches hold goes first, so that nothing of the
  // section is written over what comes back.
  WriteBackAll();
  TakeLostHeldWrites();
  const bool ok = PutBackFiles(dir_, kept_);
  // What the record layer knew of the files is read again.
  ForgetKnownLengths();
  dir_.clear();
  return ok;
}

bool KeptBooks::KeepResult() {
  if (dir_.empty()) return false;
  // The books as they stand reach the disk before they are kept: a stop
  // after this finds them whole, and the keep the same.
  WriteBackAll();
  std::vector<std::string> written;
  for (const plat::File* f : WrittenFiles()) written.push_back(f->Path());
  List now;
  if (!SyncPaths(written) || !SyncFolder(dir_) || !Replace(dir_, section_, books_, now)) return false;
  dir_.clear();
  kept_ = now;
  return true;
}

KeptBooks::Found KeptBooks::PutBackLast(const std::string& dir, Blocked* blocked) {
  List list;
  if (ReadList(dir, list) != ListRead::kWhole) return Found::kNone;
  const bool ok = PutBackFiles(dir, list, blocked);
  ForgetKnownLengths();
  return ok ? Found::kPutBack : Found::kFailed;
}

}  // namespace core
