// The context text of the next error report.
#include "core/host/errinfo.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>

namespace core {

namespace {
constexpr size_t kErrInfoSize = 1000;
char errInfo[kErrInfoSize] = {};
}  // namespace

void SetErrInfo(const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(errInfo, kErrInfoSize, format, args);
  va_end(args);
}

const char* GetErrInfo() { return errInfo; }

}  // namespace core
