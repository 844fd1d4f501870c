// Parser of the dialog layouts and the loader from the built-in resources.
#include "platform/ui/dlgtemplate.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cctype>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "platform/ui/app.h"

namespace ui {
namespace {

// Maps the first word of a control line to its kind. ParseDlgTemplate rejects a word not listed
// here, so a new kind needs an entry in this table as well as in CtrlKind.
const std::map<std::string, CtrlKind> kKinds = {
    {"button", CtrlKind::kButton},   {"check", CtrlKind::kCheck},       {"radio", CtrlKind::kRadio},
    {"edit", CtrlKind::kEdit},       {"static", CtrlKind::kStatic},     {"group", CtrlKind::kGroup},
    {"combo", CtrlKind::kCombo},     {"list", CtrlKind::kList},         {"listview", CtrlKind::kListView},
    {"rich", CtrlKind::kRich},       {"progress", CtrlKind::kProgress}, {"picture", CtrlKind::kPicture},
    {"spin", CtrlKind::kSpin},       {"slider", CtrlKind::kSlider},     {"owner", CtrlKind::kOwner},
    {"scrollbar", CtrlKind::kScrollBar},
    {"tab", CtrlKind::kTab},
};

// The bare style words the parser accepts; anything else fails the layout, so a misspelt style is
// reported instead of ignored. The bitmap= and limit= settings are absent because they take the
// path for words with an equals sign.
const std::set<std::string> kStyles = {
    "hidden", "disabled", "default", "group", "notab", "tabstop", "multiline", "readonly", "password",
    "number", "wantreturn", "vscroll", "hscroll", "border", "center", "right", "frame", "sunken",
    "nowrap", "droplist", "dropdown", "sort", "multiple", "vertical",
};

// Splits a line into words; a quoted word keeps its blanks and takes \n, \t,
// \" and \\ escapes. Text in the files is UTF-8 and is kept as Windows-1252.
std::vector<std::string> Words(const std::string& line, int lineNo) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    if (std::isspace(static_cast<unsigned char>(line[i]))) {
      ++i;
      continue;
    }
    std::string w;
    if (line[i] == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\' && i < line.size()) {
          char e = line[i++];
          // Only n and t change meaning after a backslash; any other character stands for itself,
          // which covers the escaped quote and backslash.
          w.push_back(e == 'n' ? '\n' : e == 't' ? '\t' : e);
        } else {
          w.push_back(c);
        }
      }
      if (!closed) throw std::runtime_error("dialog layout line " + std::to_string(lineNo) + ": unclosed quote");
      // A quoted word is pushed even when empty, so "" still counts as a word and keeps the later
      // fields of a control line in position.
      out.push_back(FromUtf8(w));
    } else {
      while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) w.push_back(line[i++]);
      out.push_back(w);
    }
  }
  return out;
}

// Accepts a word only if std::stoi consumes it whole: "12x" stops with used at 2 against a size of
// 3 and throws. Overflow and text without digits make stoi throw, which resets used to 0 and ends
// in the same error with the line number.
int Number(const std::string& w, int lineNo) {
  size_t used = 0;
  int v = 0;
  try {
    v = std::stoi(w, &used);
  } catch (...) {
    used = 0;
  }
  if (used != w.size() || w.empty())
    throw std::runtime_error("dialog layout line " + std::to_string(lineNo) + ": not a number: " + w);
  return v;
}

}  // namespace

// Linear search, first match wins. The pointer points into the controls vector, so adding or
// removing controls can invalidate it.
const CtrlTemplate* DlgTemplate::Find(int ctrlId) const {
  for (const CtrlTemplate& c : controls)
    if (c.id == ctrlId) return &c;
  return nullptr;
}

int MnemonicOf(const std::string& label) {
  // The bound i + 1 keeps a trailing '&' from counting, as no character follows it. In "R&&D
  // &File" the pair is skipped as a unit, so its second '&' is not taken for a marker before 'D',
  // and the result is 'F'.
  for (size_t i = 0; i + 1 < label.size(); ++i) {
    if (label[i] != '&') continue;
    if (label[i + 1] == '&') {
      ++i;
      continue;
    }
    // Going through unsigned char keeps characters above 127 positive in the int result. Only a to
    // z are folded: 'x' (120) becomes 'X' (88).
    const unsigned char c = static_cast<unsigned char>(label[i + 1]);
    return (c >= 'a' && c <= 'z') ? c - 32 : c;
  }
  return 0;
}

