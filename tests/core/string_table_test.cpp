// Every message id the code uses is in the string table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "core/host/strings.h"

TEST(StringTable, KnownTextsLoad) {
  EXPECT_EQ(core::LoadStr(1411).substr(0, 32), "An internal error has occurred.\n");
  EXPECT_TRUE(core::LoadStr(-5).empty());
}

// Scans the sources for message calls that name an id: any call of a function
// whose name starts with Msg or is LoadStr/Message, whose first argument is a number.
TEST(StringTable, EveryIdUsedInTheCodeIsInTheTable) {
  namespace fs = std::filesystem;
  const std::regex call(R"(\b(Msg\w*|RtfMsgId|FormatMsgId|LoadStr|MessageId|AfxMessageBox)\s*\(\s*(\d{3,5})\b)");
  std::set<int> missing;
  for (const char* dir : {"core", "model", "script", "browsers", "printing", "vouprint", "exchange", "shell",
                          "masters", "vouentry", "companion", "platform"}) {
    fs::path root = fs::path(KORVO_SOURCE_DIR) / dir;
    if (!fs::exists(root)) continue;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      auto ext = e.path().extension();
      if (ext != ".cpp" && ext != ".h") continue;
      std::ifstream in(e.path());
      std::stringstream ss;
      ss << in.rdbuf();
      std::string text = ss.str();
      for (std::sregex_iterator it(text.begin(), text.end(), call), end; it != end; ++it) {
        int id = std::stoi((*it)[2]);
        if (!core::HasStr(id)) missing.insert(id);
      }
    }
  }
  std::string list;
  for (int id : missing) list += std::to_string(id) + " ";
  EXPECT_TRUE(missing.empty()) << "ids missing from resources/strings.txt: " << list;
}

// Helpers add lines side by side; a merge that leaves a line out of order,
// twice, or with a broken marker shows here.
TEST(StringTable, FileIsSortedWithOneLinePerId) {
  std::ifstream in(std::string(KORVO_SOURCE_DIR) + "/resources/strings.txt");
  ASSERT_TRUE(in.good());
  std::string line;
  long last = -1;
  int lineNo = 0;
  while (std::getline(in, line)) {
    ++lineNo;
    if (line.empty() || line[0] == '#') continue;
    size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << "line " << lineNo;
    long id = std::stol(line.substr(0, tab));
    EXPECT_GT(id, last) << "line " << lineNo << " is out of order or repeats id " << id;
    last = id;
    std::string rest = line.substr(tab + 1);
    size_t marker = rest.find('\t');
    if (marker != std::string::npos) {
      EXPECT_EQ(rest.substr(marker + 1), "ours") << "line " << lineNo;
    }
    EXPECT_FALSE(rest.empty()) << "line " << lineNo;
  }
}
