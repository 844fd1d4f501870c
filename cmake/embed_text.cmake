# Writes the text file IN into OUT as the C++ array core::kStringTableText.
file(READ ${IN} text)
string(LENGTH "${text}" len)
set(body "")
set(pos 0)
# Chunks under the compiler's raw-string length limit.
while(pos LESS len)
  string(SUBSTRING "${text}" ${pos} 8000 chunk)
  string(APPEND body "R\"KVSTR(${chunk})KVSTR\"\n")
  math(EXPR pos "${pos} + 8000")
endwhile()
file(WRITE ${OUT} "// Generated from ${IN}; do not edit.\nnamespace core {\nextern const char kStringTableText[];\nconst char kStringTableText[] =\n${body}\"\";\n}  // namespace core\n")
