// The header save's merge: what this program changed since it read the
// header goes in, everything else keeps what is on disk.
#include <gtest/gtest.h>

#include <vector>

#include "core/company/company.h"
#include "core/company/comphdr.h"
#include "core/values/date.h"

namespace {

using core::CCompany;
using core::CompHdr;

// MergeHdr works on encoded headers, so the cases change fields by name and are turned into the
// stored bytes here.
std::vector<uint8_t> Bytes(const CompHdr& h) {
  std::vector<uint8_t> out(CompHdr::kSize, 0);
  h.Encode(out.data());
  return out;
}

CompHdr Merged(const CompHdr& base, const CompHdr& mine, const CompHdr& disk) {
  const std::vector<uint8_t> b = Bytes(base), m = Bytes(mine), d = Bytes(disk);
  // The 0xEE filling makes a byte that the merge leaves unwritten differ from a plausible zero
  // once decoded.
  std::vector<uint8_t> out(CompHdr::kSize, 0xEE);
  CCompany::MergeHdr(b.data(), m.data(), d.data(), out.data());
  CompHdr h;
  h.Decode(out.data());
  return h;
}

// Every byte of the header belongs to exactly one field: a byte in none
// would be written from this program's memory whatever was on disk.
TEST(HdrMerge, EveryByteBelongsToOneField) {
  // Counts how many fields claim each byte. A field may have two ranges, and at() throws if one
  // reaches past the header.
  std::vector<int> owners(CompHdr::kSize, 0);
  for (const CCompany::HdrField& f : CCompany::HdrFields()) {
    for (uint32_t i = 0; i < f.len; ++i) ++owners.at(f.off + i);
    for (uint32_t i = 0; i < f.len2; ++i) ++owners.at(f.off2 + i);
  }
  for (size_t i = 0; i < owners.size(); ++i) ASSERT_EQ(owners[i], 1) << "byte " << i;
}

// The functions are plain pointers, so the lambdas in the table capture nothing. Only here may be
// null; there is called without a check.
struct MergeCase {
  const char* name;
  void (*here)(CompHdr&);   // what this program changed (nothing: null)
  void (*there)(CompHdr&);  // what another computer wrote meanwhile
  bool (*expect)(const CompHdr&);
};

// Most fields follow a three-way rule: a value that differs from the base here wins, otherwise the
// disk's stays. The later rows cover the exceptions: parts that move as one, a date tied to its
// year, and values where the larger wins.
const MergeCase kCases[] = {
    {"another computer's lock date stays", nullptr, [](CompHdr& h) { h.lockDate = 900; },
     [](const CompHdr& h) { return h.lockDate == 900; }},
    {"a field changed here goes in", [](CompHdr& h) { h.note = "here"; }, [](CompHdr& h) { h.lockDate = 900; },
     [](const CompHdr& h) { return h.note == "here" && h.lockDate == 900; }},
    {"the same field changed on both: this save's", [](CompHdr& h) { h.note = "here"; },
     [](CompHdr& h) { h.note = "there"; }, [](const CompHdr& h) { return h.note == "here"; }},
    {"rights of one user there, options of another here",
     [](CompHdr& h) { h.users[0].hideZeros = 1; }, [](CompHdr& h) { h.users[1].maskA = 0; },
     [](const CompHdr& h) { return h.users[0].hideZeros == 1 && h.users[1].maskA == 0; }},
    {"a password's two parts move together",
     [](CompHdr& h) { h.users[1].res1536[7] = 9; },
     [](CompHdr& h) {
       // Here only res1536[7] changes, yet the result must also keep the base's hash of 12 and not
       // the disk's 77. A mix would pair one password's hash with another's data.
       h.users[1].pwHash = 77;
       h.users[1].res1536[7] = 5;
     },
     [](const CompHdr& h) { return h.users[1].pwHash == 12 && h.users[1].res1536[7] == 9; }},
    {"the year moved there, the date here: the date follows the year", [](CompHdr& h) { h.curDate = core::MakeDate(4, 2); },
     [](CompHdr& h) {
       // The disk's new year takes its own date along, so the (4, 2) set here is dropped although
       // it was a change too.
       h.firstMonth = 15;
       h.curDate = core::MakeDate(15, 1);
     },
     [](const CompHdr& h) { return h.firstMonth == 15 && h.curDate == core::MakeDate(15, 1); }},
    {"the date changed here within the year stays", [](CompHdr& h) { h.curDate = core::MakeDate(5, 3); },
     [](CompHdr& h) { h.curDate = core::MakeDate(6, 1); }, [](const CompHdr& h) { return h.curDate == core::MakeDate(5, 3); }},
    {"the year moved here, the date there", [](CompHdr& h) {
       // The reverse case: the year moved here, so this side's date wins over the disk's (6, 1).
       h.firstMonth = 15;
       h.curDate = core::MakeDate(16, 4);
     },
     [](CompHdr& h) { h.curDate = core::MakeDate(6, 1); },
     [](const CompHdr& h) { return h.firstMonth == 15 && h.curDate == core::MakeDate(16, 4); }},
    {"the later voucher date there", [](CompHdr& h) { h.lastVouDate = 500; },
     [](CompHdr& h) { h.lastVouDate = 700; }, [](const CompHdr& h) { return h.lastVouDate == 700; }},
    {"the later voucher date here", [](CompHdr& h) { h.lastVouDate = 800; },
     [](CompHdr& h) { h.lastVouDate = 700; }, [](const CompHdr& h) { return h.lastVouDate == 800; }},
    {"books grown there are kept", [](CompHdr& h) { h.booksCount = 16; }, [](CompHdr& h) { h.booksCount = 27; },
     [](const CompHdr& h) { return h.booksCount == 27; }},
    {"books grown here are kept", [](CompHdr& h) { h.booksCount = 27; }, [](CompHdr& h) { h.booksCount = 16; },
     [](const CompHdr& h) { return h.booksCount == 27; }},
};

TEST(HdrMerge, EachFieldFromWhoChangedIt) {
  CompHdr base;
  core::InitCompHdr(base, 2025, 6);
  // 15 is below both 16 and 27, so the count has grown on both sides and the larger must win,
  // whichever side holds it.
  base.booksCount = 15;
  // No case sets this date, so each date in the table counts as a change from the base.
  base.curDate = core::MakeDate(3, 1);
  base.users[1].inUse = 1;
  base.users[1].name = "Clerk";
  base.users[1].maskA = 0x4048;
  base.users[1].pwHash = 12;
  for (const MergeCase& c : kCases) {
    SCOPED_TRACE(c.name);
    // Both copies start from the same base, so they differ from it just by what the case's
    // functions do.
    CompHdr mine = base, disk = base;
    if (c.here) c.here(mine);
    c.there(disk);
    EXPECT_TRUE(c.expect(Merged(base, mine, disk)));
  }
}

}  // namespace
