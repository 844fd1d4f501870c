// Per-user browser files in the company folder: the layout "br%04d" (header
// and footer texts, option values, column bits, places and widths) and the
// custom-field columns "brc%04d", or "%04dg%03d" per predefined group for
// account-ledger browsers. Every count and length is checked against the
// file's size; a file of another magic or version is not used.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "browsers/brdef.h"

namespace browsers {

inline constexpr int32_t kBrFileMagic = 1200;

// File names (without folder) of the two files.
std::string BrLayoutName(int32_t browserId);
// topGroup -1: the browser's own file; else the per-group file.
std::string BrCusColsName(int32_t browserId, int topGroup);

// Reads the layout into `def` and `cols`: 1 applied, 0 when there is no
// usable file (then def.layoutIsDefault is 1 and the letter browsers
// "OsBillsPartyMult" and "LedConfirmation" get their default texts).
int LoadBrLayout(const std::string& path, int32_t version, const std::string& browserName, BrDef& def,
                 std::vector<BrCol>& cols);
// Creates the file anew from `def` and `cols`; 0 when it cannot be written.
int SaveBrLayout(const std::string& path, int32_t version, const BrDef& def, const std::vector<BrCol>& cols);

// The custom-field columns (count clamped to 60): 1 read, 0 not.
int LoadBrCusCols(const std::string& path, int32_t version, BrDef& def);
int SaveBrCusCols(const std::string& path, int32_t version, const BrDef& def);

}  // namespace browsers
