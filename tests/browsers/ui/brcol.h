// A browser column for the window tests, made from its type, width, flags
// and title (the company's decimals, which the window works out; widths
// measured when the window lays out).
#pragma once

#include <cstdint>

#include "browsers/brdef.h"

namespace browsers_ui_test {

inline browsers::BrCol Col(int type, int width, uint32_t flags, const char* title, int rightAlign = 0) {
  browsers::BrCol c;
  c.type = type;
  c.width = width;
  c.flags = flags;
  c.title = title;
  c.rightAlign = rightAlign;
  c.pixelWidth = 0;
  return c;
}

}  // namespace browsers_ui_test
