// The lists' changes that need the company in exclusive use.
#pragma once

#include <functional>

#include "core/store/sync.h"

namespace masters {

// Runs `action` with the company in exclusive use; nothing when refused.
inline void Exclusive(const std::function<void()>& action) {
  if (!core::Sync().BeginExclusive()) return;
  action();
  core::Sync().EndExclusive();
}

}  // namespace masters
