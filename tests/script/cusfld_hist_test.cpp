// A compiled script picking a custom field's history value: the picker seam
// gets the field the script names, and the output variable gets the choice.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/custom/cusdata.h"
#include "script/custom_builtins.h"
#include "script/script.h"
#include "tests/model/custom_fixture.h"
#include "tests/script/script_fixture.h"

namespace {

using namespace script;

constexpr int kSalesHdr = model::kCusPlaceVou + model::kVtSales;

class CusFldHistTest : public store_test::CustomTest {
 protected:
  void SetUp() override {
    CustomTest::SetUp();
    if (HasFatalFailure()) return;
    SetBuiltinProvider(BuiltinFamily::kCustom, &CustomProvider());
    ASSERT_EQ(cd().AddField(kSalesHdr, "Transporter", model::kCftString), 1);
    ASSERT_EQ(cd().AddField(kSalesHdr, "Vehicle", model::kCftString), 1);
  }
  void TearDown() override {
    SetBuiltinProvider(BuiltinFamily::kCustom, nullptr);
    CustomTest::TearDown();
  }

  // The picker answers `ok` with `value` and records what it was asked.
  void AnswerPicker(bool ok, const std::string& value) {
    cd().dialogs.pickHistory = [this, ok, value](int place, int field, std::string& out) {
      asked.push_back({place, field});
      out = value;
      return ok;
    };
  }

  // Runs GetCusfldHist(place, name, out) from a compiled script whose output
  // variable held "old" before the call.
  void Pick(int place, const std::string& name) {
    s_ = sfx.Load(R"(
var integer place;
var string name, out;
var boolean ok;
command pick { out = "old"; ok = GetCusfldHist(place, name, out); }
)");
    ASSERT_TRUE(s_);
    s_->SetVarWord(s_->FindVar("place"), place);
    s_->SetVarText(s_->FindVar("name"), name);
    s_->RunCommand("pick");
  }
  std::optional<std::string> Out() { return s_->VarText(s_->FindVar("out")); }
  int32_t Ok() { return s_->VarWord(s_->FindVar("ok")); }

  script_test::ScriptFixture sfx;
  std::unique_ptr<CScript> s_;
  std::vector<std::pair<int, int>> asked;
};

TEST_F(CusFldHistTest, OkGivesTheChosenValueOfTheNamedField) {
  AnswerPicker(true, "MH-12 AB 3456");
  Pick(kSalesHdr, "vehicle");
  EXPECT_EQ(Ok(), 1);
  EXPECT_EQ(Out(), std::optional<std::string>("MH-12 AB 3456"));
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], std::make_pair(kSalesHdr, 1)) << "the field is found by name, case ignored";
}

// Every way the picker gives nothing leaves false and a fresh empty text,
// never the variable's old text or none.
TEST_F(CusFldHistTest, NoChoiceGivesFalseAndAnEmptyText) {
  struct Case {
    const char* what;
    int place;
    const char* name;
    size_t pickerCalls;
  } cases[] = {
      {"Cancel", kSalesHdr, "Transporter", 1},
      {"a field the place does not have", kSalesHdr, "Driver", 0},
      {"a place without fields", kSalesHdr + 1, "Transporter", 0},
      {"a place past the last", model::kCusPlaces, "Transporter", 0},
      {"a negative place", -1, "Transporter", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    asked.clear();
    AnswerPicker(false, "Roadways");
    Pick(c.place, c.name);
    EXPECT_EQ(Ok(), 0);
    EXPECT_EQ(Out(), std::optional<std::string>(""));
    EXPECT_EQ(asked.size(), c.pickerCalls);
  }
}

TEST_F(CusFldHistTest, ALongChosenValueIsCutToSixtyCharacters) {
  std::string value;
  for (int i = 0; i < 100; ++i) value += char('a' + i % 26);
  AnswerPicker(true, value);
  Pick(kSalesHdr, "Transporter");
  EXPECT_EQ(Ok(), 1);
  ASSERT_TRUE(Out().has_value());
  EXPECT_EQ(Out()->size(), 60u) << "a 61-byte text holds 60 characters and its end";
  EXPECT_EQ(*Out(), value.substr(0, 60));
}

// Without the picker seam (no window layer) the call gives false, never a
// missing built-in message.
TEST_F(CusFldHistTest, NoPickerGivesFalseWithoutAMessage) {
  cd().dialogs.pickHistory = nullptr;
  Pick(kSalesHdr, "Transporter");
  EXPECT_EQ(Ok(), 0);
  EXPECT_EQ(Out(), std::optional<std::string>(""));
  EXPECT_TRUE(host.seen().empty());
}

}  // namespace
