// The context text of the next error report: whoever refuses a value or a
// record says here what it refused, and the report prints it.
#pragma once

namespace core {

// Formats the context text (at most 999 characters) that the next error
// report prints.
void SetErrInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
const char* GetErrInfo();

}  // namespace core
