// CSectionUndo: the undo of a change section (see core/store/undo.h).
#include "core/store/undo.h"

#include <algorithm>
#include <new>

#include "core/store/context.h"
#include "core/store/journal.h"
#include "core/store/recfile.h"

namespace core {
namespace {

// Files of the locking protocol and the journal: written by the section's
// own start and end, never part of what it changed.
bool IsProtocolFile(const std::string& name) {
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
         !IsProtocolFile(path.substr(folder_.size()));
}

void CSectionUndo::Begin(const std::string& folder) {
  static const bool installed = [] {
    plat::SetBeforeWriteObserver(&OnBeforeWrite);
    plat::SetCutObserver(&OnCut);
    return true;
  }();
  (void)installed;
  Forget();
  folder_ = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  active_ = !folder_.empty();
  lost_ = IsNoFlush() || StoreCtx().importing;
}

void CSectionUndo::End() {
  Forget();
  active_ = false;
}

void CSectionUndo::Forget() {
  lost_ = false;
  paths_.clear();
  lengths_.clear();
  index_.clear();
  pieces_.clear();
  bytes_.clear();
  bytes_.shrink_to_fit();
}

void CSectionUndo::OnBeforeWrite(const plat::File& file, int64_t offset, size_t n) {
  CSectionUndo& u = SectionUndo();
  if (!u.active_ || u.lost_ || u.busy_ || offset < 0 || !u.Kept(file.Path())) return;
  // Batch work holds its writes and writes them back in bulk: not kept.
  if (IsNoFlush()) {
    u.lost_ = true;
    return;
  }
  try {
    auto [it, fresh] = u.index_.try_emplace(file.Path(), uint32_t(u.paths_.size()));
    if (fresh) {
      const int64_t length = file.Size();
      if (length < 0) {
        u.lost_ = true;
        return;
      }
      u.paths_.push_back(file.Path());
      u.lengths_.push_back(length);
    }
    const uint32_t f = it->second;
    // Only what lies within the length the section first met comes back;
    // the rest is cut away.
    const int64_t end = std::min(offset + int64_t(n), u.lengths_[f]);
    if (end <= offset) return;
    const size_t len = size_t(end - offset);
    if (u.bytes_.size() + len > kMaxBytes) {
      u.lost_ = true;
      return;
    }
    const size_t at = u.bytes_.size();
    u.bytes_.resize(at + len);
    if (file.ReadAt(u.bytes_.data() + at, len, offset) != len) {
      u.lost_ = true;
      return;
    }
    u.pieces_.push_back({f, offset, at, len});
  } catch (const std::bad_alloc&) {
    u.lost_ = true;
  }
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
    // A write the disk refused changed nothing, one cut short only its
    // start: only the bytes that differ are written back (a file past the
    // size limit takes no write there).
    std::vector<uint8_t> now;
    for (auto p = pieces_.rbegin(); p != pieces_.rend(); ++p) {
      const uint8_t* was = bytes_.data() + p->at;
      now.assign(p->n, 0);
      const size_t got = files[p->file].ReadAt(now.data(), p->n, p->offset);
      size_t from = 0, to = p->n;
      if (got == p->n) {
        while (from < to && now[from] == was[from]) ++from;
        while (to > from && now[to - 1] == was[to - 1]) --to;
      }
      if (from < to && files[p->file].WriteAt(was + from, to - from, p->offset + int64_t(from)) != to - from)
        ok = false;
    }
    for (size_t i = 0; i < paths_.size(); ++i) {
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
