// The layout check over every dialog layout in resources/dialogs and its
// sub-folders: each file found there is read, parsed and checked (controls
// inside the dialog, no overlaps but group boxes, label texts that fit at the
// dialog font). A new layout is checked as soon as its file exists; a failure
// names the file, the control and the fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/ui/app.h"
#include "platform/ui/dlgcheck.h"
#include "platform/ui/dlgtemplate.h"

namespace {

namespace fs = std::filesystem;

fs::path LayoutRoot() { return fs::path(KORVO_SOURCE_DIR) / "resources" / "dialogs"; }

std::vector<fs::path> LayoutFiles() {
  std::vector<fs::path> files;
  // Layout sets of their own (the companion's) lie in sub-folders.
  for (const auto& e : fs::recursive_directory_iterator(LayoutRoot()))
    if (e.is_regular_file() && e.path().extension() == ".dlg") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  return files;
}

TEST(LayoutLintTest, EveryLayoutFileIsSound) {
  ui::EnsureApplication();
  std::vector<fs::path> files = LayoutFiles();
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const std::string name = "resources/dialogs/" + file.lexically_relative(LayoutRoot()).generic_string();
    ui::DlgTemplate t;
    try {
      t = ui::ParseDlgTemplate(text);
    } catch (const std::exception& e) {
      ADD_FAILURE() << name << ": " << e.what();
      continue;
    }
    if (file.stem().string() != std::to_string(t.id))
      ADD_FAILURE() << name << ": holds dialog " << t.id << "; the file must be named " << t.id << ".dlg";
    for (const std::string& fault : ui::CheckDlgLayout(t)) ADD_FAILURE() << name << ": " << fault;
  }
}

// Each layout has one fault; the check names the control and the fault.
TEST(LayoutLintTest, TheCheckFindsEachFault) {
  ui::EnsureApplication();
  const std::string head = "dialog 9950 \"Check\" 200 100\n";
  struct Case {
    const char* name;
    std::string body;
    const char* fault;  // empty: sound
  } cases[] = {
      {"sound", "group 10 5 5 190 80 \"\"\nstatic 11 10 12 80 10 \"Name\"\nedit 12 95 10 90 12 \"\"\n"
                "combo 13 95 30 90 80 \"\" droplist\nbutton 1 140 84 50 14 \"OK\"\n", ""},
      {"past the right edge", "edit 12 150 10 60 12 \"\"\n", "control 12 (edit): lies outside the dialog"},
      {"past the bottom", "button 1 140 90 50 14 \"OK\"\n", "control 1 (button \"OK\"): lies outside the dialog"},
      {"above the top", "static 11 10 -2 80 10 \"Name\"\n", "control 11 (static \"Name\"): lies outside the dialog"},
      {"combo list past the bottom is fine, its box is not", "combo 13 95 90 90 80 \"\" droplist\n",
       "control 13 (combo): lies outside the dialog"},
      {"overlap", "edit 12 10 10 90 12 \"\"\nedit 14 50 15 90 12 \"\"\n", "control 12 (edit): overlaps control 14 (edit)"},
      {"visible over hidden", "button 1 10 10 50 14 \"OK\"\nbutton 6 30 10 50 14 \"Yes\" hidden\n",
       "control 1 (button \"OK\"): overlaps control 6 (button \"Yes\")"},
      {"label too long", "static 11 10 10 20 8 \"A label far too long for its field\"\n",
       "control 11 (static \"A label far too long for it...\"): text needs"},
      {"button text too long", "button 1 10 10 20 14 \"&Reconsolidate\"\n",
       "control 1 (button \"&Reconsolidate\"): text needs"},
      {"check text too long", "check 15 10 10 40 10 \"Do not show this again\"\n",
       "control 15 (check \"Do not show this again\"): text needs"},
      {"wrapped text too tall", "static 11 10 10 60 8 \"One two three four five six seven eight\"\n",
       "control 11 (static \"One two three four five six...\"): text needs"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> faults = ui::CheckDlgLayout(ui::ParseDlgTemplate(head + c.body));
    if (std::string(c.fault).empty()) {
      EXPECT_TRUE(faults.empty()) << c.name << ": " << (faults.empty() ? "" : faults.front());
      continue;
    }
    ASSERT_EQ(faults.size(), 1u) << c.name << ": " << (faults.empty() ? "no fault" : faults.back());
    EXPECT_EQ(faults[0].rfind(c.fault, 0), 0u) << c.name << ": " << faults[0];
  }
  // Hidden alternatives in one place, group boxes around controls and a
  // scrolling text longer than its field are no faults.
  EXPECT_TRUE(ui::CheckDlgLayout(ui::ParseDlgTemplate(
                  head + "group 10 5 5 190 80 \"Pictures\"\npicture 20 10 15 24 24 \"\" hidden\n"
                         "picture 21 10 15 24 24 \"\" hidden\nstatic 22 40 15 100 8 \"" +
                  std::string(400, 'x') + "\" vscroll\n"))
                  .empty());
}

}  // namespace
