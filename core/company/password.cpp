// Password hashing: the legacy XOR-shift word and the salted Argon2id hash.
#include "core/company/password.h"

#include <sodium.h>

#include <array>
#include <cctype>

#include "platform/sys/codec.h"
#include "platform/sys/text.h"

namespace core {
namespace {

constexpr size_t kBase = 1536 - 1536;  // offsets inside UserRec::res1536
constexpr uint32_t kMarker = 0x31485750;
constexpr size_t kMarkerAt = kBase + 0;
constexpr size_t kSaltAt = kBase + 4;
constexpr size_t kHashAt = kBase + 20;
constexpr size_t kOpsAt = kBase + 52;
constexpr size_t kMemAt = kBase + 56;
constexpr size_t kSaltBytes = 16;
constexpr size_t kHashBytes = 32;
static_assert(crypto_pwhash_SALTBYTES == kSaltBytes, "salt field width");
static_assert(kMemAt + 4 <= 64, "hash fields fit the reserved area");

PwHashCost hashCost = PwHashCost::kInteractive;

std::string Upper(std::string s) {
  for (char& c : s) c = plat::UpperChar(c);
  return s;
}

// The limits are read from the user record: values beyond what this program
// ever writes are damage (a crafted record could make the login hash for
// hours or allocate terabytes), and the password is refused.
constexpr uint32_t kMaxOps = crypto_pwhash_OPSLIMIT_SENSITIVE;
constexpr size_t kMaxMemBytes = crypto_pwhash_MEMLIMIT_MODERATE;

bool PlausibleLimits(uint32_t ops, uint32_t memKiB) {
  const size_t mem = size_t(memKiB) * 1024;
  return ops >= crypto_pwhash_OPSLIMIT_MIN && ops <= kMaxOps && mem >= crypto_pwhash_MEMLIMIT_MIN &&
         mem <= kMaxMemBytes;
}

bool Derive(uint8_t* out, const std::string& upper, const uint8_t* salt, uint32_t ops, uint32_t memKiB) {
  return crypto_pwhash(out, kHashBytes, upper.data(), upper.size(), salt, ops, size_t(memKiB) * 1024,
                       crypto_pwhash_ALG_ARGON2ID13) == 0;
}

}  // namespace

int32_t HashPassword(std::string& text) {
  for (char& c : text) c = plat::UpperChar(c);
  uint32_t h = 0;
  int s = 0;
  for (char ch : text) {
    int32_t c = static_cast<signed char>(ch);
    h ^= uint32_t(c) << s;
    s = (s + 5) % 24;
  }
  return int32_t(h);
}

void SetPwHashCost(PwHashCost cost) { hashCost = cost; }

bool UserHasPassword(const UserRec& user) { return user.pwHash != 0; }

bool SetUserPassword(UserRec& user, const std::string& password) {
  if (password.empty()) {
    user.res1536.fill(0);
    user.pwHash = 0;
    return true;
  }
  if (sodium_init() < 0) return false;
  // Built aside: a failed hash leaves the stored password as it was.
  std::array<uint8_t, 64> area{};
  uint8_t* p = area.data();
  uint32_t ops = hashCost == PwHashCost::kMinimum ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
  uint32_t memKiB = uint32_t((hashCost == PwHashCost::kMinimum ? crypto_pwhash_MEMLIMIT_MIN
                                                                : crypto_pwhash_MEMLIMIT_INTERACTIVE) / 1024);
  randombytes_buf(p + kSaltAt, kSaltBytes);
  if (!Derive(p + kHashAt, Upper(password), p + kSaltAt, ops, memKiB)) return false;
  plat::PutU32(p, kMarkerAt, kMarker);
  plat::PutU32(p, kOpsAt, ops);
  plat::PutU32(p, kMemAt, memKiB);
  user.res1536 = area;
  // The stored word only says that a password is set; the legacy hash of the
  // password is not kept, since it is trivially reversible.
  user.pwHash = 1;
  return true;
}

bool CheckUserPassword(UserRec& user, const std::string& password, bool* upgraded) {
  if (upgraded) *upgraded = false;
  const uint8_t* p = user.res1536.data();
  if (plat::GetU32(p, kMarkerAt) == kMarker) {
    if (sodium_init() < 0) return false;
    uint8_t hash[kHashBytes];
    uint32_t ops = plat::GetU32(p, kOpsAt), memKiB = plat::GetU32(p, kMemAt);
    if (!PlausibleLimits(ops, memKiB)) return false;
    if (!Derive(hash, Upper(password), p + kSaltAt, ops, memKiB)) return false;
    bool ok = sodium_memcmp(hash, p + kHashAt, kHashBytes) == 0;
    sodium_memzero(hash, sizeof hash);
    return ok;
  }
  // Legacy record: only the 32-bit word.
  std::string text = password;
  int32_t h = HashPassword(text);
  uint8_t a[4], b[4];
  plat::PutI32(a, 0, h);
  plat::PutI32(b, 0, user.pwHash);
  if (sodium_init() < 0 || sodium_memcmp(a, b, 4) != 0) return false;
  if (h != 0 && SetUserPassword(user, password) && upgraded) *upgraded = true;
  return true;
}

bool LoginNeedsNoDialog(const CompHdr& hdr) {
  int inUse = 0;
  for (const UserRec& u : hdr.users)
    if (u.inUse) ++inUse;
  return inUse == 1 && hdr.users[0].inUse && !UserHasPassword(hdr.users[0]);
}

std::vector<std::string> LoginNames(const CompHdr& hdr, int& preselect) {
  std::vector<std::string> names;
  preselect = 0;
  for (int i = 0; i < kMaxUsers; ++i) {
    if (!hdr.users[size_t(i)].inUse) continue;
    if (i == hdr.lastUser) preselect = int(names.size());
    names.push_back(hdr.users[size_t(i)].name);
  }
  return names;
}

int MatchLogin(CompHdr& hdr, const std::string& name, const std::string& password, bool* upgraded) {
  for (int i = 0; i < kMaxUsers; ++i) {
    UserRec& u = hdr.users[size_t(i)];
    if (u.inUse && plat::EqualNoCase(u.name, name) && CheckUserPassword(u, password, upgraded)) return i;
  }
  return -1;
}

}  // namespace core
