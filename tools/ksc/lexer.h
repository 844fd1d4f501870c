// Tokens of the readable script language (docs/script-language.md).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ksc {

enum class Tok { kEnd, kName, kNumber, kString, kPunct };

struct Token {
  Tok kind = Tok::kEnd;
  std::string text;  // name, punctuation, or the string's value
  double number = 0;
  bool isFloat = false;
  int line = 0;
};

// Splits a whole source into tokens; on a bad character or an unterminated
// text returns false with the message in *error ("line N: ...").
bool Tokenize(std::string_view src, std::vector<Token>* out, std::string* error);

}  // namespace ksc
