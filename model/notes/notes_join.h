// Joins the standard remarks, the reminders and the letters to the
// company's registry of tables.
#pragma once

#include "core/host/event.h"

namespace model {

// Called once by the program (and by tests) before a company is created or
// opened.
void JoinNotes(core::Joins& joins);

}  // namespace model
