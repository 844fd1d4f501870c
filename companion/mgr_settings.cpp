// Reading and writing "tamsel.cnf": one "key=value" line per setting.
#include "companion/mgr_settings.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "platform/sys/file.h"
#include "platform/sys/fs.h"

namespace companion {
namespace {

// Line ends cannot be stored; the form refuses them anyway.
std::string OneLine(const std::string& s) {
  std::string out;
  // Load reads one setting per line, so a line end inside a value would start a new one: "Rome"
  // followed by a line end and "userNo=7" is stored as "RomeuserNo=7" and cannot set the number.
  for (char c : s)
    if (c != '\r' && c != '\n') out.push_back(c);
  return out;
}

}  // namespace

std::string SettingsPath(const std::string& companionFolder) { return plat::JoinPath(companionFolder, "tamsel.cnf"); }

int MgrSettings::Load(const std::string& path, plat::SysError* err) {
  // Opened without creating it: a missing file returns 0 and leaves every member as it was.
  plat::File f = plat::OpenFile(path, plat::Access::Read, plat::Share::DenyNone, plat::Disposition::OpenExisting, err);
  if (!f.IsOpen()) return 0;
  // A few short lines; anything longer than this is no settings file of ours.
  constexpr int64_t kMaxSize = 64 * 1024;
  // The clamp bounds the allocation: a negative size gives an empty text, and a longer file is
  // read only up to its first 65536 bytes.
  std::string text(size_t(std::clamp<int64_t>(f.Size(), 0, kMaxSize)), '\0');
  // Cut to the bytes really read, so a short read leaves no trailing zero bytes in the last value.
  text.resize(f.ReadAt(text.data(), text.size(), 0));
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t eq = line.find('=');
    if (eq == std::string::npos) continue;
    // Split at the first "=", so a value may hold more of them: "serverPath=/u?a=b" gives
    // "/u?a=b". The key is not trimmed, and one that matches no name below is skipped.
    const std::string key = line.substr(0, eq), value = line.substr(eq + 1);
    // The limits count bytes, not characters. When a key occurs twice, the later line wins.
    if (key == "name") user.name = value.substr(0, UserInfo::kName);
    else if (key == "address") user.address = value.substr(0, UserInfo::kAddress);
    else if (key == "city") user.city = value.substr(0, UserInfo::kCity);
    else if (key == "state") user.state = value.substr(0, UserInfo::kState);
    else if (key == "country") user.country = value.substr(0, UserInfo::kCountry);
    else if (key == "zip") user.zip = value.substr(0, UserInfo::kZip);
    else if (key == "email") user.email = value.substr(0, UserInfo::kEmail);
    else if (key == "userNo") user.userNo = int32_t(std::strtol(value.c_str(), nullptr, 10));
    else if (key == "serverHost") serverHost = value;
    else if (key == "serverPort") serverPort = int(std::strtol(value.c_str(), nullptr, 10));
    else if (key == "serverPath") serverPath = value;
    else if (key == "archiveRoot") archiveRoot = value;
  }
  return 1;
}

int MgrSettings::Save(const std::string& path) const {
  std::ostringstream out;
  // The key names must stay the same as those Load compares with, or a saved setting returns to
  // its default at the next start.
  out << "name=" << OneLine(user.name) << "\n"
      << "address=" << OneLine(user.address) << "\n"
      << "city=" << OneLine(user.city) << "\n"
      << "state=" << OneLine(user.state) << "\n"
      << "country=" << OneLine(user.country) << "\n"
      << "zip=" << OneLine(user.zip) << "\n"
      << "email=" << OneLine(user.email) << "\n"
      << "userNo=" << user.userNo << "\n"
      << "serverHost=" << OneLine(serverHost) << "\n"
      << "serverPort=" << serverPort << "\n"
      << "serverPath=" << OneLine(serverPath) << "\n"
      << "archiveRoot=" << OneLine(archiveRoot) << "\n";
  // A fresh temporary (never a link someone left in the folder), renamed over.
  const std::string text = out.str();
  // The file is rewritten whole from the members, so lines Load did not recognise are gone after a
  // save.
  return plat::ReplaceFileContents(path, text.data(), text.size()) ? 1 : 0;
}

std::string MgrSettings::ArchiveRoot(const std::string& folder) const {
  // A configured root is used as it stands; it is not joined to the companion's folder.
  return archiveRoot.empty() ? plat::JoinPath(folder, "KORVO901.KBK") : archiveRoot;
}

}  // namespace companion
