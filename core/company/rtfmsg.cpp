// Rich-text messages by id: format codes, suppression of the six
// suppressible ids (bits kept in "korvo.cnf").
#include "core/company/rtfmsg.h"

#include <cstdarg>

#include "core/company/global.h"
#include "core/host/host.h"
#include "core/host/msgbox.h"
#include "core/host/quiet.h"

namespace core {

namespace {

// Turns texts with brace codes into formatted runs and shows rich messages by id. FormatOf reads
// the letters of one group, ParseRtfText cuts the text at each closed group, and StripRtfCodes
// joins the run texts again. RtfMsgIdC leaves out a message whose bit is set, and stores that bit
// when the user asks not to see it again.
RtfRun FormatOf(const std::string& codes) {
  RtfRun f;
  uint32_t r = 0, g = 0, b = 0;
  for (char c : codes) {
    switch (c) {
      case 'B': case 'b': f.bold = true; break;
      case 'I': case 'i': f.italic = true; break;
      case 'U': case 'u': f.underline = true; break;
      case 'R': r |= 0xFF; break;
      case 'G': g |= 0xFF; break;
      case 'L': b |= 0xFF; break;
      case 'r': r |= 0x80; break;
      case 'g': g |= 0x80; break;
      case 'l': b |= 0x80; break;
      default: break;
    }
  }
  // Red is the low byte: "Rl" gives 0xFF | (0x80 << 16) = 0x8000FF.
  f.color = r | (g << 8) | (b << 16);
  return f;
}

}  // namespace

std::vector<RtfRun> ParseRtfText(const std::string& text) {
  std::vector<RtfRun> runs;
  RtfRun current;
  auto flush = [&] {
    // Adjacent groups leave no empty run: "{B}{I}x" gives one italic run, as the second group
    // replaces the first.
    if (!current.text.empty()) runs.push_back(current);
    current.text.clear();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '{') {
      size_t close = text.find('}', i + 1);
      if (close != std::string::npos) {
        flush();
        current = FormatOf(text.substr(i + 1, close - i - 1));
        i = close + 1;
        continue;
      }
    }
    current.text.push_back(text[i++]);
  }
  flush();
  return runs;
}

std::string StripRtfCodes(const std::string& text) {
  std::string out;
  for (const RtfRun& r : ParseRtfText(text)) out += r.text;
  return out;
}

void RtfMsgIdC(int id, ...) {
  CGlobal& g = Global();
  int bit = SuppressBit(id);
  if (bit >= 0 && (g.cnf.SuppressBits() & (1u << bit))) return;
  va_list args;
  va_start(args, id);
  // Formatted before the deferral, because the variable arguments end with this call.
  std::string text = FormatMsgIdV(id, args);
  va_end(args);
  // Told once a write section held now has ended, as a plain message is.
  TellAfterSection([id, bit, text = std::move(text)] {
    const bool dontShow = GetHost().RichMessage(id, text, bit >= 0);
    if (bit < 0 || !dontShow) return;
    CGlobal& global = Global();
    // The bits are read again here, so one set while this message waited is kept.
    global.cnf.SetSuppressBits(global.cnf.SuppressBits() | (1u << bit));
    global.SaveCnf();
  });
}

}  // namespace core
