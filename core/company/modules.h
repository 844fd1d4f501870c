// The command-module table: the compiled scripts of the "mods" folder of
// the program folder, known by the key and title in their headers.
#pragma once

#include <string>

#include "core/company/global.h"

namespace core {

// Header fields of a compiled script (".ksb") read at start-up.
constexpr size_t kScriptHeaderSize = 356;
constexpr size_t kScriptTitleOff = 105;  // 82 bytes, zero-terminated
constexpr size_t kScriptKeyOff = 188;    // int32, 0 = no command module

// Reads the header of a module file; false when it cannot be read whole.
bool ReadModuleHeader(const std::string& path, ModuleRow& row);
// Fills Global().modules from "<program folder>/mods/*.ksb" in listing
// order: files whose key is nonzero, at most CGlobal::kMaxModules.
void LoadModuleTable();

}  // namespace core
