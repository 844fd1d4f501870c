// The definition dialogs' commands and seams, in one table.
#include "masters/definitions.h"

#include "masters/custom/cuslst.h"

namespace masters {

std::vector<DefinitionCommand> DefinitionCommands() {
  return {
      {32808, [] { RunCustomFields(); }},
  };
}

void InstallDefinitionDialogs() { InstallCustomFieldDialogs(); }

}  // namespace masters
