// The script compiler: readable script sources (".kvs") into compiled script
// files (".ksb"). A build-time tool; the program itself never compiles.
#pragma once

#include <string>
#include <string_view>

#include "script/format/ksb_file.h"

namespace ksc {

// Compiles one source. On failure returns false with "<name>:<line>: <message>"
// in *error. The same source always gives the same bytes.
bool Compile(std::string_view source, const std::string& name, script::KsbFile* out, std::string* error);

}  // namespace ksc
