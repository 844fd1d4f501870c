// A company script run from the program's menu that grows a text without
// end: the run stops with its message and line, the program goes on and the
// company closes as it should.
#include <gtest/gtest.h>

#include <fstream>

#include "browsers/script_set.h"
#include "core/company/company.h"
#include "core/company/global.h"
#include "platform/sys/fs.h"
#include "platform/ui/frame.h"
#include "platform/ui/menu.h"
#include "script/script.h"
#include "tests/shell/program_fixture.h"
#include "tools/ksc/compiler.h"

namespace {

constexpr const char* kGrowing = R"(var string s;
var integer i, n;
on load { mymenu { menuitem "Grow Text" index 0 kind 0; menuitem "Count" index 1 kind 0; } }
command grow {
  s = "a";
  for i = 1 to 31 {
    s = s + s;
  }
}
command count { n = n + 1; }
)";

// The id of the entry `text` of the window's "My Commands" menu; 0 when none.
int MyCommand(const ui::MenuItem& bar, const std::string& text) {
  for (const ui::MenuItem& popup : bar.items)
    if (popup.popup && ui::PlainMenuText(popup.text) == "My Commands")
      for (const ui::MenuItem& item : popup.items)
        if (!item.separator && ui::PlainMenuText(item.text) == text) return item.id;
  return 0;
}

class ScriptStopTest : public testing_support::ProgramFixture {};

// The program ended with an uncaught allocation failure (exit 134), leaving
// the company open.
TEST_F(ScriptStopTest, GrowingTextEndedTheProgramLeavingTheCompanyOpen) {
  ASSERT_EQ(OpenNewCompany(), 1);
  const std::string folder = core::Global().CompanyPath();
  script::KsbFile f;
  std::string error;
  ASSERT_TRUE(ksc::Compile(kGrowing, "company", &f, &error)) << error;
  const std::vector<uint8_t> bytes = f.Serialize();
  std::ofstream(plat::JoinPath(folder, "company.ksb"), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  const std::string name = core::Company().hdr.folder;
  core::Company().Close(0);
  ASSERT_EQ(core::Company().Open(name), 1);

  const int grow = MyCommand(App().Frame().Bars().MenuTree(), "Grow Text");
  const int count = MyCommand(App().Frame().Bars().MenuTree(), "Count");
  ASSERT_NE(grow, 0) << "the company script's entry is in the menu";
  ASSERT_NE(count, 0);
  host->ExpectMessage(script::kMsgTextTooLong);
  EXPECT_TRUE(App().Commands().Run(grow));
  ASSERT_EQ(host->MessageIds(), std::vector<int>{script::kMsgTextTooLong});
  EXPECT_EQ(host->seen().back().text,
            "The script \"company\" stopped at line 7: a text would grow longer than 4194304 characters.");

  // The program goes on: the script's other entry runs, and again the first.
  EXPECT_TRUE(App().Commands().Run(count));
  script::CScript* s = browsers::Scripts().CompanyScript();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->VarWord(s->FindVar("n")), 1);
  host->ExpectMessage(script::kMsgTextTooLong);
  EXPECT_TRUE(App().Commands().Run(grow));
  EXPECT_EQ(host->MessageIds().size(), 2u);

  core::Company().Close(0);
  EXPECT_TRUE(plat::ListFolder(folder, "compopen.*").empty()) << "the company is closed";
  ASSERT_EQ(core::Company().Open(name), 1) << "and opens again";
}

}  // namespace
