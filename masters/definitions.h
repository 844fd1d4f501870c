// The definition dialogs' menu commands (custom fields, custom vouchers,
// numbering, packaging, production, watches, members, remarks, reminders,
// letters) and the model seams they fill. The shell registers the commands.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/host/event.h"

namespace masters {

using DefinitionCommand = std::pair<int, std::function<void()>>;

// What the definition dialogs need of the shell.
struct ShellServices {
  // Clears every hot key bound to target `id` of kind `type` (4 custom voucher type).
  std::function<void(int type, int id)> removeHotKeyTarget;
  // The Insert Variable dialog of the print layouts with an option set;
  // true with the field text to insert.
  std::function<bool(int optionSet, std::string& text)> insertVariable;
  // The company selection; true with the chosen company's folder.
  std::function<bool(std::string& folder)> selectCompanyFolder;
};
// The commands with their handlers (each opens its dialogs inside the
// bracket the command needs).
std::vector<DefinitionCommand> DefinitionCommands(const ShellServices& services);
// Connects the definition dialogs to the model objects that open them.
void InstallDefinitionDialogs(ShellServices services, core::Joins& joins);

}  // namespace masters
