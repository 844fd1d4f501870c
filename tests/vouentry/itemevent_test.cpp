// The company script's item-list handlers run from the item-line dialog of
// the types without a sale account, one event per side, through the
// scripts joined at program start.
#include <memory>
#include <string>

#include "browsers/br_builtins.h"
#include "browsers/script_set.h"
#include "model/vouchers/buffer/voutype.h"
#include "script/hooks.h"
#include "script/script.h"
#include "tests/vouentry/vouentry_fixture.h"
#include "tools/ksc/compiler.h"
#include "vouentry/items/vouspent.h"

namespace vouentry_test {
namespace {

// Compiles a small script in memory, makes it the company script and opens the item-line dialog to
// see which handler ran. Each branch leaves its own number in the variable seen, so a wrong event
// or argument gives a different number or leaves 0: event 5 gives 51 with the second argument set
// and 501 with only the third.
constexpr const char* kCompanyScript = R"(
var integer seen;
on itemevent1 { onevent 5 { ifarg2 { seen = 51; } else { ifarg3 { seen = 501; } } } }
on itemevent2 { onevent 3 { ifarg2 { ifarg3 { seen = 311; } } } }
)";

class ItemEventTest : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    script::KsbFile f;
    std::string error;
    ASSERT_TRUE(ksc::Compile(kCompanyScript, "company", &f, &error)) << error;
    const std::vector<uint8_t> bytes = f.Serialize();
    company_ = std::make_unique<script::CScript>();
    ASSERT_EQ(company_->LoadBytes("company", "company.ksb", bytes.data(), bytes.size()), 1);
    // The test's host: browsers run, nobody is asked.
    joins.Install(script::ScriptHost(), static_cast<script::ScriptHostSeam*>(&browsers::PlainBrowserHost()));
    browsers::JoinScripts(joins);
    // The hooks receive a raw pointer while company_ keeps ownership, so the script has to stay
    // loaded for as long as dialogs may run handlers.
    script::ScriptHooks().SetScripts(company_.get(), nullptr);
  }
  void TearDown() override {
    // The joins are undone before the base fixture is torn down, the reverse of the order in
    // SetUp.
    joins.Reset();
    EntryTest::TearDown();
  }
  int Seen() { return company_->VarWord(company_->FindVar("seen")); }

  std::unique_ptr<script::CScript> company_;
  core::Joins joins;
};

TEST_F(ItemEventTest, ItemLineDialogRunsTheCompanyScriptsItemHandlerForItsSide) {
  const struct {
    int type;
    int seen;
  } cases[] = {{model::kVtJobOut, 501}, {model::kVtProcessIn, 311}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // Reset for each case, so that the number left by the one before cannot pass for this one's.
    company_->SetVarWord(company_->FindVar("seen"), 0);
    Fresh(c.type).hdr.party = b.customers[0];
    int side[2] = {model::kVouType[c.type].side, 1};
    script.Expect(152, [](DialogDriver& d) { d.Click(ui::kIdCancel); });
    vouentry::CVouSPEnt dlg(vou, nullptr, 0, side, vou.hdr.party, 0, 0, nullptr, nullptr, 0);
    dlg.DoModal();
    EXPECT_EQ(Seen(), c.seen);
  }
}

}  // namespace
}  // namespace vouentry_test
