// Joins the group tree, the account list and the posting files to the
// company's registry of tables and to its lifecycle hooks.
#pragma once

#include "core/host/event.h"

namespace model {

// Called once by the program (and by tests) before a company is created
// or opened.
void JoinBooks(core::Joins& joins);

}  // namespace model
