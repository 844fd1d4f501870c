// Sticker counts from vouchers (CVouList::AddStickerCounts): every item a
// voucher brings in gets as many stickers as its whole units.
#pragma once

#include <cstdint>

namespace model {

class CAccList;
class CVouList;
class CVoucher;

// Adds the counts of voucher `id` to the items' work values of `accs` and
// returns the number of stickers added (0 when the voucher cannot be read or
// moves no stock in). Lines going out (negative quantities) add nothing.
int AddStickerCounts(CVouList& vous, CAccList& accs, int32_t id);
// The same for a voucher already read.
int AddStickerCounts(const CVoucher& v, CAccList& accs);

}  // namespace model
