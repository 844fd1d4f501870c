// The line arithmetic of jobwork vouchers, without controls: consumed lines
// taken from pending challan lines, the production fill that spreads a
// procedure's consumption over the pending challans in their order, and
// the produced lines that mirror the consumed ones.
#pragma once

#include <cstdint>
#include <vector>

#include "model/vouchers/buffer/voucher.h"

namespace vouentry {

// A challan line with quantity still pending.
struct PendingLine {
  int32_t item = -1;
  double pending = 0;  // signed as the consumed line takes it (negative)
  int32_t challan = -1;
  int32_t line = -1;
};

// A procedure line: item and quantity (negative consumed).
struct ProcLine {
  int32_t item = -1;
  double qty = 0;
};

// The pending quantity of challan line `line` as a consumed line of `type`
// takes it: quantity - adjusted, or adjusted - quantity when the challan's
// type is in the type's second mask.
double PendingOf(int type, const model::CVoucher& challan, int line);

// Appends a consumed line of `qty` based on challan line `line` (item, unit,
// rate, account and batch copied; for a jobwork type adjusted := qty). 0 when
// the voucher is full.
int AddConsumedLine(model::CVoucher& v, const model::CVoucher& challan, int32_t challanId, int line, double qty);

// The pending lines of the party's open challans of the type's base mask
// whose item is among `items`, in list order, with `v` (and `stored`)
// applied.
std::vector<PendingLine> PendingLines(model::CVoucher& v, model::CVoucher* stored, int party,
                                      const std::vector<int32_t>& items);

// Replaces every line of `v` by the procedure's lines: produced lines as
// given, consumed lines spread over `pending` (which is used up).
void FillFromProcedure(model::CVoucher& v, const std::vector<ProcLine>& proc, std::vector<PendingLine>& pending);

// Drops the produced lines and appends one per consumed line, negated.
void MirrorConsumed(model::CVoucher& v);

}  // namespace vouentry
