// Internal to the record-file engine: the names of a table's side files and
// the file steps of the commit protocol (core/store/recfile_commit.cpp).
#pragma once

#include <cstdint>
#include <string>

namespace core {

inline constexpr const char* kExtCounter = ".ctr";
inline constexpr const char* kExtFlag = ".$$_";       // the rewrite flag byte
inline constexpr const char* kExtNewData = ".$$$";    // complete new data file
inline constexpr const char* kExtNewCounter = ".$tr"; // complete new counter file

inline constexpr uint8_t kFlagPreparing = 0x00;
inline constexpr uint8_t kFlagCommitting = 0xFF;

enum class CopyResult { kCopied, kNoSource, kFailed };

// Copies `source` over `destination` in place and syncs the destination (and
// its folder when the destination had to be created).
CopyResult CopyOver(const std::string& source, const std::string& destination);

// Drops what a rewrite of the table whose data file is `dataPath` left:
// its flag first (without it the new files are junk, invariant 2), then the
// new files. The caller syncs the folder. False when one stays.
bool DropRewrite(const std::string& dataPath);

// The folder of the open company, "." when none is set.
std::string CompanyFolder();
// The folder part of a path ("." when it has none).
std::string FolderOf(const std::string& path);

}  // namespace core