DlgTemplate ParseDlgTemplate(const std::string& text) {
  DlgTemplate t;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  bool haveHeader = false;
  while (std::getline(in, line)) {
    ++lineNo;
    std::vector<std::string> w = Words(line, lineNo);
    if (w.empty() || w[0][0] == '#') continue;
    auto fail = [&](const std::string& why) {
      throw std::runtime_error("dialog layout line " + std::to_string(lineNo) + ": " + why);
    };
    if (w[0] == "dialog") {
      if (w.size() != 5) fail("dialog <id> \"caption\" <width> <height>");
      t.id = Number(w[1], lineNo);
      t.caption = w[2];
      t.cx = Number(w[3], lineNo);
      t.cy = Number(w[4], lineNo);
      haveHeader = true;
      continue;
    }
    // Checked after the dialog branch, so font and control lines alike need the header before
    // them.
    if (!haveHeader) fail("the first statement must be 'dialog'");
    if (w[0] == "font") {
      if (w.size() != 3) fail("font \"face\" <points>");
      t.fontFace = w[1];
      t.fontPoints = Number(w[2], lineNo);
      continue;
    }
    auto kind = kKinds.find(w[0]);
    if (kind == kKinds.end()) fail("unknown control kind " + w[0]);
    // Seven words are the kind, the id, four geometry numbers and the label. The label is
    // therefore required, if only as "", and styles start at index 7.
    if (w.size() < 7) fail("<kind> <id> <x> <y> <w> <h> \"label\" [styles]");
    CtrlTemplate c;
    c.kind = kind->second;
    c.id = Number(w[1], lineNo);
    c.x = Number(w[2], lineNo);
    c.y = Number(w[3], lineNo);
    c.cx = Number(w[4], lineNo);
    c.cy = Number(w[5], lineNo);
    c.label = w[6];
    for (size_t i = 7; i < w.size(); ++i) {
      size_t eq = w[i].find('=');
      // An equals sign separates settings from styles: "limit=30" splits at 5 into the key "limit"
      // and the number 30.
      if (eq != std::string::npos) {
        std::string key = w[i].substr(0, eq);
        if (key != "bitmap" && key != "limit") fail("unknown setting " + key);
        c.values[key] = Number(w[i].substr(eq + 1), lineNo);
      } else {
        if (!kStyles.count(w[i])) fail("unknown style " + w[i]);
        c.styles.insert(w[i]);
      }
    }
    // Id -1 marks controls that need no identity and may repeat. The check runs before the push,
    // so a control is compared only with those above it.
    if (c.id != -1 && t.Find(c.id)) fail("control id " + std::to_string(c.id) + " used twice");
    t.controls.push_back(std::move(c));
  }
  // Reached by a text that is empty or holds only blank and comment lines.
  if (!haveHeader) throw std::runtime_error("dialog layout without a 'dialog' statement");
  return t;
}

namespace {
using LayoutKey = std::pair<std::string, int>;  // set, template id

// The static inside the function is built on first use, so a template can be registered at any
// point of start-up. An entry holding nullopt records that a layout was looked for and not found.
std::map<LayoutKey, std::optional<DlgTemplate>>& Cache() {
  static std::map<LayoutKey, std::optional<DlgTemplate>> cache;
  return cache;
}

QString SetFolder(const std::string& layoutSet) {
  return layoutSet.empty() ? QString(":/dialogs") : QString(":/dialogs/%1").arg(QString::fromStdString(layoutSet));
}
}  // namespace

void RegisterDlgTemplate(const DlgTemplate& t, const std::string& layoutSet) { Cache()[{layoutSet, t.id}] = t; }

// Looks in the cache, then reads and parses the resource, and caches the outcome. The caller gets
// a copy, so changing it does not affect later loads.
std::optional<DlgTemplate> LoadDlgTemplate(int id, const std::string& layoutSet) {
  auto& cache = Cache();
  const LayoutKey key{layoutSet, id};
  auto it = cache.find(key);
  // A remembered miss is returned too, without trying the resource again; RegisterDlgTemplate can
  // still put a layout in its place.
  if (it != cache.end()) return it->second;
  QFile file(QString("%1/%2.dlg").arg(SetFolder(layoutSet)).arg(id));
  std::optional<DlgTemplate> result;
  if (file.open(QIODevice::ReadOnly)) {
    result = ParseDlgTemplate(file.readAll().toStdString());
    // The id in the file must match its file name. This throw, like one from the parser, comes
    // before the cache is written, so a later call reads the file again.
    if (result->id != id) throw std::runtime_error("dialog layout " + std::to_string(id) + " names another id");
  }
  cache[key] = result;
  return result;
}

std::vector<int> DlgTemplateIds(const std::string& layoutSet) {
  std::vector<int> ids;
  for (const QString& name : QDir(SetFolder(layoutSet)).entryList({"*.dlg"}, QDir::Files))
    ids.push_back(name.section('.', 0, 0).toInt());
  // The sort is numeric; by name, 100.dlg would come before 20.dlg. Layouts added only through
  // RegisterDlgTemplate are not listed, as just the resource folder is read.
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::vector<std::string> DlgLayoutSets() {
  std::vector<std::string> sets;
  for (const QString& name : QDir(":/dialogs").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) sets.push_back(name.toStdString());
  std::sort(sets.begin(), sets.end());
  return sets;
}

}  // namespace ui
