// Help: the shipped topic pages link only to pages that ship and the
// contents reach every page; a topic opens its page in the viewer, and a
// topic without a page (or a name that is not a plain page name) says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "core/company/global.h"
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

// Every topic the program asks for: every page name the sources quote (the
// dialogs' topics, the contents, the companion's pages), and "br_<group>.htm"
// of every browser group of the shipped browse script (F1 in the browser
// window). Only 24 had pages; the rest said "There is no help page for this
// topic". Only "DLG_" names were looked for, so the companion's "How to
// upgrade ?" page and a topic with a doubled dot (which the viewer refuses)
// went unseen.
TEST(HelpPagesTest, EveryTopicTheProgramAsksForHasAPage) {
  namespace fs = std::filesystem;
  const fs::path source(KORVO_SOURCE_DIR);
  std::set<std::string> topics;
  static const std::regex pageName(R"re("([A-Za-z0-9_.]+\.(HTM|htm))")re");
  for (const char* folder : {"browsers", "companion", "core", "dialogs", "exchange", "masters", "model", "platform",
                             "printing", "script", "shell", "vouentry", "vouprint"}) {
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(source / folder)) {
      const std::string ext = e.path().extension().string();
      if (!e.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      const std::string text = ReadAll(e.path().string());
      for (auto it = std::sregex_iterator(text.begin(), text.end(), pageName); it != std::sregex_iterator(); ++it)
        topics.insert((*it)[1]);
    }
  }
  ASSERT_GT(topics.size(), 150u) << "the dialogs' topics were not found";
  const std::string script = ReadAll((source / "resources/scripts/browse.kvs").string());
  static const std::regex browserGroup(R"re(\bgroup "([A-Za-z0-9_]+)")re");
  size_t groups = 0;
  for (auto it = std::sregex_iterator(script.begin(), script.end(), browserGroup); it != std::sregex_iterator(); ++it) {
    topics.insert("br_" + (*it)[1].str() + ".htm");
    ++groups;
  }
  ASSERT_GT(groups, 40u) << "the browse script's groups were not found";
  const std::string folder = (source / "resources/help").string();
  EXPECT_TRUE(topics.count("bg_upgrade.htm") && topics.count("tamsel.htm") && topics.count("index.htm"))
      << "the companion's and the contents' pages were not found";
  for (const std::string& topic : topics) {
    EXPECT_EQ(topic.find(".."), std::string::npos) << topic << " is not a name the viewer opens";
    const std::string html = ReadAll(plat::JoinPath(folder, topic));
    EXPECT_NE(html.find("<h2>"), std::string::npos) << topic << " has no page";
    // A message a layout shows in a label is not a field; pasted raw it showed
    // its "\n" escapes to the reader.
    EXPECT_EQ(html.find("\\n"), std::string::npos) << topic << " shows a raw layout text";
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
  EXPECT_TRUE(dialogs::ShowHelpTopic("DLG_TEST.HTM"));
  EXPECT_EQ(ui::HelpPageShown(), plat::JoinPath(program.path(), "help/DLG_TEST.HTM"));
  EXPECT_TRUE(host.seen().empty());
}

// Where no window manager gives the viewer a close box, nothing closed it:
// it stayed over the main window's menu.
TEST_F(HelpTopicTest, ViewerStayedOpenOnEsc) {
  testing_support::ScriptedHost host;
  ASSERT_TRUE(dialogs::ShowHelpTopic("DLG_TEST.HTM"));
  ASSERT_NE(ui::HelpPageShown(), "");
  ui::testing::KeyToActiveWindow(ui::kVkDown);  // other keys leave it open
  EXPECT_NE(ui::HelpPageShown(), "");
  ui::testing::KeyToActiveWindow(ui::kVkEscape);
  EXPECT_EQ(ui::HelpPageShown(), "");
  // Shown again after that.
  ASSERT_TRUE(dialogs::ShowHelpTopic("DLG_TEST.HTM"));
  EXPECT_EQ(ui::HelpPageShown(), plat::JoinPath(program.path(), "help/DLG_TEST.HTM"));
}

// F1 in a modal dialog showed the viewer behind the dialog's modality: it
// could take no key and no click until the dialog was closed.
TEST_F(HelpTopicTest, ViewerOpenedFromAModalDialogTakesTheKeys) {
  ui::RegisterDlgTemplate(ui::ParseDlgTemplate(R"(dialog 9912 "Help asker" 200 80
edit      100  10  10 100  12 ""
button      1  40  50  50  14 "OK"
button      2 100  50  50  14 "Cancel"
)"));
  testing_support::ScriptedHost host;
  dialogs::CBaseDlg dlg(9912, nullptr, "DLG_TEST.HTM");
  ui::testing::ModalScript script;
  std::string typed;
  script.Expect(9912, [&](ui::testing::DialogDriver& d) {
    d.Key(ui::kVkF1);
    ASSERT_EQ(ui::HelpPageShown(), plat::JoinPath(program.path(), "help/DLG_TEST.HTM"));
    EXPECT_TRUE(ui::HelpTakesInput()) << "the dialog's modality blocks the viewer";
    ui::testing::KeyToActiveWindow(ui::kVkDown);  // scrolls the page
    EXPECT_NE(ui::HelpPageShown(), "");
    ui::testing::KeyToActiveWindow(ui::kVkEscape);
    EXPECT_EQ(ui::HelpPageShown(), "") << "Esc closes the viewer";
    EXPECT_FALSE(d.Ended()) << "and leaves the dialog open";
    d.Type("after");
    typed = d.Text(100);
    d.Key(ui::kVkEscape);
  });
  EXPECT_EQ(dlg.DoModal(), ui::kIdCancel);
  EXPECT_EQ(typed, "after");
  for (const std::string& f : script.Failures()) ADD_FAILURE() << f;
  EXPECT_TRUE(host.seen().empty());
}

TEST_F(HelpTopicTest, HelpDidNothingForATopicWithoutAPage) {
  const struct {
    const char* topic;
  } kCases[] = {{"DLG_NOPAGE.HTM"}, {""}, {"../outside.htm"}, {"sub/DLG_TEST.HTM"}};
  for (const auto& c : kCases) {
    testing_support::ScriptedHost host;
    host.ExpectMessage(0);
    EXPECT_FALSE(dialogs::ShowHelpTopic(c.topic)) << c.topic;
    ASSERT_EQ(host.seen().size(), 1u) << c.topic;
    EXPECT_NE(host.seen()[0].text.find("There is no help page for this topic"), std::string::npos);
    EXPECT_NE(host.seen()[0].text.find(c.topic), std::string::npos);
    EXPECT_EQ(ui::HelpPageShown(), "") << c.topic;
  }
}

}  // namespace
