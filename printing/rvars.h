// Print variables: templates of the form {name|key=value|...} over 106
// named variables, filled from the print context by ExpandRVars. A field
// that cannot be filled is printed as written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "printing/prnctx.h"

namespace printing {

constexpr int kRVarCount = 106;
constexpr size_t kRVarOutSize = 5000;  // room of a field's text
constexpr size_t kCusFldMax = 51;      // characters of a cusfld value

extern const char* const kRVarNames[kRVarCount];

// The code 0 to 105 of a name (case ignored), -1 for none.
int RVarFind(const std::string& name);

enum RVarDig : int32_t { kDigCompany = -1, kDigUnit = -2 };
enum RVarFmt : int32_t { kFmtDrCr = 0, kFmtU, kFmtQ, kFmtW, kFmtDr, kFmtCr };

struct RVarOptions {
  int32_t iei = 0;         // item line from 1; 0 absent
  int32_t aei = 0;         // account line from firstAccEntry; 0 absent
  int32_t dig = kDigCompany;  // 0 to 4, or kDigCompany / kDigUnit
  int32_t fmt = kFmtDrCr;
  std::string cusfld;      // at most kCusFldMax characters
  std::string name;        // the last name part, as written
  int32_t code = -1;
};

// The entry a field refers to.
struct RVarEntry {
  int32_t acc = -1;        // entry account
  int32_t item = -1;       // entry item
  int32_t party = -1;
  int32_t itemLine = -1;
  int32_t accLine = -1;
  double partyAmt = 0;
};

// Parses the text between the braces; true when a known name was found.
bool RVarParse(const char* text, RVarOptions& options);
void RVarPickEntry(const PrnCtx& ctx, RVarEntry& entry, const RVarOptions& options);
// The value of one field into out (room for kRVarOutSize characters): 0 when
// the name is missing or unknown, else 1 (also for an empty value). amount
// and isAmount are set when the variable produced a number.
int RVarValue(const char* text, char* out, const PrnCtx& ctx, double& amount, int& isAmount);
// Expands a template into out: at most outLen - 1 characters and a terminator.
void ExpandRVars(const PrnCtx& ctx, char* out, const char* tmpl, size_t outLen);
// Expands a template as ExpandRVars does into at most `room` characters, each
// field's value passed through `onValue` (when set) as it is added: only
// values are changed, the template's own text is copied as written.
std::string ExpandRVarsWith(const PrnCtx& ctx, const std::string& tmpl, size_t room,
                            const std::function<std::string(const std::string&)>& onValue);

}  // namespace printing
