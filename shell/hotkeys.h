// CHotKeys: the company's table of 152 keyboard shortcuts (letters and F1 to
// F12, alone and with Ctrl, Shift and Ctrl+Shift), each running a menu
// command, adding vouchers of a type, opening a saved browser or adding
// vouchers of a custom type. Stored in the record file "hotkey": one record
// of 153 slots of 68 bytes (type int32, id int32, name char[60]).
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/menu.h"
#include "platform/ui/types.h"
#include "core/host/seam.h"

namespace shell {

struct HotKeySlot {
  int32_t type = 0;  // 0 none, 1 menu command, 2 add voucher, 3 saved browser, 4 custom voucher
  int32_t id = 0;
  std::string name;  // the menu item's text (type 1), at most 59 characters
};

enum HotKeyType : int32_t { kHkNone = 0, kHkMenu = 1, kHkVoucher = 2, kHkBrowser = 3, kHkCustom = 4 };

constexpr int kHotKeySlots = 153;  // slot 0 is never used
constexpr int kHotKeySlotSize = 68;
constexpr int kHotKeyRecSize = kHotKeySlots * kHotKeySlotSize;
static_assert(kHotKeyRecSize == 10404);

// The slot of a key (virtual key and modifiers), -1 for keys without one.
int SlotOfKey(int vk, ui::KeyMods mods);
// "Ctrl+Shift+F12" and the like; empty outside 1 to 152.
std::string SlotKeyName(int slot);
// F1, F2 and Shift+F1 stay the program's (help, calculator).
bool IsReservedSlot(int slot);

class CHotKeys {
 public:
  // What the hot keys reach in other parts.
  struct Hooks {
    core::Seam<bool(int id)> runCommand{"HotKeys().hooks.runCommand"};  // the command runner (enable rule included)
    core::Seam<bool(int id)> isMenuCommand{"HotKeys().hooks.isMenuCommand"};  // a command of the live main menu
    // Adds a voucher: a type with customType -1 (post-items default on), or
    // a custom type's base type with the custom type (post-items off).
    // Nonzero when one was entered: the key asks again until a cancel.
    core::Seam<int(int type, int customType)> enterNewVou{"HotKeys().hooks.enterNewVou"};
    // The title of a saved browser that can be read.
    core::Seam<bool(int id, std::string& title)> savedBrowserName{"HotKeys().hooks.savedBrowserName"};
    core::Seam<void(int id)> openSavedBrowser{"HotKeys().hooks.openSavedBrowser"};
    // A custom voucher type in use.
    core::Seam<bool(int id, std::string& name, int& baseType)> customType{"HotKeys().hooks.customType"};
  };
  Hooks hooks;

  std::array<HotKeySlot, kHotKeySlots> slots;

  CHotKeys() { SetDefaults(); }
  void SetDefaults();
  // Company open: the table from "hotkey", or the defaults without one.
  int Load();
  // Empties slots that name nothing (bad type, id out of range, a command
  // no menu has, a saved browser that cannot be read, a custom type not in
  // use). Script commands (34000 on) load after this and are checked when run.
  int Validate();
  // Validate, then the rewrite of record 0 (creating the file).
  int Save();
  void Close() {}

  // The key name of a slot and what it does ("Menu : Accounts").
  std::string KeyText(int slot) const;
  std::string ActionText(int slot) const;
  // The key name of the lowest slot bound to (type, id); empty when none.
  std::string FindKeyOf(int type, int id) const;
  // Empties every slot bound to (type, id); saves when any was.
  void RemoveTarget(int type, int id);
  // Runs a slot (slot -1: the slot of the key); 1 when the slot was bound.
  int Dispatch(int vk, ui::KeyMods mods, int slot = -1);
  // Writes each command's key after a tab (and removes keys of unbound commands).
  void MarkMenu(ui::MenuItem& menu) const;

  // Record bytes (tests, the file).
  void Encode(uint8_t* rec) const;
  void Decode(const uint8_t* rec);
};

// The company's hot keys.
CHotKeys& HotKeys();
// The key that opens saved browser n ("" when none).
std::string SavedBrowserKeyText(int n);

}  // namespace shell
