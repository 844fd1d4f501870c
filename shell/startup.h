// korvo put together: everything its main does between the application
// object and the opening screen, in one place, so that a test builds the
// program exactly as main does.
#pragma once

#include <string>

#include "shell/korvoapp.h"
#include "shell/qthost.h"

namespace shell {

// The host, the program folder with its settings (`settingsBase`: the
// settings file's path without extension), the audit viewer, the skin, the
// company dialogs and the application's start-up (`startCompanion`: start
// tamsel on the server computer). Undone by StopKorvo and korvo's end.
void StartKorvo(CKorvoApp& korvo, CQtHost& host, const std::string& programFolder, const std::string& settingsBase,
                bool startCompanion = true);
void StopKorvo(CQtHost& host);

}  // namespace shell
