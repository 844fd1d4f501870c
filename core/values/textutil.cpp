// Text routines.
#include "core/values/textutil.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace core {

namespace {

// The tutorial files and this program share the key; any 27 characters will do.
constexpr char kScrambleKey[] = "Kv7#pQ2mZ!x9Lr4Tb8Wn0Hs6Yd3";
static_assert(sizeof(kScrambleKey) - 1 == 27);
}  // namespace

char* DupStr(const char* s) {
  if (!s) return nullptr;
  size_t n = std::strlen(s) + 1;
  char* copy = static_cast<char*>(std::malloc(n));
  if (copy) std::memcpy(copy, s, n);
  return copy;
}

void RemoveSpaces(char* s) {
  if (!s) return;
  // Writing never runs ahead of reading, so the text can be packed in place.
  char* out = s;
  for (char* p = s; *p; ++p)
    if (*p != ' ') *out++ = *p;
  *out = 0;
}

void RemoveSpaces(std::string& s) {
  std::string out;
  for (char c : s)
    if (c != ' ') out.push_back(c);
  s.swap(out);
}

// Only blanks count; tabs and newlines stay. The result can point past the start of s, so whoever
// allocated s must free s itself, not the result.
char* Trim(char* s) {
  if (!s) return s;
  while (*s == ' ') ++s;
  size_t n = std::strlen(s);
  while (n > 0 && s[n - 1] == ' ') s[--n] = 0;
  return s;
}

std::string CharName(uint32_t codePoint) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", unsigned(codePoint));
  return text;
}

std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return {};
  size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}

// A null text gives an empty string. With n = 4, "abcdef" first fills all four places, then the
// last one is overwritten by the terminator, leaving "abc".
void StrNCopy(char* buf, const char* text, size_t n) {
  if (!buf || n == 0) return;
  size_t i = 0;
  for (; text && i < n && text[i]; ++i) buf[i] = text[i];
  if (i < n) buf[i] = 0;
  buf[n - 1] = 0;
}

std::string StripMenuText(const std::string& s) {
  std::string out;
  for (char c : s) {
    if (c == '\t') break;
    if (c != '&') out.push_back(c);
  }
  return out;
}

// Null counts as digits too, so a result of 1 does not promise a number to convert.
int IsDigits(const char* s) {
  if (!s) return 1;
  for (; *s; ++s)
    if (*s < '0' || *s > '9') return 0;
  return 1;
}

int IsFixStrOk(const char* field, size_t width, int emptyAllowed) {
  if (!field) return 0;
  // A width of 0 finds nothing and returns here, so field[0] below is read only when it lies
  // inside the field.
  if (std::memchr(field, 0, width) == nullptr) return 0;
  return emptyAllowed || field[0] != 0 ? 1 : 0;
}

const char* FixStr(const char* field, size_t width) {
  thread_local char buf[501];
  size_t n = 0;
  // The limit is tested before field[n] is read, so an unterminated field is not read past its
  // width, and one of the 501 places stays free for the terminator.
  size_t limit = width < 500 ? width : 500;
  while (field && n < limit && field[n]) {
    buf[n] = field[n];
    ++n;
  }
  buf[n] = 0;
  return buf;
}

// The text must not point into out, which is cleared before the text is read. In "a\t\tc" field 1
// exists and is empty, so the result is 1.
int GetTabField(const char* text, int n, std::string& out) {
  out.clear();
  if (!text || n < 0) return 0;
  const char* p = text;
  for (int i = 0; i < n; ++i) {
    p = std::strchr(p, '\t');
    if (!p) return 0;
    ++p;
  }
  const char* end = std::strchr(p, '\t');
  out.assign(p, end ? static_cast<size_t>(end - p) : std::strlen(p));
  return 1;
}

void SetTabField(std::string& text, int n, const std::string& value) {
  if (n < 0) return;
  size_t start = 0;
  int tabs = 0;
  while (tabs < n) {
    size_t t = text.find('\t', start);
    if (t == std::string::npos) break;
    start = t + 1;
    ++tabs;
  }
  // Here the text ran out of tabs: "a\tb" with n = 3 has one, so two more are added before the
  // value.
  if (tabs < n) {
    text.append(static_cast<size_t>(n - tabs), '\t');
    text += value;
    return;
  }
  size_t end = text.find('\t', start);
  end = end == std::string::npos ? text.size() : end + 1;
  text.replace(start, end - start, value + "\t");
}

int WrapLine(std::string& out, const char*& cursor, int width, int hardCut, int keepLeading) {
  out.clear();
  if (!cursor || !*cursor) return 0;
  const char* p = cursor;
  // The line break that ended the previous line is skipped in both modes:
  // a cursor left on it would otherwise never move on.
  if (*p == '\n') ++p;
  if (!keepLeading)
    while (*p == ' ') ++p;
  size_t len = 0;
  while (p[len] && p[len] != '\n') ++len;
  size_t w = width > 0 ? static_cast<size_t>(width) : 1;
  size_t take = len;
  bool hyphen = false;
  if (len > w) {
    take = w;
    if (!hardCut && p[w] != ' ') {
      // For width 20 this searches positions 19 down to 15, first for a blank in all of them, then
      // for a full stop, then for a comma. Below width 4 there is nothing to search.
      size_t back = w / 4;
      size_t found = 0;
      for (char mark : {' ', '.', ','}) {
        for (size_t i = w; i-- > w - back;) {
          if (p[i] == mark) {
            found = i + 1;
            break;
          }
        }
        if (found) break;
      }
      if (found) {
        take = found;
      } else {
        // One place is kept for the '-', so the line still fits the width.
        take = w - 1;
        hyphen = true;
      }
    }
  }
  // Always move on, so that a caller looping until 0 ends even at width 1.
  if (take == 0 && len > 0) {
    take = 1;
    hyphen = false;
  }
  out.assign(p, take);
  while (!out.empty() && out.back() == ' ') out.pop_back();
  if (hyphen) out.push_back('-');
  cursor = p + take;
  return 1;
}

// Letters are found from the right: column 27 starts with c = 28, gives 'B', goes on with c = 1,
// gives 'A', and ends as "AB".
std::string XlCellName(int column, int row) {
  if (column < 0) column = 0;
  std::string letters;
  // Bijective base 26: A..Z, AA..ZZ, AAA...
  for (int c = column + 1; c > 0; c = (c - 1) / 26) letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
  return letters + std::to_string(row + 1);
}

void ScrambleStr(std::string& line) {
  constexpr size_t keyLen = sizeof(kScrambleKey) - 1;
  for (size_t i = 0; i < line.size(); ++i) {
    char k = kScrambleKey[i % keyLen];
    // A character equal to its key character would become a zero byte, so it stays as it is. The
    // second pass skips it as well, so text without zero bytes comes back unchanged.
    if (line[i] != k) line[i] = static_cast<char>(line[i] ^ k);
  }
}

}  // namespace core
