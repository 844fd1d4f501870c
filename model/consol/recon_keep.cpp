// KeptBooks: copies of the consolidated company's files in temporary files.
#include "model/consol/recon_keep.h"

#include <algorithm>
#include <cctype>

#include "core/store/durability.h"
#include "core/store/recfile.h"
#include "platform/sys/fs.h"

namespace model {
namespace {

constexpr size_t kChunk = 1 << 16;

// Files that are not the shared books, left as they are: those the
// section's own start and end write, the members' exports, and those other
// computers write outside any write section (their session marks, each
// user's own files, the rebuild request and the error reports), which the
// run's lock does not keep them from writing meanwhile.
bool Left(const std::string& name) {
  static const char* const kNames[] = {"sync",        "commits",  "qlock",  "access",     "exUser", "journal",
                                       "rebuild.pending", "rebuild.log", "postInfo", "postBld"};
  for (const char* n : kNames)
    if (name == n) return true;
  static const char* const kPrefixes[] = {"expgrp", "expacc", "compopen."};
  for (const char* p : kPrefixes)
    if (name.rfind(p, 0) == 0) return true;
  // A user's own files: "U" and the user's two digits.
  return name.size() > 3 && name[0] == 'U' && std::isdigit(static_cast<unsigned char>(name[1])) &&
         std::isdigit(static_cast<unsigned char>(name[2]));
}

// Copies [0, length) of `from` to `to`; with `changedOnly` only the chunks
// that differ are written.
bool CopyBytes(const plat::File& from, plat::File& to, int64_t length, bool changedOnly) {
  std::vector<uint8_t> buf(kChunk), now(kChunk);
  for (int64_t at = 0; at < length; at += int64_t(kChunk)) {
    const size_t n = size_t(std::min<int64_t>(int64_t(kChunk), length - at));
    if (from.ReadAt(buf.data(), n, at) != n) return false;
    if (changedOnly && to.ReadAt(now.data(), n, at) == n && std::equal(buf.begin(), buf.begin() + long(n), now.begin()))
      continue;
    if (to.WriteAt(buf.data(), n, at) != n) return false;
  }
  return true;
}

}  // namespace

bool KeptBooks::Keep(const std::string& dir) {
  dir_ = dir;
  kept_.clear();
  for (const std::string& name : plat::ListFolder(dir, "*")) {
    if (Left(name)) continue;
    plat::File source = plat::OpenFile(plat::JoinPath(dir, name), plat::Access::Read, plat::Share::DenyNone,
                                       plat::Disposition::OpenExisting);
    Kept k{name, core::OpenTempFile(), 0};
    if (!source.IsOpen() || !k.copy.IsOpen()) return false;
    k.length = source.Size();
    if (k.length < 0 || !CopyBytes(source, k.copy, k.length, false)) return false;
    kept_.push_back(std::move(k));
  }
  return true;
}

bool KeptBooks::PutBack() {
  // What the write-back caches hold goes first, so that nothing of the
  // failed run is written over what comes back.
  core::WriteBackAll();
  core::TakeLostHeldWrites();
  bool ok = true;
  std::vector<std::string> names;
  for (Kept& k : kept_) {
    names.push_back(k.name);
    plat::File to = plat::OpenFile(plat::JoinPath(dir_, k.name), plat::Access::ReadWrite, plat::Share::DenyNone,
                                   plat::Disposition::OpenAlways);
    if (!to.IsOpen() || !CopyBytes(k.copy, to, k.length, true)) {
      ok = false;
      continue;
    }
    if (to.Size() != k.length && !to.Truncate(k.length)) ok = false;
  }
  for (const std::string& name : plat::ListFolder(dir_, "*"))
    if (!Left(name) && std::find(names.begin(), names.end(), name) == names.end() &&
        !plat::RemoveFile(plat::JoinPath(dir_, name)))
      ok = false;
  // What the record layer knew of the files is read again.
  core::ForgetKnownLengths();
  return ok;
}

}  // namespace model
