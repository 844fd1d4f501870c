// The model's folders include each other one way: each may include only the
// folders below it in kLayers (the files at the top of model/ lowest, the
// joins that put the store together highest). A new folder must be placed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Lowest first; "" is the files directly under model/.
const std::vector<std::string> kLayers = {"",       "groups", "accounts", "vouchers", "bills", "custom",
                                          "counter", "stock",  "consol",   "notes",    "watch", "join"};

// The layer of a folder, -1 when it has none.
int LayerOf(const std::string& folder) {
  const auto it = std::find(kLayers.begin(), kLayers.end(), folder);
  return it == kLayers.end() ? -1 : int(it - kLayers.begin());
}

// The folder of a path under model/ ("accounts/acc.h" -> "accounts", "text.h" -> "").
std::string FolderOf(const std::string& underModel) {
  const size_t slash = underModel.find('/');
  return slash == std::string::npos ? std::string() : underModel.substr(0, slash);
}

// Why a file in folder `from` may not include `target` (a path under
// model/); empty when it may.
std::string Refusal(const std::string& from, const std::string& target) {
  const std::string to = FolderOf(target);
  const int a = LayerOf(from), b = LayerOf(to);
  if (a < 0) return "folder model/" + from + " has no place in the layers";
  if (b < 0) return "folder model/" + to + " has no place in the layers";
  if (b > a) return "includes the higher folder model/" + to;
  return {};
}

// The path under model/ that an include line names, empty when it names none.
std::string IncludedModelPath(const std::string& line) {
  static const std::regex include("^\\s*#\\s*include\\s*(\"model/([^\"]+)\"|<model/([^>]+)>)");
  std::smatch m;
  if (!std::regex_search(line, m, include)) return {};
  return m[2].matched ? m[2].str() : m[3].str();
}

TEST(ModelLayers, IncludeInAngleBracketsWasNotSeen) {
  const std::pair<const char*, const char*> cases[] = {
      {"#include \"model/accounts/acc.h\"", "accounts/acc.h"},
      {"#include <model/accounts/acc.h>", "accounts/acc.h"},
      {"  #  include  <model/text.h>  // why", "text.h"},
      {"#include <vector>", ""},
      {"#include \"core/values/amount.h\"", ""},
      {"// #include <model/accounts/acc.h>", ""},
  };
  for (const auto& [line, path] : cases) EXPECT_EQ(IncludedModelPath(line), path) << line;
}

TEST(ModelLayers, TheRuleRefusesUpwardIncludesAndUnplacedFolders) {
  struct Case {
    const char* from;
    const char* target;
    bool allowed;
  };
  const Case cases[] = {
      {"accounts", "groups/grp.h", true},        {"groups", "accounts/acc.h", false},
      {"vouchers", "vouchers/voulist.h", true},  {"vouchers", "bills/osb.h", false},
      {"bills", "vouchers/oslist.h", true},      {"custom", "counter/ccconfig.h", false},
      {"counter", "custom/countfile.h", true},   {"groups", "books_env.h", true},
      {"", "groups/grp.h", false},               {"join", "counter/counter_join.h", true},
      {"newfolder", "text.h", false},            {"watch", "newfolder/x.h", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Refusal(c.from, c.target).empty(), c.allowed) << "model/" << c.from << " including model/" << c.target;
}

TEST(ModelLayers, EveryIncludeBetweenModelFoldersRunsDownward) {
  const fs::path model = fs::path(KORVO_SOURCE_DIR) / "model";
  ASSERT_TRUE(fs::is_directory(model)) << model;
  std::vector<std::string> faults;
  int scanned = 0;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(model)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    ++scanned;
    const std::string file = fs::relative(e.path(), model).generic_string();
    std::ifstream in(e.path());
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
      const std::string target = IncludedModelPath(line);
      if (target.empty()) continue;
      const std::string why = Refusal(FolderOf(file), target);
      if (!why.empty()) faults.push_back("model/" + file + ":" + std::to_string(n) + " " + why);
    }
  }
  EXPECT_GT(scanned, 100) << "the model's sources were not found";
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
}

}  // namespace
