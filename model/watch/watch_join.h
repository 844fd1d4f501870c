// Joins the watches to the company's lifecycle hooks and to the account
// list's slot reuse.
#pragma once

#include "core/host/event.h"

namespace model {

// Called once by the program (and by tests) before a company is opened,
// after JoinBooks.
void JoinWatches(core::Joins& joins);

}  // namespace model
