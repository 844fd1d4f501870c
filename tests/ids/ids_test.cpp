// The named ids agree with the resources: every control name of a dialog's
// namespace is a control of its layout, and no other name of the dialog has
// its number; every command name is a command of its window's menus,
// toolbar or accelerators. The headers are read as text, so a name cannot
// escape the check by being left out of a list.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/dlgtemplate.h"
#include "platform/ui/frame.h"
#include "platform/ui/menu.h"

namespace {

// What the names are checked against.
struct IdResources {
  // The layout of a template id in a layout set ("" korvo's).
  std::function<std::optional<ui::DlgTemplate>(int id, const std::string& set)> layout;
  // Command namespace -> the command ids of its resources.
  std::map<std::string, std::set<int>> commands;
};

// Command names no resource shows; each carries its own comment in the header.
const char kInternalCommands[] = "cmdid::internal";

struct Scope {
  std::string name;
  int line = 0;
  int dialog = -1;                                 // kDialog of a dialog namespace
  std::vector<std::pair<std::string, int>> names;  // name, number
  std::vector<int> lines;
};

bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

void CloseScope(const Scope& s, const std::string& file, const IdResources& r, std::vector<std::string>& faults) {
  const std::string where = file + ":";
  if (StartsWith(s.name, "dlgid::")) {
    if (s.dialog < 0) {
      if (!s.names.empty()) faults.push_back(where + std::to_string(s.line) + ": " + s.name + " has no kDialog");
      return;
    }
    const std::string set = StartsWith(s.name, "dlgid::tamsel::") ? "tamsel" : "";
    std::optional<ui::DlgTemplate> t = r.layout(s.dialog, set);
    if (!t) {
      faults.push_back(where + std::to_string(s.line) + ": " + s.name + "::kDialog = " + std::to_string(s.dialog) +
                       " is not a dialog layout");
      return;
    }
    std::map<int, std::string> named;  // number -> its first name
    for (size_t i = 0; i < s.names.size(); ++i) {
      const auto& [name, number] = s.names[i];
      const std::string at = where + std::to_string(s.lines[i]) + ": " + s.name + "::" + name + " = " +
                             std::to_string(number);
      if (!t->Find(number)) faults.push_back(at + " is not a control of layout " + std::to_string(s.dialog));
      // One control, one name; the bounds of a radio group (...First,
      // ...Last) name the controls at its ends again.
      const bool bound = name.ends_with("First") || name.ends_with("Last");
      const auto [first, added] = named.emplace(number, name);
      if (!added && !bound) faults.push_back(at + " is the number of " + s.name + "::" + first->second);
    }
    return;
  }
  if (StartsWith(s.name, "cmdid")) {
    if (s.name == kInternalCommands || s.names.empty()) return;
    auto known = r.commands.find(s.name);
    if (known == r.commands.end()) {
      faults.push_back(where + std::to_string(s.line) + ": no resources hold the commands of " + s.name);
      return;
    }
    for (size_t i = 0; i < s.names.size(); ++i)
      if (!known->second.count(s.names[i].second))
        faults.push_back(where + std::to_string(s.lines[i]) + ": " + s.name + "::" + s.names[i].first + " = " +
                         std::to_string(s.names[i].second) + " is in no menu, toolbar or accelerator of " + s.name);
    return;
  }
  if (!s.names.empty()) faults.push_back(where + std::to_string(s.line) + ": ids outside cmdid and dlgid: " + s.name);
}

// The faults of one header's text: names whose numbers the resources do not
// hold, and lines that are not in the one form this check reads.
std::vector<std::string> CheckIdHeader(const std::string& file, const std::string& text, const IdResources& r) {
  static const std::regex kOpen(R"(^namespace ([A-Za-z_][\w:]*) \{\s*(//.*)?$)");
  static const std::regex kConst(R"(^inline constexpr int ([A-Za-z_]\w*) = (\d+);\s*(//.*)?$)");
  std::vector<std::string> faults;
  std::vector<Scope> open;
  std::istringstream in(text);
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    std::smatch m;
    const std::string where = file + ":" + std::to_string(n) + ": ";
    if (std::regex_match(line, m, kOpen)) {
      Scope s;
      s.name = open.empty() ? m[1].str() : open.back().name + "::" + m[1].str();
      s.line = n;
      open.push_back(s);
    } else if (StartsWith(line, "}")) {
      if (open.empty()) {
        faults.push_back(where + "unmatched }");
        continue;
      }
      CloseScope(open.back(), file, r, faults);
      open.pop_back();
    } else if (std::regex_match(line, m, kConst)) {
      if (open.empty()) {
        faults.push_back(where + m[1].str() + " outside a namespace");
        continue;
      }
      const int value = std::stoi(m[2].str());
      if (m[1].str() == "kDialog") open.back().dialog = value;
      else {
        open.back().names.emplace_back(m[1].str(), value);
        open.back().lines.push_back(n);
      }
    } else {
      const std::string code = line.substr(0, line.find("//"));
      if (code.find('=') != std::string::npos || code.find("constexpr") != std::string::npos ||
          code.find("define") != std::string::npos || code.find("enum") != std::string::npos)
        faults.push_back(where + "not read as an id: " + line);
    }
  }
  if (!open.empty()) faults.push_back(file + ": namespace " + open.back().name + " not closed");
  return faults;
}

void AddMenuIds(const ui::MenuItem& menu, std::set<int>& ids) {
  for (const ui::MenuItem& item : menu.items) {
    if (item.popup) AddMenuIds(item, ids);
    else if (!item.separator && item.id != 0) ids.insert(item.id);
  }
}

