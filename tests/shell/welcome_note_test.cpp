// The welcome note pointed to a "Tutorial" option of the Help menu that
// start-up removes: every menu option the note names in bold must be an item
// of the Help menu of the program as its main builds it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/host/msgbox.h"
#include "tests/shell/program_fixture.h"

namespace welcome_note_test {

class WelcomeNoteTest : public testing_support::ProgramFixture {};

TEST_F(WelcomeNoteTest, WelcomeNotePointsOnlyToHelpMenuItemsThatExist) {
  const std::string note = core::FormatMsgId(61222);
  // The bold names: "{bl}<name>{}".
  std::vector<std::string> named;
  for (size_t at = note.find("{bl}"); at != std::string::npos; at = note.find("{bl}", at + 1)) {
    const size_t end = note.find("{}", at);
    ASSERT_NE(end, std::string::npos) << note;
    named.push_back(note.substr(at + 4, end - at - 4));
  }
  ASSERT_FALSE(named.empty()) << note;
  EXPECT_EQ(note.find("Tutorial"), std::string::npos) << note;
  int options = 0;
  for (const std::string& name : named) {
    if (name == "Help" || name == "F1") continue;  // the menu itself and the help key
    EXPECT_NE(MenuCommand({"Help", name.c_str()}), 0) << "the Help menu has no \"" << name << "\"";
    ++options;
  }
  EXPECT_GE(options, 1);
}

}  // namespace welcome_note_test
