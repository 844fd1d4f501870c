// Refusals of typed input shared by the entry controls (and by any field that
// takes text or amounts): what the company's files cannot keep exactly is
// refused with a message naming it, and the field keeps its previous value.
#pragma once

#include <cstdint>
#include <string>

namespace shell {

// Message 61421 for a character Windows-1252 lacks (named as core::CharName does).
void RefuseChar(uint32_t codePoint);
// True when `text` is taken whole as an amount with `decimals`; otherwise
// message 61422 naming the text, and false.
bool AcceptAmountText(const std::string& text, int decimals);
// The same for an amount computed for the field (percent, calculator): false
// with message 61422 when its text would not be taken back whole.
bool AcceptAmountValue(double value, int decimals);
// A calculator result for a field that shows no sign (the side of an amount
// is its Dr/Cr companion's): below zero once shown with `decimals` it is
// refused with message 61423 naming it so, and false; one that shows as zero
// becomes 0; one past any number (infinite, not a number) is refused with
// 61422; otherwise as AcceptAmountValue.
bool AcceptCalculatorResult(double& value, int decimals);
// An amount as the program shows one: digits with at most one point, the
// whole part plain or grouped by commas (3-3-3, or the lakh grouping 3-2-2),
// and, when `sided`, optionally " Dr" or " Cr" after it (blanks before the
// side may be left out; case ignored) or "(-)" before it, the signed form of
// a credit; blanks around the text are ignored. True with the digits and point in
// `plain` and the side ('D', 'C' or 0) in `side`; false for any other text.
// Nothing at all reads as "" without a side.
bool ReadShownAmount(const std::string& text, bool sided, std::string& plain, char& side);
// Text put into an amount field whole (pasted): true when it reads as a
// shown amount (ReadShownAmount; a sign cannot be typed either) and fits,
// with its plain digits and side; otherwise message 61423 or 61422 naming
// the text, and false.
bool AcceptAmountEntry(const std::string& text, int decimals, bool sided, std::string& plain, char& side);

}  // namespace shell
