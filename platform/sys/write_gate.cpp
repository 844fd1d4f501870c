// The write gate over one closed folder; see write_gate.h.
#include "platform/sys/write_gate.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <mutex>
#include <optional>

namespace plat {
namespace {

struct Gate {
  std::mutex lock;
  dev_t dev = 0;
  ino_t ino = 0;
  WriteAllowed allowed;
  RefusalObserver observer;
};

Gate& TheGate() {
  static Gate gate;
  return gate;
}

std::atomic<bool> closed{false};
std::atomic<int> passes{0};

// The name of `path` below the folder (dev, ino): "" the folder itself;
// none when the path lies outside it. The path itself is not followed (a
// link named there is not the folder); each parent is.
std::optional<std::string> NameBelow(const std::string& path, dev_t dev, ino_t ino) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path p(path);
  if (p.empty()) return std::nullopt;
  if (p.is_relative()) {
    fs::path here = fs::current_path(ec);
    if (ec) return std::nullopt;
    p = here / p;
  }
  p = p.lexically_normal();
  if (!p.has_filename() && p.has_relative_path()) p = p.parent_path();  // a trailing '/'
  struct stat st;
  if (lstat(p.c_str(), &st) == 0 && st.st_dev == dev && st.st_ino == ino) return std::string();
  std::string name;
  for (fs::path at = p; at.has_relative_path(); at = at.parent_path()) {
    const std::string last = at.filename().string();
    name = name.empty() ? last : last + "/" + name;
    const fs::path parent = at.parent_path();
    if (stat(parent.c_str(), &st) == 0 && st.st_dev == dev && st.st_ino == ino) return name;
  }
  return std::nullopt;
}

}  // namespace

void CloseToWriting(const std::string& folder, WriteAllowed allowed) {
  Gate& g = TheGate();
  struct stat st;
  const bool found = stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  std::lock_guard<std::mutex> hold(g.lock);
  g.allowed = found ? std::move(allowed) : nullptr;
  g.dev = found ? st.st_dev : 0;
  g.ino = found ? st.st_ino : 0;
  closed = found;
}

void OpenToWriting() {
  Gate& g = TheGate();
  std::lock_guard<std::mutex> hold(g.lock);
  closed = false;
  g.allowed = nullptr;
}

bool AnyClosedToWriting() { return closed.load(std::memory_order_acquire); }

namespace {

// The gate's check: the name of `path` below the closed folder, and the
// owner's list; none when no folder is closed or the path lies outside it.
struct ClosedName {
  std::string name;
  WriteAllowed allowed;
};
std::optional<ClosedName> FindClosed(const std::string& path) {
  if (!AnyClosedToWriting()) return std::nullopt;
  Gate& g = TheGate();
  dev_t dev;
  ino_t ino;
  WriteAllowed allowed;
  {
    std::lock_guard<std::mutex> hold(g.lock);
    if (!closed) return std::nullopt;
    dev = g.dev;
    ino = g.ino;
    allowed = g.allowed;
  }
  std::optional<std::string> name = NameBelow(path, dev, ino);
  if (!name) return std::nullopt;
  return ClosedName{std::move(*name), std::move(allowed)};
}

}  // namespace

bool IsClosedToWriting(const std::string& path) {
  if (passes.load() > 0) return false;
  const std::optional<ClosedName> found = FindClosed(path);
  // The list is asked with no lock held: it may read its owner's state.
  return found && !(found->allowed && found->allowed(found->name));
}

bool InClosedFolder(const std::string& path) { return FindClosed(path).has_value(); }

bool RefuseChange(const std::string& path, const char* op, SysError* err) {
  if (!IsClosedToWriting(path)) return false;
  RefusalObserver observer;
  {
    Gate& g = TheGate();
    std::lock_guard<std::mutex> hold(g.lock);
    observer = g.observer;
  }
  if (observer) observer(path, op);
  Fail(err, kClosedToWriting, op, path);
  return true;
}

RefusalObserver SetRefusalObserver(RefusalObserver observer) {
  Gate& g = TheGate();
  std::lock_guard<std::mutex> hold(g.lock);
  std::swap(observer, g.observer);
  return observer;
}

WriteGatePass::WriteGatePass() { ++passes; }
WriteGatePass::~WriteGatePass() { --passes; }

}  // namespace plat
