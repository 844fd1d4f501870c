// User passwords. The stored word at UserRec offset 24 is the legacy 32-bit
// hash; it now only says "a password is set" (nonzero). The password itself
// is kept as a salted, slow hash (libsodium crypto_pwhash, Argon2id) in the
// reserved bytes at UserRec offset 1536:
//   1536 uint32 marker 0x31485750 ("PWH1"), 0 = no salted hash
//   1540 16 bytes salt
//   1556 32 bytes hash
//   1588 uint32 operations limit, 1592 uint32 memory limit in KiB
//   1596 4 bytes reserved
// Passwords are upper-cased first, so they do not depend on case.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/company/comphdr.h"

namespace core {

// The legacy hash: upper-cases `text` in place, then XOR-shifts its
// characters (signed bytes) into 32 bits; an empty text gives 0.
int32_t HashPassword(std::string& text);

// Stores `password` in the user (empty = no password). Returns false only
// when hashing fails (out of memory); the user is then left unchanged.
bool SetUserPassword(UserRec& user, const std::string& password);
// True when `password` is the user's password (an empty one matches a user
// without password). A user whose record holds only a legacy hash (made by an
// older program or imported) is checked against it and, on a match, upgraded
// to the salted hash (`upgraded` set; the caller saves the header).
bool CheckUserPassword(UserRec& user, const std::string& password, bool* upgraded = nullptr);
bool UserHasPassword(const UserRec& user);

// Logins to a company header. A company whose only user in use is the first
// one, without a password, asks no login (that user is taken).
bool LoginNeedsNoDialog(const CompHdr& hdr);
// The names of the users in use, as the Login dialog offers them, and the
// position of the last user among them in `preselect`.
std::vector<std::string> LoginNames(const CompHdr& hdr, int& preselect);
// The user in use named `name` (any case) whose password is `password`, or -1.
int MatchLogin(CompHdr& hdr, const std::string& name, const std::string& password, bool* upgraded = nullptr);

// The cost of new hashes. Interactive limits by default; tests may choose
// the minimum limits to run fast. Stored hashes keep their own limits.
enum class PwHashCost { kInteractive, kMinimum };
void SetPwHashCost(PwHashCost cost);

}  // namespace core
