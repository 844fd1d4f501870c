// Parsing and walking menu trees.
#include "platform/ui/menu.h"

#include <QDir>
#include <QFile>

#include <algorithm>

#include <sstream>
#include <stdexcept>

namespace ui {

namespace {

// Reads a quoted text with the escapes \t, \n, \\ and \".
std::string Quoted(std::istream& in, int line) {
  in >> std::ws;
  if (in.get() != '"') throw std::runtime_error("menu line " + std::to_string(line) + ": text expected");
  std::string out;
  // The character is held as an int so that byte 0xFF, a valid Windows-1252 letter, is not taken
  // for EOF.
  for (int c; (c = in.get()) != EOF;) {
    if (c == '"') return out;
    if (c == '\\') {
      int e = in.get();
      // Any escape other than t and n stands for the character itself, which covers the backslash
      // and the quote.
      out.push_back(e == 't' ? '\t' : e == 'n' ? '\n' : char(e));
    } else {
      out.push_back(char(c));
    }
  }
  throw std::runtime_error("menu line " + std::to_string(line) + ": unclosed text");
}

}  // namespace

// Popups never match themselves but are searched inside. The pointer leads into the tree and is
// good only until an items vector on the way to it changes.
MenuItem* MenuItem::FindCommand(int commandId) {
  for (MenuItem& item : items) {
    if (!item.popup && !item.separator && item.id == commandId) return &item;
    if (MenuItem* found = item.FindCommand(commandId)) return found;
  }
  return nullptr;
}

const MenuItem* MenuItem::FindCommand(int commandId) const {
  // The shared search modifies nothing, and the result is const again on return.
  return const_cast<MenuItem*>(this)->FindCommand(commandId);
}

MenuItem ParseMenu(const std::string& text) {
  MenuItem root;
  root.popup = true;
  // The chain of open popups, innermost last, with the root at the bottom. The pointers stay valid
  // because only the innermost list grows: a parent's vector gets no new element until "end" has
  // popped the child.
  std::vector<MenuItem*> stack{&root};
  std::istringstream lines(text);
  std::string raw;
  int line = 0;
  while (std::getline(lines, raw)) {
    ++line;
    std::istringstream in(raw);
    std::string word;
    if (!(in >> word) || word[0] == '#') continue;
    MenuItem item;
    if (word == "popup") {
      item.popup = true;
      item.text = Quoted(in, line);
      stack.back()->items.push_back(item);
      stack.push_back(&stack.back()->items.back());
    } else if (word == "item") {
      if (!(in >> item.id)) throw std::runtime_error("menu line " + std::to_string(line) + ": command id expected");
      item.text = Quoted(in, line);
      stack.back()->items.push_back(item);
    } else if (word == "separator") {
      item.separator = true;
      stack.back()->items.push_back(item);
    } else if (word == "end") {
      // Keeps the root on the stack, so stack.back() exists for every statement.
      if (stack.size() == 1) throw std::runtime_error("menu line " + std::to_string(line) + ": end without popup");
      stack.pop_back();
    } else {
      throw std::runtime_error("menu line " + std::to_string(line) + ": unknown statement " + word);
    }
  }
  if (stack.size() != 1) throw std::runtime_error("menu: popup without end");
  return root;
}

std::optional<MenuItem> LoadMenu(int id) {
  QFile file(QString(":/menus/%1.menu").arg(id));
  if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
  // A missing resource gives nullopt, but a malformed one throws from ParseMenu.
  return ParseMenu(file.readAll().toStdString());
}

std::vector<int> MenuIds() {
  std::vector<int> ids;
  for (const QString& name : QDir(":/menus").entryList({"*.menu"}, QDir::Files))
    ids.push_back(name.section('.', 0, 0).toInt());
  // Sorts by number, as the directory lists by name, where "100" comes before "20".
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::string PlainMenuText(const std::string& text) {
  std::string out;
  for (char c : text) {
    // "&Open\tCtrl+O" gives "Open".
    if (c == '\t') break;
    if (c != '&') out.push_back(c);
  }
  return out;
}

}  // namespace ui
