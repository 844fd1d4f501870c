// Menus as data: the text resources resources/menus/<id>.menu parsed into a
// tree that the frame shows as its menu bar and that pickers walk.
//
// Format, one statement a line ('#' starts a comment line):
//   popup "<text>"        opens a submenu, closed by "end"
//   item <id> "<text>"    a command; a tab in the text ("\t") starts the key
//   separator
//   end
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ui {

struct MenuItem {
  std::string text;  // Windows-1252, '&' marks the mnemonic
  int id = 0;        // command id; 0 for popups and separators
  bool popup = false;
  bool separator = false;
  bool enabled = true;
  bool checked = false;
  std::vector<MenuItem> items;  // of a popup

  // The first item (depth first) with the command id, or null.
  MenuItem* FindCommand(int commandId);
  const MenuItem* FindCommand(int commandId) const;
};

// Parses a menu text into a root popup; throws std::runtime_error naming the line.
MenuItem ParseMenu(const std::string& text);
// The menu of a resource id, nullopt when the resources have none.
std::optional<MenuItem> LoadMenu(int id);
// Every menu id the resources hold, ascending.
std::vector<int> MenuIds();

// The text of an item without '&' marks and without the part from a tab on.
std::string PlainMenuText(const std::string& text);

}  // namespace ui
