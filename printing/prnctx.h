// The print context every printing engine fills before it expands a
// template: the voucher and lines printed, titles, period, page, running
// totals and registers. It only points at what its owner keeps alive.
#pragma once

#include <cstdint>

#include "core/values/date.h"

namespace model {
class CVoucher;
}

namespace printing {

struct PrnCtx {
  const model::CVoucher* voucher = nullptr;  // null: not about one voucher
  int32_t accEntry = 0;                      // current account line, -1 none
  int32_t itemEntry = 0;                     // current item line, -1 none
  int32_t party = -1;                        // party account when the voucher names none
  const char* reportTitle = nullptr;         // null reads as empty
  const char* reportMode = nullptr;
  const core::DateRange* period = nullptr;
  bool asOn = false;                         // the period prints as the date it stands at
  int32_t page = 0;                          // from 0
  int32_t subPage = -1;                      // -1: pages not divided
  int32_t serialNo = 0;
  double runDr = 0, runCr = 0, runQty = 0;
  double itemDrTotal = 0, itemCrTotal = 0;
  double accDrTotal = 0, accCrTotal = 0;
  double qtyTotal = 0;
  char copyTitle[51] = {};
  double registers[26] = {};
  int32_t firstAccEntry = 0;
};

// Every field zero, then party and subPage -1 (entry indexes stay 0).
void ClearPrnCtx(PrnCtx& ctx);

// Texts shared by both template forms.
// "%d", or "%d (%d)" when the page is divided.
void PageNumberText(const PrnCtx& ctx, char* out, size_t size);
// The computer's date "dd/mm/yyyy" and time "hh:mm".
void TodayText(char* out, size_t size);
void NowText(char* out, size_t size);

}  // namespace printing
