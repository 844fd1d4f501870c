// The tokenizer: names, numbers (decimal, hexadecimal, with a fraction),
// quoted texts with escapes, punctuation, // and /* */ comments.
#include "tools/ksc/lexer.h"

#include "platform/sys/text.h"

#include <cctype>
#include <cstdlib>

namespace ksc {

namespace {

bool IsNameStart(char c) { return std::isalpha((unsigned char)c) || c == '_'; }
bool IsNameChar(char c) { return std::isalnum((unsigned char)c) || c == '_'; }
bool IsDigit(char c) { return std::isdigit((unsigned char)c) != 0; }
bool IsHexDigit(char c) { return std::isxdigit((unsigned char)c) != 0; }

// One pass over a source. Each Read step starts at the token's first
// character and leaves `at` past it; a false return has set the error.
class Lexer {
 public:
  Lexer(std::string_view src, std::string* error) : s_(src), error_(error) {}

  bool Run(std::vector<Token>* out) {
    while (true) {
      if (!SkipBlanks()) return false;
      if (at_ >= s_.size()) break;
      Token t;
      t.line = line_;
      if (!ReadToken(t)) return false;
      out->push_back(std::move(t));
    }
    Token end;
    end.line = line_;
    out->push_back(end);
    return true;
  }

 private:
  bool Fail(const std::string& m) {
    *error_ = "line " + std::to_string(line_) + ": " + m;
    return false;
  }
  bool At(size_t k, char c) const { return k < s_.size() && s_[k] == c; }

  // White space and comments, counting lines.
  bool SkipBlanks() {
    while (at_ < s_.size()) {
      const char c = s_[at_];
      if (c == '\n') {
        ++line_;
        ++at_;
      } else if (std::isspace((unsigned char)c)) {
        ++at_;
      } else if (c == '/' && At(at_ + 1, '/')) {
        while (at_ < s_.size() && s_[at_] != '\n') ++at_;
      } else if (c == '/' && At(at_ + 1, '*')) {
        const size_t e = s_.find("*/", at_ + 2);
        if (e == std::string_view::npos) return Fail("comment not closed");
        for (size_t k = at_; k < e; ++k) line_ += s_[k] == '\n';
        at_ = e + 2;
      } else {
        return true;
      }
    }
    return true;
  }

  bool ReadToken(Token& t) {
    const char c = s_[at_];
    if (IsNameStart(c)) return ReadName(t);
    if (IsDigit(c) || (c == '.' && at_ + 1 < s_.size() && IsDigit(s_[at_ + 1]))) return ReadNumber(t);
    if (c == '"') return ReadString(t);
    return ReadPunct(t);
  }

  bool ReadName(Token& t) {
    const size_t b = at_;
    while (at_ < s_.size() && IsNameChar(s_[at_])) ++at_;
    t.kind = Tok::kName;
    t.text = std::string(s_.substr(b, at_ - b));
    return true;
  }

  // Decimal with an optional fraction, or 0x hexadecimal; a letter right
  // after the digits is refused.
  bool ReadNumber(Token& t) {
    const size_t b = at_;
    if (s_[at_] == '0' && (At(at_ + 1, 'x') || At(at_ + 1, 'X'))) {
      at_ += 2;
      while (at_ < s_.size() && IsHexDigit(s_[at_])) ++at_;
      t.number = double(std::strtoull(std::string(s_.substr(b, at_ - b)).c_str(), nullptr, 16));
    } else {
      while (at_ < s_.size() && (IsDigit(s_[at_]) || s_[at_] == '.')) ++at_;
      const std::string num(s_.substr(b, at_ - b));
      t.isFloat = num.find('.') != std::string::npos;
      t.number = std::strtod(num.c_str(), nullptr);
    }
    if (at_ < s_.size() && IsNameStart(s_[at_])) return Fail("bad number");
    t.kind = Tok::kNumber;
    t.text = std::string(s_.substr(b, at_ - b));
    return true;
  }

  // Sources are UTF-8; texts are stored as Windows-1252 bytes. Escapes
  // (\x..) give bytes as they are, so the plain runs between escapes are
  // converted one by one.
  bool ReadString(Token& t) {
    ++at_;
    t.kind = Tok::kString;
    std::string raw;
    while (true) {
      if (at_ >= s_.size() || s_[at_] == '\n') return Fail("text not closed");
      const char d = s_[at_++];
      if (d == '"') break;
      if (d != '\\') {
        raw += d;
        continue;
      }
      if (!Flush(raw, t.text)) return false;
      if (!ReadEscape(t.text)) return false;
    }
    if (!Flush(raw, t.text)) return false;
    if (t.text.find('\0') != std::string::npos) return Fail("a text cannot hold a zero byte");
    return true;
  }

  // Appends the plain run `raw` as Windows-1252 and empties it.
  bool Flush(std::string& raw, std::string& text) {
    std::string bytes;
    const bool ok = plat::Utf8ToCp1252(raw, &bytes);
    raw.clear();
    text += bytes;
    return ok || Fail("the text holds a character that Windows-1252 cannot hold");
  }

  // The escape after a backslash.
  bool ReadEscape(std::string& text) {
    if (at_ >= s_.size()) return Fail("text not closed");
    const char e = s_[at_++];
    switch (e) {
      case 'n': text += '\n'; return true;
      case 't': text += '\t'; return true;
      case '0': text += '\0'; return true;
      case '\\': text += '\\'; return true;
      case '"': text += '"'; return true;
      case 'x':
        if (at_ + 2 > s_.size() || !IsHexDigit(s_[at_]) || !IsHexDigit(s_[at_ + 1])) return Fail("bad \\x escape");
        text += char(std::strtol(std::string(s_.substr(at_, 2)).c_str(), nullptr, 16));
        at_ += 2;
        return true;
      default: return Fail(std::string("unknown escape \\") + e);
    }
  }

  // Two-character operators first, then the single ones.
  bool ReadPunct(Token& t) {
    static const char* const kTwo[] = {"+=", "-=", "*=", "/=", "++", "--", "<=", ">=", "==", "!=", "&&", "||"};
    const char c = s_[at_];
    t.kind = Tok::kPunct;
    for (const char* p : kTwo)
      if (s_.substr(at_, 2) == p) t.text = p;
    if (t.text.empty()) {
      if (std::string_view("(){},;=+-*/<>!:#").find(c) == std::string_view::npos)
        return Fail(std::string("unexpected character '") + c + "'");
      t.text = std::string(1, c);
    }
    at_ += t.text.size();
    return true;
  }

  std::string_view s_;
  std::string* error_;
  size_t at_ = 0;
  int line_ = 1;
};

}  // namespace

bool Tokenize(std::string_view s, std::vector<Token>* out, std::string* error) {
  return Lexer(s, error).Run(out);
}

}  // namespace ksc
