// CAccVer: the account-list version in "accver" (one int32), so that a
// computer notices that another added or changed accounts and reloads its
// account list at the start of its next outermost section.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/sys/file.h"

namespace core {

class CAccVer {
 public:
  // Company creation: a new "accver" holding 1.
  static int Create();
  // Company open: "accver" shared for update, created when missing.
  static int Open();
  static void Close();
  // After a change of the account list, inside the write section.
  static void Bump();
  // At the start of every outermost section: reload when the file moved on.
  static void Check();
  static int32_t Get();
  // How the account list reloads itself (set by the account list).
  static void SetReloader(std::function<void()> reload);
};

}  // namespace core
