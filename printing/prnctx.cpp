// Clearing the print context and the page, date and time texts both
// template forms print.
#include "printing/prnctx.h"

#include <cstdio>
#include <ctime>

namespace printing {

void ClearPrnCtx(PrnCtx& ctx) {
  ctx = PrnCtx{};
  ctx.accEntry = 0;
  ctx.itemEntry = 0;
  ctx.party = -1;
  ctx.subPage = -1;
}

void PageNumberText(const PrnCtx& ctx, char* out, size_t size) {
  if (ctx.subPage != -1)
    std::snprintf(out, size, "%d (%d)", ctx.page + 1, ctx.subPage + 1);
  else
    std::snprintf(out, size, "%d", ctx.page + 1);
}

void TodayText(char* out, size_t size) {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  std::snprintf(out, size, "%02d/%02d/%04d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);
}

void NowText(char* out, size_t size) {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  std::snprintf(out, size, "%02d:%02d", tm.tm_hour, tm.tm_min);
}

}  // namespace printing
