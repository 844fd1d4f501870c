// The tokenizer: names, numbers (decimal, hexadecimal, with a fraction),
// quoted texts with escapes, punctuation, // and /* */ comments.
#include "tools/ksc/lexer.h"

#include "platform/sys/text.h"

#include <cctype>
#include <cstdlib>

namespace ksc {

bool Tokenize(std::string_view s, std::vector<Token>* out, std::string* error) {
  size_t i = 0;
  int line = 1;
  auto fail = [&](const std::string& m) {
    *error = "line " + std::to_string(line) + ": " + m;
    return false;
  };
  while (i < s.size()) {
    char c = s[i];
    if (c == '\n') {
      ++line;
      ++i;
      continue;
    }
    if (std::isspace((unsigned char)c)) {
      ++i;
      continue;
    }
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      while (i < s.size() && s[i] != '\n') ++i;
      continue;
    }
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      size_t e = s.find("*/", i + 2);
      if (e == std::string_view::npos) return fail("comment not closed");
      for (size_t k = i; k < e; ++k) line += s[k] == '\n';
      i = e + 2;
      continue;
    }
    Token t;
    t.line = line;
    if (std::isalpha((unsigned char)c) || c == '_') {
      size_t b = i;
      while (i < s.size() && (std::isalnum((unsigned char)s[i]) || s[i] == '_')) ++i;
      t.kind = Tok::kName;
      t.text = std::string(s.substr(b, i - b));
    } else if (std::isdigit((unsigned char)c) || (c == '.' && i + 1 < s.size() && std::isdigit((unsigned char)s[i + 1]))) {
      size_t b = i;
      if (c == '0' && i + 1 < s.size() && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        i += 2;
        while (i < s.size() && std::isxdigit((unsigned char)s[i])) ++i;
        t.number = double(std::strtoull(std::string(s.substr(b, i - b)).c_str(), nullptr, 16));
      } else {
        while (i < s.size() && (std::isdigit((unsigned char)s[i]) || s[i] == '.')) ++i;
        std::string num(s.substr(b, i - b));
        t.isFloat = num.find('.') != std::string::npos;
        t.number = std::strtod(num.c_str(), nullptr);
      }
      if (i < s.size() && (std::isalpha((unsigned char)s[i]) || s[i] == '_')) return fail("bad number");
      t.kind = Tok::kNumber;
      t.text = std::string(s.substr(b, i - b));
    } else if (c == '"') {
      ++i;
      t.kind = Tok::kString;
      // Sources are UTF-8; texts are stored as Windows-1252 bytes. Escapes
      // (\x..) give bytes as they are.
      std::string raw;
      auto flush = [&]() {
        std::string bytes;
        bool ok = plat::Utf8ToCp1252(raw, &bytes);
        raw.clear();
        t.text += bytes;
        return ok;
      };
      while (true) {
        if (i >= s.size() || s[i] == '\n') return fail("text not closed");
        char d = s[i++];
        if (d == '"') break;
        if (d != '\\') {
          raw += d;
          continue;
        }
        if (!flush()) return fail("the text holds a character that Windows-1252 cannot hold");
        if (i >= s.size()) return fail("text not closed");
        char e = s[i++];
        switch (e) {
          case 'n': t.text += '\n'; break;
          case 't': t.text += '\t'; break;
          case '0': t.text += '\0'; break;
          case '\\': t.text += '\\'; break;
          case '"': t.text += '"'; break;
          case 'x': {
            if (i + 2 > s.size() || !std::isxdigit((unsigned char)s[i]) || !std::isxdigit((unsigned char)s[i + 1]))
              return fail("bad \\x escape");
            t.text += char(std::strtol(std::string(s.substr(i, 2)).c_str(), nullptr, 16));
            i += 2;
            break;
          }
          default: return fail(std::string("unknown escape \\") + e);
        }
      }
      if (!flush()) return fail("the text holds a character that Windows-1252 cannot hold");
      if (t.text.find('\0') != std::string::npos) return fail("a text cannot hold a zero byte");
    } else {
      static const char* const kTwo[] = {"+=", "-=", "*=", "/=", "++", "--", "<=", ">=", "==", "!=", "&&", "||"};
      t.kind = Tok::kPunct;
      for (const char* p : kTwo)
        if (s.substr(i, 2) == p) t.text = p;
      if (t.text.empty()) {
        if (std::string_view("(){},;=+-*/<>!:#").find(c) == std::string_view::npos)
          return fail(std::string("unexpected character '") + c + "'");
        t.text = std::string(1, c);
      }
      i += t.text.size();
    }
    out->push_back(std::move(t));
  }
  Token end;
  end.line = line;
  out->push_back(end);
  return true;
}

}  // namespace ksc
