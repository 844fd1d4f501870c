// CSectionUndo: the undo of a change section (see core/store/undo.h).
#include "core/store/undo.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <string_view>

#include "core/store/context.h"
#include "core/store/journal.h"
#include "core/store/recfile.h"

namespace core {
namespace {

// What a spill or a put-back moves at a time.
constexpr size_t kSpillChunk = 1u << 20;

// Files of the locking protocol and the journal: written by the section's
// own start and end, never part of what it changed.
bool IsProtocolFile(std::string_view name) {
  return name == "sync" || name == "commits" || name == "qlock" || name == "access" || name == "exUser" ||
         name == CJournal::kFileName;
}

}  // namespace

CSectionUndo& SectionUndo() {
  static CSectionUndo undo;
  return undo;
}

bool CSectionUndo::Kept(const std::string& path) const {
  return !folder_.empty() && path.size() > folder_.size() && path.compare(0, folder_.size(), folder_) == 0 &&
         !IsProtocolFile(std::string_view(path).substr(folder_.size()));
}

void CSectionUndo::Begin(const std::string& folder, bool whole) {
  static const bool installed = [] {
    plat::SetBeforeWriteObserver(&OnBeforeWrite);
    plat::SetCutObserver(&OnCut);
    return true;
  }();
  (void)installed;
  Forget();
  folder_ = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  active_ = !folder_.empty();
  whole_ = whole;
  lost_ = IsNoFlush() || StoreCtx().importing;
}

void CSectionUndo::End() {
  Forget();
  active_ = false;
}

void CSectionUndo::Forget() {
  // A length a handle was given before this point is asked again: what is
  // kept from here is measured from here (a roll-back cut the files back).
  plat::ForgetAskedLengths();
  lost_ = false;
  paths_.clear();
  lengths_.clear();
  kept_.clear();
  index_.clear();
  pieces_.clear();
  bytes_.clear();
  // The room of an ordinary section stays for the next one; a large one's goes.
  if (bytes_.capacity() > kKeptRoom) bytes_.shrink_to_fit();
  chunk_.clear();
  chunk_.shrink_to_fit();
  spill_.Close();
  spilled_ = 0;
}

bool CSectionUndo::OnBeforeWrite(const plat::File& file, int64_t offset, size_t n) {
  CSectionUndo& u = SectionUndo();
  if (!u.active_ || u.lost_ || u.busy_ || offset < 0) return true;
  const std::string& path = file.Path();
  auto it = u.index_.find(path);
  if (it == u.index_.end() && !u.Kept(path)) return true;
  // Batch work holds its writes and writes them back in bulk: not kept.
  if (IsNoFlush()) {
    u.lost_ = true;
    return true;
  }
  if (u.KeepBefore(file, it, offset, n)) return true;
  // What this write replaces could not be kept. A whole section refuses
  // the write instead, so that all it wrote before stays undoable; an
  // ordinary one writes on and can no longer be undone.
  if (u.whole_) return false;
  u.lost_ = true;
  return true;
}

bool CSectionUndo::KeepBefore(const plat::File& file, std::map<std::string, uint32_t>::iterator it, int64_t offset,
                              size_t n) {
  const size_t known = paths_.size();
  try {
    if (it == index_.end()) {
      paths_.push_back(file.Path());
      lengths_.push_back(kUnmeasured);
      kept_.emplace_back();
      it = index_.emplace(file.Path(), uint32_t(known)).first;
    }
    const uint32_t f = it->second;
    // A write inside the file's current map leaves its length as it is, so
    // the length is asked for only before the first write that may change
    // it: every write before that one left it as the section met it, and
    // a length this handle was given in the section is still the file's.
    if (lengths_[f] == kUnmeasured && !file.MapHolds(offset, n)) {
      const int64_t length = file.AskedSize();
      if (length < 0) return false;
      lengths_[f] = length;
    }
    // Only what lies within the length the section first met comes back;
    // the rest is cut away.
    const int64_t end = lengths_[f] == kUnmeasured ? offset + int64_t(n) : std::min(offset + int64_t(n), lengths_[f]);
    return end <= offset || Keep(file, f, offset, end);
  } catch (const std::bad_alloc&) {
    // A file first met here is forgotten whole: nothing of it was kept.
    if (paths_.size() > known && index_.count(file.Path()) == 0) {
      paths_.resize(known);
      lengths_.resize(std::min(lengths_.size(), known));
      kept_.resize(std::min(kept_.size(), known));
    }
    return false;
  }
}

bool CSectionUndo::Keep(const plat::File& file, uint32_t f, int64_t offset, int64_t end) {
  std::map<int64_t, int64_t>& kept = kept_[f];
  // The first kept range that ends at or after `offset`.
  auto r = kept.upper_bound(offset);
  if (r != kept.begin() && std::prev(r)->second >= offset) --r;
  int64_t from = offset, to = end;
  int64_t at = offset;
  while (at < end) {
    const int64_t gapEnd = r == kept.end() ? end : std::min(end, r->first);
    if (gapEnd > at) {
      const size_t len = size_t(gapEnd - at);
      if (bytes_.size() + len <= memoryBytes) {
        const size_t pos = bytes_.size();
        bytes_.resize(pos + len);
        if (!file.ReadMapped(bytes_.data() + pos, len, at) && file.ReadAt(bytes_.data() + pos, len, at) != len)
          return false;
        AddPiece({f, at, pos, len, false});
      } else if (!whole_ || !Spill(file, f, at, len)) {
        return false;
      }
    }
    if (r == kept.end() || r->first >= end) break;
    at = std::max(at, r->second);
    ++r;
  }
  // One range from the first to the last one this write touched.
  auto first = kept.upper_bound(from);
  if (first != kept.begin() && std::prev(first)->second >= from) --first;
  auto last = first;
  while (last != kept.end() && last->first <= to) {
    from = std::min(from, last->first);
    to = std::max(to, last->second);
    ++last;
  }
  kept.erase(first, last);
  kept.emplace(from, to);
  return true;
}

void CSectionUndo::AddPiece(const Piece& p) {
  // A range that goes on where the last one ended, in the file and where it
  // is kept, is one piece (a long pass writes its records one after another).
  if (!pieces_.empty()) {
    Piece& last = pieces_.back();
    if (last.file == p.file && last.spilled == p.spilled && last.offset + int64_t(last.n) == p.offset &&
        last.at + last.n == p.at) {
      last.n += p.n;
      return;
    }
  }
  pieces_.push_back(p);
}

bool CSectionUndo::Spill(const plat::File& file, uint32_t f, int64_t at, size_t len) {
  if (!spill_.IsOpen()) {
    spill_ = plat::OpenScratchFile(folder_.substr(0, folder_.size() - 1));
    spilled_ = 0;
    if (!spill_.IsOpen()) return false;
  }
  const size_t start = spilled_;
  for (size_t done = 0; done < len;) {
    const size_t n = std::min(len - done, kSpillChunk);
    const int64_t from = at + int64_t(done);
    chunk_.resize(n);
    if (!file.ReadMapped(chunk_.data(), n, from) && file.ReadAt(chunk_.data(), n, from) != n) return false;
    if (spill_.WriteAt(chunk_.data(), n, int64_t(spilled_)) != n) return false;
    spilled_ += n;
    done += n;
  }
  AddPiece({f, at, start, len, true});
  return true;
}

bool CSectionUndo::PutBack(const Piece& p, plat::File& file) {
  // A write the disk refused changed nothing, one cut short only its start:
  // only the bytes that differ are written back (a file past the size limit
  // takes no write there).
  std::vector<uint8_t> now;
  for (size_t done = 0; done < p.n;) {
    const size_t n = std::min(p.n - done, kSpillChunk);
    const uint8_t* was = nullptr;
    if (p.spilled) {
      chunk_.resize(n);
      if (spill_.ReadAt(chunk_.data(), n, int64_t(p.at + done)) != n) return false;
      was = chunk_.data();
    } else {
      was = bytes_.data() + p.at + done;
    }
    const int64_t offset = p.offset + int64_t(done);
    now.assign(n, 0);
    size_t from = 0, to = n;
    if (file.ReadAt(now.data(), n, offset) == n) {
      while (from < to && now[from] == was[from]) ++from;
      while (to > from && now[to - 1] == was[to - 1]) --to;
    }
    if (from < to && file.WriteAt(was + from, to - from, offset + int64_t(from)) != to - from) return false;
    done += n;
  }
  return true;
}

void CSectionUndo::OnCut(const std::string& path) {
  CSectionUndo& u = SectionUndo();
  if (u.active_ && !u.busy_ && u.Kept(path)) u.lost_ = true;
}

bool CSectionUndo::RollBack() {
  if (!Undoable()) return false;
  busy_ = true;
  bool ok = true;
  std::vector<plat::File> files(paths_.size());
  for (size_t i = 0; i < paths_.size(); ++i) {
    plat::SysError err;
    files[i] = plat::OpenUnshared(paths_[i], plat::Access::ReadWrite, &err);
    if (!files[i].IsOpen()) ok = false;
  }
  if (ok) {
    for (auto p = pieces_.rbegin(); p != pieces_.rend(); ++p)
      if (!PutBack(*p, files[p->file])) ok = false;
    for (size_t i = 0; i < paths_.size(); ++i) {
      if (lengths_[i] == kUnmeasured) continue;  // its length never moved
      const int64_t length = files[i].Size();
      if (length < 0 || (length > lengths_[i] && !files[i].Truncate(lengths_[i]))) ok = false;
    }
  }
  files.clear();
  busy_ = false;
  // What the record layer knew of lengths and blocks is read again.
  ForgetKnownLengths();
  Forget();
  lost_ = !ok;
  return ok;
}

}  // namespace core
