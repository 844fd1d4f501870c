// The registry of child tasks and their start (see child_task.h).
#include "core/host/child_task.h"

#include <unistd.h>

#include <cstring>
#include <map>

#include "platform/sys/process.h"

namespace core {
namespace {

// Lets the program run a named task in a child process of its own binary. RunChildTask builds the
// command line of binary, marker and task name, then the arguments; RunChildTaskIfAsked takes it
// apart in the child and looks the name up among the registered tasks.
constexpr const char* kMarker = "--korvo-child-task";

// A local static is built on first use, so tasks can register during static initialisation
// whatever the order of the source files.
std::map<std::string, ChildTask>& Tasks() {
  static std::map<std::string, ChildTask> tasks;
  return tasks;
}

std::string OwnBinary() {
  char path[4096];
  // readlink adds no terminating zero, so the string is built from the returned length.
  const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  return n > 0 ? std::string(path, size_t(n)) : std::string();
}

}  // namespace

bool RegisterChildTask(const char* name, ChildTask task) {
  // A second registration under the same name replaces the first.
  Tasks()[name] = task;
  return true;
}

bool OwnBinaryReplaced() {
  const std::string self = OwnBinary();
  const std::string mark = " (deleted)";
  return self.size() > mark.size() && self.compare(self.size() - mark.size(), mark.size(), mark) == 0;
}

int RunChildTaskIfAsked(int argc, char** argv) {
  if (argc < 3 || strcmp(argv[1], kMarker) != 0) return -1;
  const auto found = Tasks().find(argv[2]);
  // A task this binary does not have: an answer the parent cannot take.
  if (found == Tasks().end()) return 125;
  return found->second(std::vector<std::string>(argv + 3, argv + argc));
}

int RunChildTask(const char* name, const std::vector<std::string>& args, const std::vector<std::string>& env,
                 int limitSeconds, std::string& output) {
  const std::string self = OwnBinary();
  if (self.empty()) return -1;
  std::vector<std::string> argv = {self, kMarker, name};
  argv.insert(argv.end(), args.begin(), args.end());
  return plat::RunCaptured(argv, env, limitSeconds, output);
}

}  // namespace core
