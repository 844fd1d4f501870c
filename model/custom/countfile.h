// The use-count files ("cccnt", "cuscnt"): a fixed number of zero bytes when
// new, kept open shared for update by their register.
#pragma once

#include <cstddef>
#include <string>

#include "core/store/durability.h"
#include "platform/sys/file.h"

namespace model {

// Writes `path` anew as `size` zero bytes. 1, or 0.
int CreateCountFile(const std::string& path, size_t size);
// `size` zero bytes over the open file `f`. 1, or 0 (the refused write noted).
int ZeroCountFile(plat::File& f, core::WriteTracker& mark, size_t size);
// Opens `path` shared for update into `f`. The counts are derived from the
// posted vouchers: a missing file is made anew and a short one zeroed, and
// either asks the rebuild to recount (`name` in its reason); in a company
// closed to writing neither (a missing file leaves `f` closed, its counts
// read as none). 1, or 0 (the caller closes what is open).
int OpenCountFile(plat::File& f, core::WriteTracker& mark, const std::string& path, size_t size, const char* name);

}  // namespace model
