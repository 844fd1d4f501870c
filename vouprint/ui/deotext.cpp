// Conversion of bill texts: one table from the glyph assignment, read both
// ways; the only reorderings are those of the sign i and the stem forms.
#include "vouprint/ui/deotext.h"

#include <array>
#include <map>

#include "platform/ui/app.h"
#include "vouprint/glyphtable.h"

namespace vouprint {
namespace {

constexpr unsigned char kViramaCode = 0x5B, kSignI = 0x69, kStem = 0x61, kSignII = 0x49, kSignO = 0x6F;
const std::string kVirama = "\xE0\xA5\x8D";  // U+094D
const std::string kSignIText = "\xE0\xA4\xBF";  // U+093F

struct Tables {
  std::array<std::string, 256> text;
  std::array<bool, 256> half{}, consonant{};
  std::map<std::string, unsigned char> code;  // the first code of each text
  size_t longest = 0;
};

// A Devanagari consonant U+0915-U+0939 or U+0958-U+095F at the start of `s`.
bool StartsWithConsonant(const std::string& s) {
  if (s.size() < 3 || uint8_t(s[0]) != 0xE0) return false;
  const unsigned cp = ((uint8_t(s[0]) & 0x0F) << 12) | ((uint8_t(s[1]) & 0x3F) << 6) | (uint8_t(s[2]) & 0x3F);
  return (cp >= 0x915 && cp <= 0x939) || (cp >= 0x958 && cp <= 0x95F);
}

const Tables& T() {
  static const Tables t = [] {
    Tables t;
    for (const deoglyphs::Entry& e : deoglyphs::kTable) {
      const std::string s = e.text;
      t.text[e.code] = s;
      if (e.kind != deoglyphs::kSpacing) continue;
      t.consonant[e.code] = StartsWithConsonant(s);
      t.half[e.code] = t.consonant[e.code] && s.size() == 6 && s.compare(3, 3, kVirama) == 0;
    }
    for (const deoglyphs::Entry& e : deoglyphs::kTable) {
      t.code.emplace(e.text, static_cast<unsigned char>(e.code));
      t.longest = std::max(t.longest, std::string(e.text).size());
    }
    return t;
  }();
  return t;
}

std::string TextOf(unsigned char c) {
  const Tables& t = T();
  return t.text[c].empty() ? ui::ToUtf8(std::string(1, char(c))) : t.text[c];
}

// A stem sign after a half form completes the consonant: the half's text
// without its virama, then the sign's own text (none for the bare stem).
bool Completes(unsigned char next) { return next == kStem || next == kSignII || next == kSignO; }

// One consonant cluster from `i` (half forms, then a consonant or a half form
// completed by a stem sign); `i` moves past it. "" when none starts at `i`.
std::string Cluster(const std::string& b, size_t& i) {
  const Tables& t = T();
  std::string out;
  while (i < b.size()) {
    const unsigned char c = uint8_t(b[i]);
    if (t.half[c]) {
      const std::string base = t.text[c].substr(0, 3);
      if (i + 1 < b.size() && Completes(uint8_t(b[i + 1]))) {
        const unsigned char sign = uint8_t(b[i + 1]);
        out += base + (sign == kStem ? "" : t.text[sign]);
        i += 2;
        return out;
      }
      out += t.text[c];
      ++i;
      continue;
    }
    if (t.consonant[c]) {
      out += t.text[c];
      ++i;
      // A virama after it makes it a half form: the cluster goes on.
      if (i + 1 < b.size() && uint8_t(b[i]) == kViramaCode) {
        out += kVirama;
        ++i;
        continue;
      }
    }
    return out;
  }
  return out;
}

}  // namespace

std::string DeoToUnicode(const std::string& b) {
  std::string out;
  size_t i = 0;
  while (i < b.size()) {
    const unsigned char c = uint8_t(b[i]);
    if (c == kSignI) {
      size_t j = i + 1;
      const std::string cluster = Cluster(b, j);
      if (!cluster.empty()) {
        out += cluster + kSignIText;
        i = j;
        continue;
      }
      out += kSignIText;
      ++i;
      continue;
    }
    if (T().half[c] || T().consonant[c]) {
      out += Cluster(b, i);
      continue;
    }
    out += TextOf(c);
    ++i;
  }
  return out;
}

std::string DeoFromUnicode(const std::string& s) {
  const Tables& t = T();
  std::string out;
  size_t clusterStart = 0;
  bool inCluster = false, afterHalf = false;
  size_t p = 0;
  while (p < s.size()) {
    if (s.compare(p, kSignIText.size(), kSignIText) == 0) {
      if (inCluster && !afterHalf) out.insert(out.begin() + long(clusterStart), char(kSignI));
      else out.push_back(char(kSignI));
      inCluster = afterHalf = false;
      p += kSignIText.size();
      continue;
    }
    // The longest assigned text here.
    unsigned char code = 0;
    size_t len = 0;
    for (size_t n = std::min(t.longest, s.size() - p); n > 0 && !len; --n) {
      auto it = t.code.find(s.substr(p, n));
      if (it == t.code.end()) continue;
      // A conjunct followed by a virama is split instead: its last consonant
      // belongs to the half forms of the next cluster.
      const bool viramaNext = s.compare(p + n, kVirama.size(), kVirama) == 0;
      if (viramaNext && t.consonant[it->second] && !t.half[it->second] && n > 3) continue;
      code = it->second, len = n;
    }
    if (!len) {
      // One character as its Windows-1252 byte.
      size_t n = 1;
      const uint8_t lead = uint8_t(s[p]);
      if (lead >= 0xF0) n = 4;
      else if (lead >= 0xE0) n = 3;
      else if (lead >= 0xC0) n = 2;
      out += ui::FromUtf8(s.substr(p, n));
      p += n;
      inCluster = afterHalf = false;
      continue;
    }
    if (t.consonant[code]) {
      if (!afterHalf) clusterStart = out.size();
      inCluster = true;
      afterHalf = t.half[code];
    } else if (inCluster && s.compare(p, kVirama.size(), kVirama) == 0) {
      afterHalf = true;  // a virama makes the consonant before it a half form
    } else {
      inCluster = afterHalf = false;
    }
    out.push_back(char(code));
    p += len;
  }
  return out;
}

}  // namespace vouprint
