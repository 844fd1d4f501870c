// Help: the shipped topic pages link only to pages that ship and the
// contents reach every page; a topic opens its page in the viewer, and a
// topic without a page (or a name that is not a plain page name) says so.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "core/global.h"
#include "dialogs/basedlg.h"
#include "platform/sys/fs.h"
#include "platform/ui/app.h"
#include "platform/ui/harness.h"
#include "platform/ui/help.h"
#include "platform/ui/types.h"
#include "tests/support/scripted_host.h"
#include "tests/support/temp_dir.h"

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The pages a page links to (links within the help folder only).
std::set<std::string> LocalLinks(const std::string& html) {
  std::set<std::string> out;
  static const std::regex href(R"re(href="([^"#]+)")re");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), href); it != std::sregex_iterator(); ++it) {
    const std::string target = (*it)[1];
    if (target.find("://") == std::string::npos && target.rfind("mailto:", 0) != 0) out.insert(target);
  }
  return out;
}

TEST(HelpPagesTest, EveryLinkNamesAShippedPageAndTheContentsReachEveryPage) {
  const std::string folder = plat::JoinPath(KORVO_SOURCE_DIR, "resources/help");
  const std::vector<std::string> pages = plat::ListFolder(folder, "*.htm");
  ASSERT_FALSE(pages.empty());
  const std::set<std::string> shipped(pages.begin(), pages.end());
  ASSERT_TRUE(shipped.count("index.htm"));
  for (const std::string& page : pages) {
    const std::string html = ReadAll(plat::JoinPath(folder, page));
    EXPECT_NE(html.find("<title>"), std::string::npos) << page;
    for (const std::string& link : LocalLinks(html)) EXPECT_TRUE(shipped.count(link)) << page << " links to " << link;
  }
  const std::set<std::string> fromContents = LocalLinks(ReadAll(plat::JoinPath(folder, "index.htm")));
  for (const std::string& page : pages) {
    if (page == "index.htm" || page == "tamsel.htm") continue;  // the companion's page is its own
    EXPECT_TRUE(fromContents.count(page)) << page << " is not in the contents";
  }
}

class HelpTopicTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::EnsureApplication();
    savedProgram = core::Global().ProgramPath();
    core::Global().SetProgramPath(program.path());
    ASSERT_TRUE(plat::MakePath(plat::JoinPath(program.path(), "help")));
    std::ofstream(plat::JoinPath(program.path(), "help/DLG_TEST.HTM")) << "<html><body>Test page</body></html>";
    std::ofstream(plat::JoinPath(program.path(), "outside.htm")) << "<html><body>Not help</body></html>";
  }
  void TearDown() override {
    ui::CloseHelp();
    core::Global().SetProgramPath(savedProgram);
  }
  testing_support::TempDir program;
  std::string savedProgram;
};

TEST_F(HelpTopicTest, TopicShowsItsPageInTheViewer) {
  testing_support::ScriptedHost host;
  EXPECT_TRUE(shell::ShowHelpTopic("DLG_TEST.HTM"));
  EXPECT_EQ(ui::HelpPageShown(), plat::JoinPath(program.path(), "help/DLG_TEST.HTM"));
  EXPECT_TRUE(host.seen().empty());
}

// Where no window manager gives the viewer a close box, nothing closed it:
// it stayed over the main window's menu.
TEST_F(HelpTopicTest, ViewerStayedOpenOnEsc) {
  testing_support::ScriptedHost host;
  ASSERT_TRUE(shell::ShowHelpTopic("DLG_TEST.HTM"));
  ASSERT_NE(ui::HelpPageShown(), "");
  ui::testing::KeyToActiveWindow(ui::kVkDown);  // other keys leave it open
  EXPECT_NE(ui::HelpPageShown(), "");
  ui::testing::KeyToActiveWindow(ui::kVkEscape);
  EXPECT_EQ(ui::HelpPageShown(), "");
  // Shown again after that.
  ASSERT_TRUE(shell::ShowHelpTopic("DLG_TEST.HTM"));
  EXPECT_EQ(ui::HelpPageShown(), plat::JoinPath(program.path(), "help/DLG_TEST.HTM"));
}

TEST_F(HelpTopicTest, HelpDidNothingForATopicWithoutAPage) {
  const struct {
    const char* topic;
  } kCases[] = {{"DLG_NOPAGE.HTM"}, {""}, {"../outside.htm"}, {"sub/DLG_TEST.HTM"}};
  for (const auto& c : kCases) {
    testing_support::ScriptedHost host;
    host.ExpectMessage(0);
    EXPECT_FALSE(shell::ShowHelpTopic(c.topic)) << c.topic;
    ASSERT_EQ(host.seen().size(), 1u) << c.topic;
    EXPECT_NE(host.seen()[0].text.find("There is no help page for this topic"), std::string::npos);
    EXPECT_NE(host.seen()[0].text.find(c.topic), std::string::npos);
    EXPECT_EQ(ui::HelpPageShown(), "") << c.topic;
  }
}

}  // namespace
