// CHotKeys: slots, the "hotkey" file, dispatch and menu marking.
#include "shell/hotkeys.h"

#include <vector>

#include "core/store/recfile.h"
#include "ids/commands.h"
#include "model/vouchers/buffer/voutype.h"
#include "platform/sys/codec.h"
#include "platform/sys/fs.h"
#include "shell/command_table.h"

namespace shell {

namespace {

// Keeps the table that ties numbered key slots to actions, loads and saves it as one record of the
// file "hotkey", and runs the action when its key is pressed. SlotOfKey turns a key into a slot
// and SlotKeyName turns a slot back into text, so both must follow the same numbering. Targets are
// checked and run through `hooks`, which must be set before Save: it runs Validate, which clears
// menu and browser slots it cannot confirm. Dispatch checks the target again before it acts.
constexpr int kHotKeyNameWidth = 60;

struct DefaultKey {
  int slot, id;
  const char* name;
};
// Slots 27 to 52 are Ctrl+A to Ctrl+Z, so 27 is Ctrl+A and 48 is Ctrl+V.
constexpr DefaultKey kDefaults[] = {
    {27, cmdid::Accounts, "Accounts"},
    {28, cmdid::BalanceSheet, "Balance Sheet"},
    {29, cmdid::CashCounterSale, "Cash Counter"},
    {33, cmdid::Groups, "Groups"},
    {35, cmdid::Items, "Items"},
    {39, cmdid::MultipleVouchers, "Multiple Vouchers"},
    {42, cmdid::ProfitAndLoss, "Profit and Loss Account"},
    {44, cmdid::internal::RecentVouchers, "Recent Vouchers"},
    {46, cmdid::TrialBalance, "Trial Balance"},
    {48, cmdid::Vouchers, "Vouchers"},
};

}  // namespace

// Letters take slots 1 to 104 in blocks of 26, and F1 to F12 take 105 to 152 in blocks of 12, both
// in the order plain, Ctrl, Shift, Ctrl+Shift. V is code 86, so Ctrl+V gives 86 - 38 = 48; F1 is
// code 112, so Shift+F1 gives 112 + 17 = 129. Any key with Alt gives -1.
int SlotOfKey(int vk, ui::KeyMods mods) {
  if (mods.alt) return -1;
  if (vk >= 'A' && vk <= 'Z') {
    if (mods.ctrl && mods.shift) return vk + 14;
    if (mods.ctrl) return vk - 38;
    if (mods.shift) return vk - 12;
    return vk - 64;
  }
  if (vk >= ui::kVkF1 && vk <= ui::kVkF12) {
    if (mods.ctrl && mods.shift) return vk + 29;
    if (mods.ctrl) return vk + 5;
    if (mods.shift) return vk + 17;
    return vk - 7;
  }
  return -1;
}

// Slot 48 gives group 47 / 26 = 1 and letter 47 % 26 = 21, which is Ctrl+V. A slot outside 1 to
// 152 gives an empty text.
std::string SlotKeyName(int slot) {
  static const char* kPrefix[4] = {"", "Ctrl+", "Shift+", "Ctrl+Shift+"};
  if (slot >= 1 && slot <= 104) {
    int group = (slot - 1) / 26;
    return std::string(kPrefix[group]) + char('A' + (slot - 1) % 26);
  }
  if (slot >= 105 && slot <= 152) {
    int group = (slot - 105) / 12;
    return std::string(kPrefix[group]) + "F" + std::to_string((slot - 105) % 12 + 1);
  }
  return std::string();
}

// F1, F2 and Shift+F1, which ActionText shows as Help, Calculator and Help. Validate empties these
// slots and Dispatch returns 0 for them.
bool IsReservedSlot(int slot) { return slot == 105 || slot == 106 || slot == 129; }

CHotKeys& HotKeys() {
  static CHotKeys keys;
  return keys;
}

void CHotKeys::SetDefaults() {
  slots.fill(HotKeySlot{});
  for (const DefaultKey& d : kDefaults) slots[size_t(d.slot)] = HotKeySlot{kHkMenu, d.id, d.name};
}

// Each slot has its type at byte 0, its id at 4 and 60 bytes of name at 8. `rec` must have room
// for kHotKeySlots slots, and Decode must keep the same layout or saved files would be misread.
void CHotKeys::Encode(uint8_t* rec) const {
  for (int n = 0; n < kHotKeySlots; ++n) {
    uint8_t* p = rec + n * kHotKeySlotSize;
    plat::PutI32(p, 0, slots[size_t(n)].type);
    plat::PutI32(p, 4, slots[size_t(n)].id);
    plat::PutStr(p, 8, kHotKeyNameWidth, slots[size_t(n)].name);
  }
}

void CHotKeys::Decode(const uint8_t* rec) {
  for (int n = 0; n < kHotKeySlots; ++n) {
    const uint8_t* p = rec + n * kHotKeySlotSize;
    slots[size_t(n)] = HotKeySlot{plat::GetI32(p, 0), plat::GetI32(p, 4), plat::GetStr(p, 8, kHotKeyNameWidth)};
  }
}

// A file that is absent, empty or cannot be read gives the defaults, so the result is 1 in each
// case. The slots are not validated here.
int CHotKeys::Load() {
  core::CRecFile file("hotkey", kHotKeyRecSize);
  std::vector<uint8_t> rec(kHotKeyRecSize);
  if (!plat::FileExists(file.DataPath()) || !file.Open()) {
    SetDefaults();
    return 1;
  }
  bool read = file.GetCount() >= 1 && file.Get(rec.data(), 0, 0);
  file.Close();
  if (read) Decode(rec.data());
  else SetDefaults();
  return 1;
}

int CHotKeys::Validate() {
  for (int n = 0; n < kHotKeySlots; ++n) {
    HotKeySlot& s = slots[size_t(n)];
    bool keep = true;
    std::string text;
    int base = 0;
    if (s.type == kHkNone) {
      continue;
    } else if (n == 0 || IsReservedSlot(n) || s.type < 0 || s.type > 4 || s.id < 0) {
      keep = false;
    } else if (s.type == kHkMenu) {
      keep = IsScriptCommand(s.id) || (hooks.isMenuCommand && hooks.isMenuCommand(s.id));
    } else if (s.type == kHkVoucher) {
      keep = model::IsVouType(s.id);
    } else if (s.type == kHkBrowser) {
      keep = hooks.savedBrowserName && hooks.savedBrowserName(s.id, text);
    } else if (s.type == kHkCustom) {
      // Without its hook a custom slot is kept on its id alone, whereas a browser slot without its
      // hook is cleared.
      keep = s.id < 50 && (!hooks.customType || hooks.customType(s.id, text, base));
    }
    if (!keep) s = HotKeySlot{};
  }
  return 1;
}

int CHotKeys::Save() {
  Validate();
  core::CRecFile file("hotkey", kHotKeyRecSize);
  if (!plat::FileExists(file.DataPath()) && !file.Create()) return 0;
  std::vector<uint8_t> rec(kHotKeyRecSize);
  Encode(rec.data());
  if (!file.BeginRewrite()) return 0;
  int ok = file.Put(rec.data(), 0, 0);
  // The rewrite is ended even after a failed Put; success needs both results.
  int done = file.EndRewrite();
  return ok && done;
}

std::string CHotKeys::KeyText(int slot) const { return SlotKeyName(slot); }

std::string CHotKeys::ActionText(int slot) const {
  if (slot == 105 || slot == 129) return "Help";
  if (slot == 106) return "Calculator";
  if (slot < 1 || slot >= kHotKeySlots) return std::string();
  const HotKeySlot& s = slots[size_t(slot)];
  std::string text;
  int base = 0;
  switch (s.type) {
    case kHkMenu:
      return "Menu : " + s.name;
    case kHkVoucher:
      return model::IsVouType(s.id) ? std::string("Add ") + model::kVouType[s.id].name + " voucher" : std::string();
    case kHkBrowser:
      if (hooks.savedBrowserName && hooks.savedBrowserName(s.id, text)) return "Browser : " + text;
      return std::string();
    case kHkCustom:
      if (hooks.customType && hooks.customType(s.id, text, base)) return "Custom Voucher : " + text;
      return std::string();
    default:
      return std::string();
  }
}

// The lowest slot wins when an action has several keys. The search starts at 1 because slot 0
// stands for no key.
std::string CHotKeys::FindKeyOf(int type, int id) const {
  for (int n = 1; n < kHotKeySlots; ++n)
    if (slots[size_t(n)].type == type && slots[size_t(n)].id == id) return SlotKeyName(n);
  return std::string();
}

void CHotKeys::RemoveTarget(int type, int id) {
  bool any = false;
  for (HotKeySlot& s : slots) {
    if (s.type == type && s.id == id) {
      s = HotKeySlot{};
      any = true;
    }
  }
  if (any) Save();
}

// A `slot` of -1 means that it is worked out from the key. The result is 1 when the slot's action
// was taken up, and 0 when the slot is empty, reserved or its target fails the check.
int CHotKeys::Dispatch(int vk, ui::KeyMods mods, int slot) {
  if (slot == -1) slot = SlotOfKey(vk, mods);
  if (slot < 1 || slot >= kHotKeySlots || IsReservedSlot(slot)) return 0;
  const HotKeySlot s = slots[size_t(slot)];  // an action may change the table
  std::string text;
  int base = 0;
  switch (s.type) {
    case kHkMenu:
      // The id is checked again: a script command must exist now, any other
      // command must be on the menu; the runner tests its enable rule.
      if (!IsScriptCommand(s.id) && !(hooks.isMenuCommand && hooks.isMenuCommand(s.id))) return 0;
      if (hooks.runCommand) hooks.runCommand(s.id);
      return 1;
    case kHkVoucher:
      if (!model::IsVouType(s.id) || !hooks.enterNewVou) return 0;
      // Enters one voucher after another until the hook returns false.
      while (hooks.enterNewVou(s.id, -1)) {
      }
      return 1;
    case kHkBrowser:
      if (!hooks.savedBrowserName || !hooks.savedBrowserName(s.id, text) || !hooks.openSavedBrowser) return 0;
      hooks.openSavedBrowser(s.id);
      return 1;
    case kHkCustom:
      if (!hooks.customType || !hooks.customType(s.id, text, base) || !hooks.enterNewVou) return 0;
      while (hooks.enterNewVou(base, s.id)) {
      }
      return 1;
    default:
      return 0;
  }
}

void CHotKeys::MarkMenu(ui::MenuItem& menu) const {
  for (ui::MenuItem& item : menu.items) {
    if (item.popup) {
      MarkMenu(item);
      continue;
    }
    if (item.separator) continue;
    // The old key text is cut at the tab before the present key is added, so marking a menu again
    // does not pile up keys: "Items", a tab and "Ctrl+I" goes back to "Items" first.
    std::string text = item.text.substr(0, 90);
    size_t tab = text.find('\t');
    if (tab != std::string::npos) text.erase(tab);
    std::string key = FindKeyOf(kHkMenu, item.id);
    item.text = key.empty() ? text : text + "\t" + key;
  }
}

std::string SavedBrowserKeyText(int n) { return HotKeys().FindKeyOf(kHkBrowser, n); }

}  // namespace shell
