// The seam registry: set once by the program's owner at start-up, reset by
// tests.
#include "script/seams.h"

#include "script/report_seam.h"

namespace script {
namespace {

struct Seams {
  BuiltinProvider* providers[kBuiltinFamilyCount] = {};
  ObjectFactory* factory = nullptr;
  ScriptHostSeam* host = nullptr;
  ReportSeam* report = nullptr;
};
Seams& TheSeams() {
  static Seams s;
  return s;
}

}  // namespace

void SetBuiltinProvider(BuiltinFamily family, BuiltinProvider* provider) {
  TheSeams().providers[int(family)] = provider;
}
BuiltinProvider* GetBuiltinProvider(BuiltinFamily family) { return TheSeams().providers[int(family)]; }
void SetObjectFactory(ObjectFactory* factory) { TheSeams().factory = factory; }
ObjectFactory* GetObjectFactory() { return TheSeams().factory; }
void SetReportSeam(ReportSeam* seam) { TheSeams().report = seam; }
ReportSeam* GetReportSeam() { return TheSeams().report; }
void SetScriptHostSeam(ScriptHostSeam* seam) { TheSeams().host = seam; }
ScriptHostSeam& GetScriptHostSeam() {
  static ScriptHostSeam none;
  return TheSeams().host ? *TheSeams().host : none;
}

}  // namespace script
