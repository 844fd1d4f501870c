// XML escaping, built-in number formats and the expat element tree of the
// .xlsx files.
#include "platform/excel/xlsx_xml.h"

#include <expat.h>

#include <cstdio>
#include <cstring>

#include "platform/sys/text.h"

namespace xl::detail {

namespace {

std::string_view Local(const char* name) {
  const char* colon = std::strrchr(name, ':');
  return colon ? std::string_view(colon + 1) : std::string_view(name);
}

// A part's element tree takes some hundred bytes per element, many times
// the element's own size: a small compressed part of millions of empty
// elements would take gigabytes. Past this count (a sheet of about two
// million cells) the part is refused.
constexpr size_t kMaxElements = 4'000'000;

struct TreeBuilder {
  XML_Parser parser = nullptr;
  XmlNode root;
  std::vector<XmlNode*> stack;
  bool started = false;
  size_t elements = 0;
  bool tooMany = false;
};

void OnStart(void* data, const XML_Char* name, const XML_Char** atts) {
  auto* b = static_cast<TreeBuilder*>(data);
  if (++b->elements > kMaxElements) {
    b->tooMany = true;
    XML_StopParser(b->parser, XML_FALSE);
    return;
  }
  XmlNode* node;
  if (!b->started) {
    b->started = true;
    node = &b->root;
  } else {
    b->stack.back()->children.emplace_back();
    node = &b->stack.back()->children.back();
  }
  node->name = Local(name);
  for (int i = 0; atts[i]; i += 2) node->attrs.emplace_back(std::string(Local(atts[i])), atts[i + 1]);
  b->stack.push_back(node);
}

// Counts a part's elements up to one past the limit, building nothing.
struct Counter {
  XML_Parser parser = nullptr;
  size_t elements = 0;
};

void OnCount(void* data, const XML_Char*, const XML_Char**) {
  auto* c = static_cast<Counter*>(data);
  if (++c->elements > kMaxElements) XML_StopParser(c->parser, XML_FALSE);
}

// False when the part holds more elements than the limit. An element takes
// at least four bytes ("<a/>"), so only a part larger than four times the
// limit is counted first: refused so, a bomb costs one quick pass and none
// of the tree that would be thrown away. A part that does not parse passes
// here and is reported by the read.
bool WithinElementLimit(const std::string& data) {
  if (data.size() <= 4 * kMaxElements) return true;
  Counter c;
  c.parser = XML_ParserCreate("UTF-8");
  if (!c.parser) return true;  // the read reports the lack of memory
  XML_SetUserData(c.parser, &c);
  XML_SetStartElementHandler(c.parser, OnCount);
  XML_Parse(c.parser, data.data(), int(data.size()), 1);
  XML_ParserFree(c.parser);
  return c.elements <= kMaxElements;
}

void OnEnd(void* data, const XML_Char*) {
  auto* b = static_cast<TreeBuilder*>(data);
  if (!b->stack.empty()) b->stack.pop_back();
}

void OnText(void* data, const XML_Char* s, int len) {
  auto* b = static_cast<TreeBuilder*>(data);
  if (!b->stack.empty()) b->stack.back()->text.append(s, size_t(len));
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "_xHHHH_": how a character is escaped in the texts of these files.
bool LooksEscaped(std::string_view s) {
  if (s.size() < 7 || s[0] != '_' || s[1] != 'x' || s[6] != '_') return false;
  for (size_t k = 2; k < 6; ++k)
    if (HexDigit(s[k]) < 0) return false;
  return true;
}

}  // namespace

std::string XmlText(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size());
  AppendXmlText(out, cp1252);
  return out;
}

void AppendXmlText(std::string& out, std::string_view cp1252) {
  for (size_t i = 0; i < cp1252.size(); ++i) {
    const char ch = cp1252[i];
    const auto c = static_cast<unsigned char>(ch);
    if (ch == '_' && LooksEscaped(cp1252.substr(i))) {
      out += "_x005F_";  // the underscore itself escaped, so the text reads back as typed
      continue;
    }
    switch (ch) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default:
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
          char buf[10];
          std::snprintf(buf, sizeof buf, "_x%04X_", c);
          out += buf;
        } else if (c == '\r' || c == '\t' || c == '\n') {
          // Attribute values would fold these to blanks; as references they stay.
          char buf[8];
          std::snprintf(buf, sizeof buf, "&#%d;", c);
          out += buf;
        } else if (c < 0x80) {
          out += ch;
        } else {
          out += plat::Cp1252ToUtf8(std::string_view(&ch, 1));
        }
    }
  }
}

