// Every message id the code uses is in the string table.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "core/strings.h"

TEST(StringTable, KnownTextsLoad) {
  EXPECT_EQ(core::LoadStr(1411).substr(0, 31), "An internal error has occured.\n");
  EXPECT_TRUE(core::LoadStr(-5).empty());
}

// Scans the sources for message calls that name an id: any call of a function
// whose name starts with Msg or is LoadStr/Message, whose first argument is a number.
TEST(StringTable, EveryIdUsedInTheCodeIsInTheTable) {
  namespace fs = std::filesystem;
  const std::regex call(R"(\b(Msg\w*|LoadStr|MessageId|AfxMessageBox)\s*\(\s*(\d{3,5})\b)");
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