std::set<int> WindowCommands(int menu, int toolbar, int accels) {
  std::set<int> ids;
  if (auto m = ui::LoadMenu(menu)) AddMenuIds(*m, ids);
  if (auto t = ui::LoadToolbar(toolbar))
    for (const ui::ToolButton& b : *t)
      if (b.id != 0) ids.insert(b.id);
  if (accels)
    if (auto k = ui::LoadAccelerators(accels))
      for (const ui::Accelerator& a : *k) ids.insert(a.command);
  return ids;
}

IdResources ProgramResources() {
  IdResources r;
  r.layout = [](int id, const std::string& set) { return ui::LoadDlgTemplate(id, set); };
  r.commands["cmdid"] = WindowCommands(128, 128, 128);
  r.commands["cmdid::browser"] = WindowCommands(131, 175, 0);
  return r;
}

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(NamedIds, EveryNameOfTheHeadersIsInItsResources) {
  const std::filesystem::path root = std::filesystem::path(KORVO_SOURCE_DIR) / "ids";
  std::vector<std::filesystem::path> headers = {root / "commands.h"};
  for (const auto& e : std::filesystem::directory_iterator(root / "dialogs"))
    if (e.path().extension() == ".h") headers.push_back(e.path());
  const IdResources r = ProgramResources();
  ASSERT_FALSE(r.commands.at("cmdid").empty());
  ASSERT_FALSE(r.commands.at("cmdid::browser").empty());
  for (const auto& h : headers) {
    const std::string text = ReadFile(h);
    ASSERT_FALSE(text.empty()) << h;
    for (const std::string& fault : CheckIdHeader(h.filename().string(), text, r)) ADD_FAILURE() << fault;
  }
}

// The check itself, over small headers with one fault each.
TEST(NamedIds, AWrongNumberOrAnUnreadableLineIsAFault) {
  IdResources r;
  r.layout = [](int id, const std::string& set) -> std::optional<ui::DlgTemplate> {
    if (id != 300) return std::nullopt;
    return ui::ParseDlgTemplate(set == "tamsel" ? "dialog 300 \"T\" 50 50\nedit 7 0 0 10 10 \"\"\n"
                                                : "dialog 300 \"K\" 50 50\nedit 5 0 0 10 10 \"\"\n");
  };
  r.commands["cmdid"] = {32773};
  r.commands["cmdid::browser"] = {1281};
  struct Case {
    const char* text;
    const char* fault;  // a part of the one fault expected; "" none
  };
  const Case cases[] = {
      {"namespace dlgid::a {\ninline constexpr int kDialog = 300;\ninline constexpr int Name = 5;\n}\n", ""},
      {"namespace dlgid::a {\ninline constexpr int kDialog = 300;\ninline constexpr int Name = 6;\n}\n",
       "h:3: dlgid::a::Name = 6 is not a control of layout 300"},
      {"namespace dlgid::a {\ninline constexpr int kDialog = 301;\ninline constexpr int Name = 5;\n}\n",
       "kDialog = 301 is not a dialog layout"},
      // A name given the number of another control of its dialog (a slip a
      // layout check alone cannot see); a radio group's bounds may repeat one.
      {"namespace dlgid::a {\ninline constexpr int kDialog = 300;\ninline constexpr int Name = 5;\n"
       "inline constexpr int Other = 5;\n}\n",
       "h:4: dlgid::a::Other = 5 is the number of dlgid::a::Name"},
      {"namespace dlgid::a {\ninline constexpr int kDialog = 300;\ninline constexpr int Name = 5;\n"
       "inline constexpr int GroupFirst = 5;\ninline constexpr int GroupLast = 5;\n}\n",
       ""},
      {"namespace dlgid::a {\ninline constexpr int Name = 5;\n}\n", "dlgid::a has no kDialog"},
      {"namespace dlgid::tamsel::a {\ninline constexpr int kDialog = 300;\ninline constexpr int Name = 7;\n}\n", ""},
      {"namespace dlgid::tamsel::a {\ninline constexpr int kDialog = 300;\ninline constexpr int Name = 5;\n}\n",
       "dlgid::tamsel::a::Name = 5 is not a control of layout 300"},
      {"namespace cmdid {\ninline constexpr int Create = 32773;  // Company\n}\n", ""},
      {"namespace cmdid {\ninline constexpr int Create = 32774;\n}\n",
       "cmdid::Create = 32774 is in no menu, toolbar or accelerator of cmdid"},
      {"namespace cmdid {\nnamespace browser {\ninline constexpr int Kolumns = 1281;\n}\n}\n", ""},
      {"namespace cmdid {\nnamespace browser {\ninline constexpr int Kolumns = 32773;\n}\n}\n",
       "cmdid::browser::Kolumns = 32773 is in no menu"},
      {"namespace cmdid::internal {\ninline constexpr int Anything = 1;  // why\n}\n", ""},
      {"namespace cmdid::other {\ninline constexpr int Name = 32773;\n}\n", "no resources hold the commands of cmdid::other"},
      {"namespace cmdid {\ninline constexpr int Create = 32772 + 1;\n}\n", "not read as an id"},
      {"namespace cmdid {\nconstexpr int Create = 32773;\n}\n", "not read as an id"},
      {"namespace cmdid {\nenum { Create = 32773 };\n}\n", "not read as an id"},
      {"inline constexpr int Loose = 5;\n", "Loose outside a namespace"},
      {"namespace other {\ninline constexpr int Name = 5;\n}\n", "ids outside cmdid and dlgid: other"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> faults = CheckIdHeader("h", c.text, r);
    if (!*c.fault) {
      EXPECT_TRUE(faults.empty()) << c.text << (faults.empty() ? "" : faults[0]);
      continue;
    }
    ASSERT_EQ(faults.size(), 1u) << c.text;
    EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
  }
}

}  // namespace
