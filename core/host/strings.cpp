// Parses the embedded string table once, on first use.
#include "core/host/strings.h"

#include <cstdlib>
#include <map>
#include <sstream>

namespace core {

extern const char kStringTableText[];  // generated from resources/strings.txt

namespace {

std::string Unescape(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept as it is.
    if (s[i] == '\\' && i + 1 < s.size()) {
      char c = s[++i];
      // Any other escaped character stands for itself, so a doubled backslash gives one.
      out.push_back(c == 'n' ? '\n' : c == 't' ? '\t' : c == 'r' ? '\r' : c);
    } else {
      out.push_back(s[i]);
    }
  }
  return out;
}

const std::map<int, std::string>& Table() {
  static const std::map<int, std::string> table = [] {
    std::map<int, std::string> t;
    std::istringstream in(kStringTableText);
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      size_t tab = line.find('\t');
      if (tab == std::string::npos) continue;
      int id = std::atoi(line.substr(0, tab).c_str());
      std::string text = line.substr(tab + 1);
      size_t marker = text.find('\t');
      // A second tab ends the text: 7<tab>Hi<tab>note stores "Hi" under 7. Cutting before
      // unescaping keeps a tab written as \t.
      if (marker != std::string::npos) text.resize(marker);
      // A repeated id keeps its last text.
      t[id] = Unescape(text);
    }
    return t;
  }();
  return table;
}

}  // namespace

const std::string& LoadStr(int id) {
  // Static, so the returned reference outlives the call.
  static const std::string empty;
  auto it = Table().find(id);
  return it == Table().end() ? empty : it->second;
}

// Tells a missing id from one whose text is empty, which LoadStr cannot.
bool HasStr(int id) { return Table().count(id) != 0; }

}  // namespace core
