// What a restore's check tells of a company its first open and a rebuild
// change, on two small folders that differ in one file: the same figures
// stored another way (a zero as -0.0, the folder name a header keeps) are
// no change; a change is said by account, month and day, never by the
// program's own name of a file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/company/comphdr.h"
#include "core/values/date.h"
#include "exchange/restore_changes.h"
#include "model/accounts/accrec.h"
#include "model/accounts/amat.h"
#include "model/accounts/postrow.h"
#include "model/groups/grprec.h"
#include "model/vouchers/buffer/vourec.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"
#include "tests/exchange/bkup_fixture.h"
#include "tests/support/temp_dir.h"

namespace restore_figures_test {

using testing_support::WriteFileBytes;

constexpr int32_t kBaseYear = 2025;
constexpr int32_t kApril = 3;  // month index of April 2025

// A posting row: `drDay` debited on day 5 (none when 0), `opening` brought forward.
std::string PostRowBytes(double opening, double drDay5, double drDay6 = 0) {
  model::PostRow r;
  r.opening = opening;
  r.dr[4] = drDay5;
  r.dr[5] = drDay6;
  r.count = drDay5 != 0 || drDay6 != 0 ? 1 : 0;
  std::string b(model::kPostRowSize, '\0');
  model::EncodePostRow(r, reinterpret_cast<uint8_t*>(b.data()));
  return b;
}

std::string AccountBytes(const std::string& name, int32_t parent, double opening) {
  model::AccRec r;
  r.name = name;
  r.parent = parent;
  r.opBal = opening;
  r.cusData = -1;
  std::string b(model::kAccRecSize, '\0');
  model::EncodeAccRec(r, reinterpret_cast<uint8_t*>(b.data()));
  return b;
}

std::string RegTotBytes(double amount) {
  model::RegTotRec r;
  r.amount[model::kVtJournal] = amount;
  std::string b(model::kRegTotRecSize, '\0');
  r.Store(reinterpret_cast<uint8_t*>(b.data()));
  return b;
}

std::string AmatBytes(double amount) {
  std::string b(model::kAmatNodeSize, '\0');
  model::EncodeAmatNode({.amount = amount}, reinterpret_cast<uint8_t*>(b.data()));
  return b;
}

std::string HeaderBytes(const std::string& folder, const std::string& name) {
  std::string b = bkup_test::HeaderBytes(name, kBaseYear, 24, 0, core::MakeDate(kApril, 1));
  plat::PutI32(reinterpret_cast<uint8_t*>(b.data()), 308, kApril);  // the books begin in April
  plat::PutStr(reinterpret_cast<uint8_t*>(b.data()), core::CompHdr::kFolderOffset, core::CompHdr::kFolderWidth, folder);
  return b;
}

const std::string kMinusZero = PostRowBytes(-0.0, 0), kZero = PostRowBytes(0.0, 0);

struct Case {
  const char* name;
  const char* file;
  std::string archived, rebuilt;
  std::vector<std::string> said;  // empty: no change at all
  const char* unsaid = nullptr;    // words a person could not follow
};

class DescribeChangesTest : public testing::TestWithParam<Case> {
 protected:
  // A company folder: its header, one supplier and an empty group tree,
  // with `file` holding `bytes` on top.
  std::string Folder(const std::string& sub, const std::string& file, const std::string& bytes) {
    const std::string f = dir / sub;
    plat::MakePath(f);
    WriteFileBytes(plat::JoinPath(f, "company"), HeaderBytes("ZEROT.cmp", "Zero Test"));
    WriteFileBytes(plat::JoinPath(f, "accounts"), AccountBytes("Krishna Mills", model::kGrpCreditors, 0));
    WriteFileBytes(plat::JoinPath(f, "groups"), std::string(model::kGrpSlots * model::kGrpRecSize, '\0'));
    WriteFileBytes(plat::JoinPath(f, file), bytes);
    return f;
  }
  testing_support::TempDir dir;
};

TEST_P(DescribeChangesTest, SaysWhatDiffersByWhatThePersonKnows) {
  const Case& c = GetParam();
  const std::string text =
      exchange::DescribeChanges(Folder("archived", c.file, c.archived), Folder("rebuilt", c.file, c.rebuilt));
  if (c.said.empty()) {
    EXPECT_EQ(text, "");
    return;
  }
  for (const std::string& s : c.said) EXPECT_NE(text.find(s), std::string::npos) << "not said: " << s << "\n" << text;
  // Never the program's name of a file, never a file merely "rewritten"
  // where a figure differs.
  EXPECT_EQ(text.find("('"), std::string::npos) << text;
  EXPECT_EQ(text.find(std::string("'") + c.file + "'"), std::string::npos) << text;
  if (c.unsaid) {
    EXPECT_EQ(text.find(c.unsaid), std::string::npos) << text;
  }
}

const Case kCases[] = {
    {"ZeroBroughtForwardAsMinusZero", "t0003", kMinusZero, kZero, {}},
    {"ZeroPostingsPastTheEndOfOneVersion", "t0003", kZero, kZero + kZero, {}},
    {"ZeroRegisterTotalAsMinusZero", "regTot", RegTotBytes(-0.0), RegTotBytes(0), {}},
    {"ZeroMatrixAmountAsMinusZero", "amat0003", AmatBytes(-0.0), AmatBytes(0), {}},
    {"ZeroOpeningAsMinusZero", "accounts", AccountBytes("Krishna Mills", model::kGrpCreditors, -0.0),
     AccountBytes("Krishna Mills", model::kGrpCreditors, 0), {}},
    {"FolderNameTheHeaderKeeps", "company", HeaderBytes("ZEROT.cmp", "Zero Test"), HeaderBytes("Monday.cmp", "Zero Test"),
     {}},
    {"ADebitOfTheMonth", "t0003", PostRowBytes(0, 100), PostRowBytes(0, 0),
     {"party 'Krishna Mills', 04/2025: debits 100.00 become 0.00, credits 0.00 stay"}},
    {"TheSameDebitOnAnotherDay", "t0003", PostRowBytes(0, 100), PostRowBytes(0, 0, 100),
     {"party 'Krishna Mills', 04/2025: 05/04/2025: debits 100.00 become 0.00",
      "06/04/2025: debits 0.00 become 100.00"}},
    // A balance with its side, as the program shows one, never a minus sign.
    {"BroughtForward", "t0003", PostRowBytes(-250, 0), PostRowBytes(0, 0),
     {"party 'Krishna Mills', 04/2025: brought forward 250.00 Cr becomes 0.00"}, "-250"},
    {"BroughtForwardFromDebitToCredit", "t0003", PostRowBytes(250, 0), PostRowBytes(-100, 0),
     {"party 'Krishna Mills', 04/2025: brought forward 250.00 Dr becomes 100.00 Cr"}},
    // A month before the books, which no report shows: what it carries is
    // the opening of the first month.
    {"BroughtForwardOfAMonthBeforeTheBooks", "t0001", PostRowBytes(-250, 0), PostRowBytes(0, 0),
     {"party 'Krishna Mills', the opening of 04/2025: brought forward 250.00 Cr becomes 0.00"}, "02/2025"},
    {"ARegisterTotal", "regTot", RegTotBytes(100), RegTotBytes(0), {"Journal 0 for 100.00 becomes none"}, " become "},
    {"TheCompanysName", "company", HeaderBytes("ZEROT.cmp", "Zero Test"), HeaderBytes("ZEROT.cmp", "Zero Tests"),
     {"the company's settings rewritten"}},
    {"AFileThePersonDoesNotKnow", "zqxdata", "one", "two", {"other data of the company rewritten"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, DescribeChangesTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& i) { return std::string(i.param.name); });

}  // namespace restore_figures_test
