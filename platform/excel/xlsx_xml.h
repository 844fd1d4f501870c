// Shared pieces of the .xlsx writer and reader: XML text escaping with the
// code page conversion, the built-in number formats, and a small element
// tree parsed with expat.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace xl::detail {

// Windows-1252 text as escaped UTF-8 XML character data (attribute-safe).
// Control characters XML cannot carry become "_xHHHH_", as spreadsheets write.
std::string XmlText(std::string_view cp1252);
// The same appended to `out`.
void AppendXmlText(std::string& out, std::string_view cp1252);
// UTF-8 character data (entities already resolved by the parser) as
// Windows-1252, with "_xHHHH_" escapes decoded.
std::string FromXmlText(std::string_view utf8);

// The number format of a built-in format id; nullptr for ids without one.
const char* BuiltinNumberFormat(int id);
// The built-in id of a format text, or -1.
int BuiltinNumberFormatId(const std::string& format);

// One element: local name (prefix dropped), attributes by local name, the
// character data directly inside it, and its child elements.
struct XmlNode {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attrs;
  std::string text;
  std::vector<XmlNode> children;

  const std::string* Attr(std::string_view local) const;
  std::string AttrOr(std::string_view local, const std::string& fallback = "") const;
  const XmlNode* Child(std::string_view local) const;
};

// Parses a whole document into `root` (the document element). False when the
// XML is not well-formed, with the parser's reason in `error`.
bool ParseXml(const std::string& data, XmlNode& root, std::string& error);

}  // namespace xl::detail
