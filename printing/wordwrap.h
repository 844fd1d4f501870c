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

}  // namespace printing
