// What "Select Company to Restore" and a restore's messages show of an
// archive, read from what it holds: the company header and the vouchers in
// it, the dates of its files; the trailer only where the contents say
// nothing. Headless.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "exchange/bkuinfo.h"

namespace exchange {

// Fills `info` for the archive at `path`: the name, years and date format
// of the company header it holds ("company", else "company.$$$"), the
// latest date of its live vouchers (when it holds none, or its voucher
// list is too large to be read for a list, the header's last voucher date,
// not before its books begin), and when it was made: the trailer's backup time, else (an
// archive of the companion, which carries no trailer) the latest date of
// its entries. 1 when it is a backup with a trailer, or a zip archive with
// no trailer that holds a whole company header; 0 otherwise. The name is
// as ShownName gives it. With `stop`, the read of its contents gives up
// once `stop` says so: -1, `info` then only what its trailer says (nothing
// when it has none).
int ReadArchiveInfo(const std::string& path, BkuInfo& info, const std::function<bool()>& stop = nullptr);

// The fields of `info` a company header holds (its 83,488 bytes at `hdr`):
// name, base year, books count, date format, last voucher date.
void InfoFromHeader(const uint8_t* hdr, BkuInfo& info);

// `name` as a list or a message shows it: each run of control characters
// (line breaks, tabs, NULs) one space, none at either end.
std::string ShownName(const std::string& name);

}  // namespace exchange
