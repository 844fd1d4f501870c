// The export for a fresh company of the next financial year worked out its
// opening balances from every voucher and wrote them for a user who may
// view none of their types. It is made only for a user who may view every
// type of voucher, whatever its age; anyone else is told why (65117) and no
// file is made. The other kinds keep leaving out, voucher by voucher, what
// the user may not view.
#include "core/company/comphdr.h"
#include "exchange/txtblocks.h"
#include "exchange/txtimport.h"
#include "model/vouchers/buffer/voutype.h"
#include "tests/exchange/txtcmd_fixture.h"

namespace txt_next_year_rights_test {

constexpr int kViewer = 1;
constexpr int kNextYearViewsAll = 65117;

struct Viewer {
  const char* who;
  void (*rights)(core::UserRec& u);
  bool exported;
};

void EveryType(core::UserRec& u) { core::ApplyPreset(u, core::kPresetOperator); }

const Viewer kViewers[] = {
    {"the administrator", [](core::UserRec& u) { core::ApplyPreset(u, core::kPresetAdmin); }, true},
    {"a clerk who may view every type", EveryType, true},
    {"a clerk who may not view sales",
     [](core::UserRec& u) {
       EveryType(u);
       u.types[size_t(model::kVtSales)].flags &= ~uint16_t(core::kVouView);
     },
     false},
    {"a clerk who views ten days back",
     [](core::UserRec& u) {
       EveryType(u);
       core::TypeRights& t = u.types[size_t(model::kVtJournal)];
       t.flags |= core::kVouViewRecent;
       t.viewDays = 10;
     },
     false},
};

class NextYearRightsTest : public txt_test::TxtCmdTest {
 protected:
  void LogIn(const Viewer& v) {
    core::CCompany& co = core::Company();
    core::UserRec& u = co.hdr.users[kViewer];
    u.inUse = 1;
    u.name = "VIEWER";
    core::InitUserDefaults(u);
    v.rights(u);
    co.curUser = kViewer;
  }
};

TEST_F(NextYearRightsTest, OnlyAUserWhoMayViewEveryVoucherGetsTheNextYearsOpenings) {
  // A journal the openings are worked out from.
  model::CVoucher j(core::MakeDate(b.firstMonth, 5));
  j.hdr.type = model::kVtJournal;
  bookgen::VouGen::Line(j, b.expenses[0], 40);
  bookgen::VouGen::Line(j, b.cash, -40);
  ASSERT_EQ(model::VouList().Add(j, {.skipAfterHook = true}), 1);
  int file = 0;
  for (const Viewer& v : kViewers) {
    SCOPED_TRACE(v.who);
    LogIn(v);
    const std::string path = scratch / ("next" + std::to_string(++file) + ".txt");
    if (!v.exported) host.ExpectMessage(kNextYearViewsAll);
    EXPECT_EQ(exchange::MayExportKind(exchange::kExpNextYear), v.exported);
    if (!v.exported) host.ExpectMessage(kNextYearViewsAll);
    EXPECT_EQ(exchange::ExportTxtCmdFile(exchange::kExpNextYear, 7, path), v.exported ? 1 : 0);
    EXPECT_EQ(plat::FileExists(path), v.exported) << "a file was made";
    if (v.exported) {
      EXPECT_NE(Read(path).find("FirstYear Int"), std::string::npos);
    }
    // What the user may make of the company without its vouchers is not held back.
    EXPECT_TRUE(exchange::MayExportKind(exchange::kExpNoVouchers));
    EXPECT_EQ(exchange::ExportTxtCmdFile(exchange::kExpNoVouchers, 7, path + ".tmpl"), 1);
  }
  EXPECT_EQ(Shown(kNextYearViewsAll).size(), 4u);
  EXPECT_EQ(Shown(kNextYearViewsAll).front(),
            "The export for a fresh company of the next financial year works out its opening balances from every "
            "voucher: only a user who may view every type of voucher can make it.");
}

}  // namespace txt_next_year_rights_test