std::string FromXmlText(std::string_view utf8) {
  std::string cp;
  plat::Utf8ToCp1252(utf8, &cp);  // characters the code page lacks become '?'
  std::string out;
  out.reserve(cp.size());
  for (size_t i = 0; i < cp.size(); ++i) {
    if (cp[i] == '_' && i + 6 < cp.size() && cp[i + 1] == 'x' && cp[i + 6] == '_') {
      int v = 0;
      bool ok = true;
      for (size_t k = 2; k < 6; ++k) {
        const int d = HexDigit(cp[i + k]);
        if (d < 0) ok = false;
        v = v * 16 + (d < 0 ? 0 : d);
      }
      if (ok && v < 0x100) {
        out += char(v);
        i += 6;
        continue;
      }
    }
    out += cp[i];
  }
  return out;
}

const char* BuiltinNumberFormat(int id) {
  switch (id) {
    case 0: return "";
    case 1: return "0";
    case 2: return "0.00";
    case 3: return "#,##0";
    case 4: return "#,##0.00";
    case 9: return "0%";
    case 10: return "0.00%";
    case 11: return "0.00E+00";
    case 14: return "dd/mm/yyyy";
    case 15: return "d-mmm-yy";
    case 16: return "d-mmm";
    case 17: return "mmm-yy";
    case 18: return "h:mm AM/PM";
    case 19: return "h:mm:ss AM/PM";
    case 20: return "h:mm";
    case 21: return "h:mm:ss";
    case 22: return "dd/mm/yyyy h:mm";
    case 49: return "@";
    default: return nullptr;
  }
}

int BuiltinNumberFormatId(const std::string& format) {
  // Dates are written as custom formats so that their text is kept exactly.
  static const int kIds[] = {0, 1, 2, 3, 4, 9, 10, 11, 49};
  for (int id : kIds)
    if (format == BuiltinNumberFormat(id)) return id;
  return -1;
}

const std::string* XmlNode::Attr(std::string_view local) const {
  for (const auto& [k, v] : attrs)
    if (k == local) return &v;
  return nullptr;
}

std::string XmlNode::AttrOr(std::string_view local, const std::string& fallback) const {
  const std::string* v = Attr(local);
  return v ? *v : fallback;
}

const XmlNode* XmlNode::Child(std::string_view local) const {
  for (const auto& c : children)
    if (c.name == local) return &c;
  return nullptr;
}

bool ParseXml(const std::string& data, XmlNode& root, std::string& error) {
  if (!WithinElementLimit(data)) {
    error = "too many elements (more than " + std::to_string(kMaxElements) + ")";
    return false;
  }
  TreeBuilder b;
  XML_Parser p = XML_ParserCreate("UTF-8");
  if (!p) {
    error = "out of memory";
    return false;
  }
  b.parser = p;
  XML_SetUserData(p, &b);
  XML_SetElementHandler(p, OnStart, OnEnd);
  XML_SetCharacterDataHandler(p, OnText);
  const bool ok = XML_Parse(p, data.data(), int(data.size()), 1) == XML_STATUS_OK && b.started;
  if (b.tooMany)
    error = "too many elements (more than " + std::to_string(kMaxElements) + ")";
  else if (!ok)
    error = std::string("XML error at line ") + std::to_string(XML_GetCurrentLineNumber(p)) + ": " +
            XML_ErrorString(XML_GetErrorCode(p));
  XML_ParserFree(p);
  if (ok) root = std::move(b.root);
  return ok;
}

}  // namespace xl::detail
