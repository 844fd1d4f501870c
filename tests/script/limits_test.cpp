// Every hard limit of the compiled format: a source at the limit compiles,
// one past it is refused with a message naming the line.
#include <gtest/gtest.h>

#include <functional>

#include "script/format/ksb_file.h"
#include "tools/ksc/compiler.h"

namespace {

using namespace script;

// The item receives its index from 0. The browser options row uses it to give every option its own
// name, o0, o1 and so on; the other rows ignore it and repeat one text.
std::string Repeat(int n, const std::function<std::string(int)>& item) {
  std::string s;
  for (int i = 0; i < n; ++i) s += item(i);
  return s;
}

// Parentheses pick the count-and-character constructor. n must not be negative, since the cast to
// size_t would turn it into a huge length.
std::string Chars(int n) { return std::string(size_t(n), 'a'); }

TEST(ScriptLimits, AtTheLimitCompilesOnePastIsRefused) {
  // A row builds its construct from the size alone, so it serves both sides of the limit. The
  // limit stands in max and again inside message, and the two must change together. The size
  // counts whole items: the panel row writes its first v outside Repeat, so size 20 is one v and
  // 19 times ", v".
  struct Case {
    const char* what;
    int max;
    std::function<std::string(int)> source;  // the construct sized n, on line 1
    const char* message;
  } cases[] = {
      {"variable name", 31, [](int n) { return "var integer " + Chars(n) + ";"; }, "variable name longer than 31"},
      {"command name", 31, [](int n) { return "command " + Chars(n) + " { nop; }"; }, "command name longer than 31"},
      {"browser name", 30, [](int n) { return "browser " + Chars(n) + " { }"; }, "browser name longer than 30"},
      {"form name", 31, [](int n) { return "form " + Chars(n) + " { }"; }, "form name longer than 31"},
      {"drawn panel name", 31, [](int n) { return "drawpanel " + Chars(n) + " { }"; }, "drawn panel name longer than 31"},
      {"mode name", 36, [](int n) { return "browser B { mode \"" + Chars(n) + "\"; }"; }, "mode name longer than 36"},
      {"group name", 35, [](int n) { return "group \"" + Chars(n) + "\";"; }, "group name longer than 35"},
      {"column title", 99, [](int n) { return "browser B { column \"" + Chars(n) + "\" 1; }"; }, "column title longer than 99"},
      {"column keywords", 79, [](int n) { return "browser B { column \"c\" 1 keywords \"" + Chars(n) + "\"; }"; }, "keywords longer than 79"},
      {"button caption", 43, [](int n) { return "drawpanel P { button \"" + Chars(n) + "\" at 0, 0 size 1, 1 { nop; } }"; }, "caption longer than 43"},
      {"module title", 80, [](int n) { return "module title \"" + Chars(n) + "\";"; }, "module title longer than 80"},
      {"module note", 82, [](int n) { return "module note \"" + Chars(n) + "\";"; }, "module note longer than 82"},
      {"static columns", 30, [](int n) { return "browser B {" + Repeat(n, [](int) { return " column \"c\" 1;"; }) + " }"; }, "at most 30 static columns"},
      {"browser options", 20, [](int n) { return "browser B {" + Repeat(n, [](int i) { return " option \"o" + std::to_string(i) + "\";"; }) + " }"; }, "at most 20 options"},
      {"panel variables", 20, [](int n) { return "var integer v; panel 5 { bind v" + Repeat(n - 1, [](int) { return ", v"; }) + "; }"; }, "at most 20 variables"},
      {"drawn panel buttons", 20, [](int n) { return "drawpanel P {" + Repeat(n, [](int) { return " button \"b\" at 0, 0 size 1, 1 { nop; }"; }) + " }"; }, "at most 20 buttons"},
      {"form fields", 100, [](int n) { return "var integer v; form F {" + Repeat(n, [](int) { return " field v at 0, 0 size 1, 1;"; }) + " }"; }, "at most 100 fields"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh for each row, so a message left by an earlier row cannot satisfy the searches below.
    KsbFile f;
    std::string error;
    EXPECT_TRUE(ksc::Compile(c.source(c.max), "limit", &f, &error)) << error;
    EXPECT_FALSE(ksc::Compile(c.source(c.max + 1), "limit", &f, &error));
    // The prefix is the source name handed to Compile, then the line number.
    EXPECT_NE(error.find("limit:1: "), std::string::npos) << error;
    EXPECT_NE(error.find(c.message), std::string::npos) << error;
  }
}

// Call arguments are found by a 16-bit index into the operand list.
TEST(ScriptLimits, CallArgumentsBeginWithinTheFirst65536Words) {
  std::string body;
  // Each call brings three argument words, so 22000 calls make 66000 words, just enough to pass
  // 65536.
  for (int i = 0; i < 22000; ++i) body += "GetColor(1, 2, 3);\n";
  std::string src = "command c {\n" + body + "}\n";
  KsbFile f;
  std::string error;
  EXPECT_FALSE(ksc::Compile(src, "big", &f, &error));
  EXPECT_NE(error.find("within the first 65536 words"), std::string::npos) << error;
  EXPECT_NE(error.find("big:21848: "), std::string::npos) << error;  // the first call past the limit
}

}  // namespace
