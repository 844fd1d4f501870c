// KeptBooks: the copies, their list, and what the next open does with them.
// The protocol and why it is sound are in kept_books.h.
#include "core/store/kept_books.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "core/store/durability.h"
#include "core/store/recfile.h"
#include "core/store/section.h"
#include "platform/sys/file.h"
#include "platform/sys/fs.h"

namespace core {
namespace {

constexpr const char* kList = "list";
constexpr size_t kChunk = 1 << 16;

// Files of the company folder that are not the books, left as they are:
// those of the locking protocol and the journal (a section's own start and
// end write them), and those other computers write outside any write
// section (their session marks, each user's own files, the rebuild request,
// error reports, a report's working file), which a section's lock does not
// keep them from writing meanwhile.
bool NotTheBooks(const std::string& name) {
  static const char* const kNames[] = {"sync",    "commits",         "qlock",       "access",  "exUser",
                                       "journal", "rebuild.pending", "rebuild.log", "postInfo", "postBld"};
  for (const char* n : kNames)
    if (name == n) return true;
  static const char* const kPrefixes[] = {"compopen.", "amat"};
  for (const char* p : kPrefixes)
    if (name.rfind(p, 0) == 0) return true;
  // A user's own files: "U" and the user's two digits.
  return name.size() > 3 && name[0] == 'U' && std::isdigit(static_cast<unsigned char>(name[1])) &&
         std::isdigit(static_cast<unsigned char>(name[2]));
}

std::string KeepPath(const std::string& dir) { return plat::JoinPath(dir, KeptBooks::kFolder); }
std::string CopyPath(const std::string& dir, size_t i) { return plat::JoinPath(KeepPath(dir), std::to_string(i)); }

// Copies [0, length) of `from` to `to`, writing only the chunks that differ.
bool CopyChanged(const plat::File& from, plat::File& to, int64_t length) {
  std::vector<uint8_t> buf(kChunk), now(kChunk);
  for (int64_t at = 0; at < length; at += int64_t(kChunk)) {
    const size_t n = size_t(std::min<int64_t>(int64_t(kChunk), length - at));
    if (from.ReadAt(buf.data(), n, at) != n) return false;
    if (to.ReadAt(now.data(), n, at) == n && std::equal(buf.begin(), buf.begin() + long(n), now.begin())) continue;
    if (to.WriteAt(buf.data(), n, at) != n) return false;
  }
  return true;
}

// The list: "kept <section>", then "<length> <name>" a line for each copy,
// in the copies' order.
std::string ListText(int section, const std::vector<std::string>& names, const std::vector<int64_t>& lengths) {
  std::string text = "kept " + std::to_string(section) + "\n";
  for (size_t i = 0; i < names.size(); ++i) text += std::to_string(lengths[i]) + " " + names[i] + "\n";
  return text;
}

enum class ListRead { kAbsent, kWhole, kDamaged };

// Reads the list of the keep in `dir`; a list that does not read as one
// written by Keep is damaged (the copies are not trusted then).
ListRead ReadList(const std::string& dir, int& section, std::vector<std::string>& names,
                  std::vector<int64_t>& lengths) {
  const std::string path = plat::JoinPath(KeepPath(dir), kList);
  if (!plat::FileExists(path)) return ListRead::kAbsent;
  plat::File f = plat::OpenFile(path, plat::Access::Read, plat::Share::DenyNone, plat::Disposition::OpenExisting);
  const int64_t size = f.IsOpen() ? f.Size() : -1;
  if (size <= 0 || size > (16 << 20)) return ListRead::kDamaged;
  std::string text(size_t(size), '\0');
  if (f.ReadAt(text.data(), text.size(), 0) != text.size() || text.back() != '\n') return ListRead::kDamaged;
  size_t at = text.find('\n');
  if (text.compare(0, 5, "kept ") != 0) return ListRead::kDamaged;
  section = std::atoi(text.substr(5, at - 5).c_str());
  for (++at; at < text.size();) {
    const size_t end = text.find('\n', at), space = text.find(' ', at);
    if (space == std::string::npos || space >= end || space == at) return ListRead::kDamaged;
    char* stop = nullptr;
    const long long length = std::strtoll(text.c_str() + at, &stop, 10);
    const std::string name = text.substr(space + 1, end - space - 1);
    if (stop != text.c_str() + space || length < 0 || name.empty() || name.find('/') != std::string::npos ||
        NotTheBooks(name))
      return ListRead::kDamaged;
    // A copy of another length than listed was never whole.
    if (plat::FileSize(CopyPath(dir, names.size())) != length) return ListRead::kDamaged;
    names.push_back(name);
    lengths.push_back(length);
    at = end + 1;
  }
  return ListRead::kWhole;
}

}  // namespace

bool KeptBooks::KeepsBooks(int section) { return section == int(SectionId::kReconsolidate); }

bool KeptBooks::WaitsForPutBack(const std::string& dir, int section) {
  if (!KeepsBooks(section)) return false;
  int listed = 0;
  std::vector<std::string> names;
  std::vector<int64_t> lengths;
  return ReadList(dir, listed, names, lengths) == ListRead::kWhole && listed == section;
}

KeptBooks::~KeptBooks() {
  if (dir_.empty()) return;
  PutBack();
  Drop();
}

bool KeptBooks::RemoveKeep(const std::string& dir) {
  const std::string keep = KeepPath(dir);
  if (!plat::FileExists(keep)) return true;
  // The list first: without it the copies are no keep.
  if (!plat::RemoveFile(plat::JoinPath(keep, kList))) return false;
  SyncFolder(keep);
  const bool gone = plat::RemoveTree(keep);
  SyncFolder(dir);
  return gone;
}

bool KeptBooks::Keep(const std::string& dir, int section, const std::function<bool(const std::string&)>& leave) {
  dir_.clear();
  kept_.clear();
  // An earlier keep's leftovers are no copy of these books. (Every write
  // into the company folder from here makes this section sync its own
  // files at its commit: the journal does not hold what is put back.)
  if (!RemoveKeep(dir) || !plat::MakePath(KeepPath(dir))) return false;
  std::vector<std::string> names, copies;
  std::vector<int64_t> lengths;
  for (const std::string& name : plat::ListFolder(dir, "*")) {
    if (NotTheBooks(name) || (leave && leave(name))) continue;
    const std::string copy = CopyPath(dir, names.size());
    if (!plat::CopyWholeFile(plat::JoinPath(dir, name), copy, false)) {
      RemoveKeep(dir);
      return false;
    }
    names.push_back(name);
    lengths.push_back(plat::FileSize(copy));
    copies.push_back(copy);
  }
  const std::string list = ListText(section, names, lengths);
  // The copies are durable before the list names them; the list is whole
  // or absent (a rename), and durable before the books are written.
  if (!SyncPaths(copies) || !SyncFolder(KeepPath(dir)) || !SyncFolder(dir) ||
      !plat::ReplaceFileContents(plat::JoinPath(KeepPath(dir), kList), list.data(), list.size())) {
    RemoveKeep(dir);
    return false;
  }
  dir_ = dir;
  for (size_t i = 0; i < names.size(); ++i) kept_.push_back({names[i], lengths[i]});
  return true;
}

bool KeptBooks::PutBackFiles(const std::string& dir, const std::vector<Entry>& kept, std::string* blocked) {
  bool ok = true;
  const auto fail = [&](const std::string& name) {
    if (ok && blocked) *blocked = name;
    ok = false;
  };
  std::vector<std::string> written;
  for (size_t i = 0; i < kept.size(); ++i) {
    const std::string path = plat::JoinPath(dir, kept[i].name);
    plat::File from = plat::OpenFile(CopyPath(dir, i), plat::Access::Read, plat::Share::DenyNone,
                                     plat::Disposition::OpenExisting);
    plat::File to =
        plat::OpenFile(path, plat::Access::ReadWrite, plat::Share::DenyNone, plat::Disposition::OpenAlways);
    if (!from.IsOpen() || !to.IsOpen() || !CopyChanged(from, to, kept[i].length) ||
        (to.Size() != kept[i].length && !to.Truncate(kept[i].length))) {
      fail(kept[i].name);
      continue;
    }
    written.push_back(path);
  }
  // What the books hold now and did not then goes (the caller's work files
  // with them).
  for (const std::string& name : plat::ListFolder(dir, "*")) {
    if (NotTheBooks(name)) continue;
    const bool wasKept = std::any_of(kept.begin(), kept.end(), [&](const Entry& e) { return e.name == name; });
    if (!wasKept && !plat::RemoveFile(plat::JoinPath(dir, name))) fail(name);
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
  return ok;
}

bool KeptBooks::Drop() {
  if (dir_.empty()) return true;
  // The books as they stand reach the disk before the copies go: a stop
  // after this finds no list, and books that need no rebuild. The files stay
  // listed for the section's own commit, which tells a sync that failed.
  WriteBackAll();
  std::vector<std::string> written;
  for (const plat::File* f : WrittenFiles()) written.push_back(f->Path());
  const bool durable = SyncPaths(written) && SyncFolder(dir_);
  RemoveKeep(dir_);
  dir_.clear();
  kept_.clear();
  return durable;
}

KeptBooks::Found KeptBooks::Recover(const std::string& dir, int stoppedSection, std::string* blocked) {
  if (!plat::FileExists(KeepPath(dir))) return KeepsBooks(stoppedSection) ? Found::kNothingWritten : Found::kNone;
  int section = 0;
  std::vector<std::string> names;
  std::vector<int64_t> lengths;
  const ListRead list = ReadList(dir, section, names, lengths);
  Found found = Found::kNone;
  if (KeepsBooks(stoppedSection)) {
    if (list == ListRead::kAbsent) {
      found = Found::kNothingWritten;
    } else if (list == ListRead::kDamaged || section != stoppedSection) {
      found = Found::kDamaged;
    } else {
      std::vector<Entry> kept;
      for (size_t i = 0; i < names.size(); ++i) kept.push_back({names[i], lengths[i]});
      // The copies are the only record of the books the section found: a
      // put-back that failed keeps them for the next open, which tries again.
      if (!PutBackFiles(dir, kept, blocked)) return Found::kFailed;
      found = Found::kPutBack;
    }
  }
  // Put back, damaged, or left over by a section that ended: the keep goes.
  RemoveKeep(dir);
  return found;
}

}  // namespace core
