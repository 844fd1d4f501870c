// Word wrapping of report titles, column texts and free text: breaks at
// " ,.-" searched backwards from the width, a forced break marked with "-".
#pragma once

#include <string>
#include <vector>

namespace printing {

// Splits `text` into pieces for a width. The quarter search looks for a
// break no further back than a quarter of the width (and forces one there);
// the full search looks back to the start (and forces one at width - 1).
// A width below 1 gives the text as one piece.
std::vector<std::string> WrapText(const std::string& text, int width, bool quarterSearch);
// Free text of several paragraphs (ended by "\r" or "\r\n") wrapped for a
// width, every paragraph on lines of its own (an empty one as an empty line).
std::vector<std::string> WrapParagraphs(const std::string& text, int width);

}  // namespace printing
