// The seam registry: set once by the program's owner at start-up, reset by
// tests.
#include "script/seams.h"

#include "core/host/seam.h"
#include "script/report_seam.h"

namespace script {
namespace {

struct Seams {
  BuiltinProvider* providers[kBuiltinFamilyCount] = {};
  core::InterfaceSeam<ObjectFactory> factory{"script::SetObjectFactory"};
  core::InterfaceSeam<ScriptHostSeam> host{"script::SetScriptHostSeam"};
  core::InterfaceSeam<ReportSeam> report{"script::SetReportSeam"};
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
void SetObjectFactory(ObjectFactory* factory) { TheSeams().factory.Set(factory); }
ObjectFactory* GetObjectFactory() { return TheSeams().factory.Get(); }
void SetReportSeam(ReportSeam* seam) { TheSeams().report.Set(seam); }
ReportSeam* GetReportSeam() { return TheSeams().report.Get(); }
void SetScriptHostSeam(ScriptHostSeam* seam) { TheSeams().host.Set(seam); }
ScriptHostSeam& GetScriptHostSeam() {
  static ScriptHostSeam none;
  ScriptHostSeam* host = TheSeams().host.Get();
  return host ? *host : none;
}

}  // namespace script
