// The companion's settings file "tamsel.cnf" in its folder: the user
// information of the update form, the update server (host, port, script
// path; none built in) and the root of the dated backup archives.
#pragma once

#include <cstdint>
#include <string>

#include "platform/sys/error.h"

namespace companion {

struct UserInfo {
  // Limits of the form's fields (the stored texts are cut to them).
  static constexpr size_t kName = 60, kAddress = 80, kCity = 30, kState = 30, kCountry = 30, kZip = 20,
                          kEmail = 60;
  std::string name, address, city, state, country, zip, email;
  int32_t userNo = 0;  // given by the update server, 0 until then
};

struct MgrSettings {
  UserInfo user;
  std::string serverHost;  // empty = no update server configured
  int serverPort = 80;
  std::string serverPath = "/";
  std::string archiveRoot;  // empty = "KORVO901.KBK" in the companion's folder

  // Reads the file (a plain file only, never waiting on a pipe); missing
  // keys keep their defaults. 1 read, 0 missing or unreadable (why in `err`).
  int Load(const std::string& path, plat::SysError* err = nullptr);
  // Writes the whole file through a temporary file and a rename. 1 written.
  int Save(const std::string& path) const;
  // The archive root to use for a companion in `folder`.
  std::string ArchiveRoot(const std::string& folder) const;
};

std::string SettingsPath(const std::string& companionFolder);

}  // namespace companion
