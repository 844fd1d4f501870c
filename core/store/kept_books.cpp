// KeptBooks: the copies, their list, and putting them back. The protocol
// and why it is sound are in kept_books.h.
#include "core/store/kept_books.h"

#include <algorithm>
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
constexpr size_t kCopyChunk = 1 << 16;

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

// A name the list may hold: a plain name of the company folder.
bool ListableName(const std::string& name) {
  return !name.empty() && name.find('/') == std::string::npos && name != "." && name != "..";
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
  if (text.compare(0, 5, "kept ") != 0) return ListRead::kDamaged;
  size_t at = text.find('\n');
  // "kept <section>" or "kept <section> <first>".
  char* stop = nullptr;
  list.section = int(std::strtol(text.c_str() + 5, &stop, 10));
  if (*stop == ' ') list.first = std::strtoll(stop + 1, &stop, 10);
  if (stop != text.c_str() + at || list.first < 0) return ListRead::kDamaged;
  std::set<std::string> names;
  for (++at; at < text.size();) {
    const size_t end = text.find('\n', at), space = text.find(' ', at);
    if (space == std::string::npos || space >= end || space == at) return ListRead::kDamaged;
    const long long length = std::strtoll(text.c_str() + at, &stop, 10);
    const std::string name = text.substr(space + 1, end - space - 1);
    if (stop != text.c_str() + space || length < 0 || !ListableName(name) || !names.insert(name).second)
      return ListRead::kDamaged;
    // A copy of another length than listed was never whole.
    if (plat::FileSize(CopyPath(dir, list.first + int64_t(list.files.size()))) != length) return ListRead::kDamaged;
    list.files.push_back({name, length});
    at = end + 1;
  }
  return ListRead::kWhole;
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
  // 1. Copies the list in place does not name are a keep cut short.
  const auto listed = [&](const List& l, const std::string& name) {
    char* stop = nullptr;
    const long long n = std::strtoll(name.c_str(), &stop, 10);
    return *stop == '\0' && stop != name.c_str() && n >= l.first && n < l.first + int64_t(l.files.size());
  };
  for (const std::string& name : plat::ListFolder(keep, "*"))
    if (name != kList && !(had && listed(old, name)) && !plat::RemoveFile(plat::JoinPath(keep, name))) return false;
  // 2. The new copies take numbers the old list does not use.
  std::vector<std::string> names;
  for (const std::string& name : plat::ListFolder(dir, "*"))
    if (books(name) && ListableName(name)) names.push_back(name);
  List fresh;
  fresh.section = section;
  fresh.first = old.first >= int64_t(names.size()) ? 0 : old.first + int64_t(old.files.size());
  std::vector<std::string> copies;
  const auto undo = [&] {
    for (const std::string& c : copies) plat::RemoveFile(c);
    return false;
  };
  for (const std::string& name : names) {
    const std::string copy = CopyPath(dir, fresh.first + int64_t(fresh.files.size()));
    copies.push_back(copy);
    if (!plat::CopyWholeFile(plat::JoinPath(dir, name), copy, false)) return undo();
    fresh.files.push_back({name, plat::FileSize(copy)});
  }
  if (!SyncPaths(copies) || !SyncFolder(keep) || !SyncFolder(dir)) return undo();
  // 3. The list, whole, in place of the old by a rename.
  std::string text = "kept " + std::to_string(section) + " " + std::to_string(fresh.first) + "\n";
  for (const Entry& e : fresh.files) text += std::to_string(e.length) + " " + e.name + "\n";
  const std::string next = plat::JoinPath(keep, kNewList);
  {
    plat::File f = plat::OpenFile(next, plat::Access::ReadWrite, plat::Share::DenyNone, plat::Disposition::CreateAlways);
    if (!f.IsOpen() || f.WriteAt(text.data(), text.size(), 0) != text.size() || !SyncFile(f)) {
      plat::RemoveFile(next);
      return undo();
    }
  }
  if (!plat::RenameFile(next, plat::JoinPath(keep, kList))) {
    plat::RemoveFile(next);
    return undo();
  }
  // The rename is the commit. Until the keep's folder is synced a power
  // failure may bring back the old list: its copies stay until it is.
  now = fresh;
  if (!SyncFolder(keep)) return true;
  // 4. The old copies are no keep any more.
  for (int64_t i = 0; had && i < int64_t(old.files.size()); ++i) plat::RemoveFile(CopyPath(dir, old.first + i));
  SyncFolder(keep);
  return true;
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

bool KeptBooks::PutBackFiles(const std::string& dir, const List& list, std::string* blocked) {
  bool ok = true;
  const auto fail = [&](const std::string& name) {
    if (ok && blocked) *blocked = name;
    ok = false;
  };
  std::vector<std::string> written;
  for (size_t i = 0; i < list.files.size(); ++i) {
    const Entry& e = list.files[i];
    const std::string path = plat::JoinPath(dir, e.name);
    // A rewrite left half-done would be finished over the file by the
    // table's open.
    if (!DropRewrite(path)) {
      fail(e.name);
      continue;
    }
    plat::File from = plat::OpenFile(CopyPath(dir, list.first + int64_t(i)), plat::Access::Read,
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
  if (!SyncPaths(written) || !SyncFolder(dir)) fail(dir);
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

KeptBooks::Found KeptBooks::PutBackLast(const std::string& dir, std::string* blocked) {
  List list;
  if (ReadList(dir, list) != ListRead::kWhole) return Found::kNone;
  const bool ok = PutBackFiles(dir, list, blocked);
  ForgetKnownLengths();
  return ok ? Found::kPutBack : Found::kFailed;
}

}  // namespace core
