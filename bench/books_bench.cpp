// Figures of the books: adding 15,000 accounts (and the index work in it),
// deleting many accounts, and posting with forwarding over many months.
// Run: build/bench/books_bench [folder]  (a fresh temporary folder by default)
#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/values/company_context.h"
#include "core/company/global.h"
#include "model/accounts/acc.h"
#include "model/groups/grp.h"

using Clock = std::chrono::steady_clock;

static double Ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

int main(int argc, char** argv) {
  std::string folder;
  if (argc > 1) {
    folder = argv[1];
  } else {
    char tmpl[] = "/tmp/books-bench-XXXXXX";
    if (!mkdtemp(tmpl)) return 1;
    folder = tmpl;
  }
  core::Global().SetCompanyPath(folder);
  core::CompanyContext& ctx = core::CompanyCtx();
  ctx.decimals = 2;
  ctx.booksCount = 0;
  ctx.firstMonth = 0;
  model::CGrpList& grp = model::GrpList();
  model::CAccList& acc = model::AccList();
  if (!grp.CreateDefault() || !acc.Create() || !acc.AddInternalAccs()) return 1;

  // 1. An import of 15,000 accounts (change sections end without a sync
  // of every written file while importing).
  core::Global().importing = 1;
  auto t0 = Clock::now();
  for (int i = acc.GetRecCount(); i < model::CAccList::kMaxAccs; ++i) {
    model::AccRec r;
    r.name = "Party " + std::to_string(model::CAccList::kMaxAccs - i);
    r.parent = i % 2 ? model::kGrpDebtors : model::kGrpCreditors;
    if (acc.AddAcc(r) != i) return 1;
  }
  auto t1 = Clock::now();
  int visible = acc.NameIndex().VisibleCount();
  auto t2 = Clock::now();
  int hits = 0;
  for (int i = 1; i <= 15000; i += 7) hits += acc.FindByName("PARTY " + std::to_string(i), 0) >= 0;
  auto t3 = Clock::now();
  std::printf("add 14,998 accounts:            %8.1f ms (%.1f us per account, no index sort)\n", Ms(t0, t1),
              1000.0 * Ms(t0, t1) / 14998);
  std::printf("name index built once:          %8.1f ms (%d entries)\n", Ms(t1, t2), visible);
  std::printf("2,143 lookups by name:          %8.1f ms (%d found)\n", Ms(t2, t3), hits);

  // 2. A multi-delete of 2,000 accounts, then the next use of the index.
  t0 = Clock::now();
  for (int i = 2; i < 2002; ++i)
    if (!acc.DeleteAcc(i)) return 1;
  t1 = Clock::now();
  visible = acc.NameIndex().VisibleCount();
  t2 = Clock::now();
  std::printf("delete 2,000 accounts:          %8.1f ms (%.1f us per account, no reload)\n", Ms(t0, t1),
              1000.0 * Ms(t0, t1) / 2000);
  std::printf("name index after the deletes:   %8.1f ms (%d entries)\n", Ms(t1, t2), visible);

  // 3. Postings in month 0 forward the balance through every later month.
  for (int months : {12, 24, 48}) {
    acc.PostVoucher(((months - 1) << 8));
    const int n = 500;
    t0 = Clock::now();
    for (int i = 0; i < n; ++i) acc.PostAmount(0, 2002 + i, 10.0, -1, 0);
    t1 = Clock::now();
    std::printf("post in month 0 of %2d months:   %8.1f us per posting (%d later months, one read "
                "and one 8-byte write each)\n",
                months, 1000.0 * Ms(t0, t1) / n, months - 1);
  }
  t0 = Clock::now();
  acc.SuspendForwarding(1);
  acc.SuspendForwarding(0);
  t1 = Clock::now();
  std::printf("forward all rows over 48 months: %7.1f ms (one pass over each month file)\n", Ms(t0, t1));

  core::Global().importing = 0;
  acc.Close();
  grp.Close();
  if (argc <= 1) std::filesystem::remove_all(folder);
  return 0;
}
