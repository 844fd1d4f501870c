// The seam registry: set once by the program's owner at start-up, reset by
// tests.
#include "script/seams.h"

#include <array>

#include "core/host/seam.h"
#include "script/report_seam.h"

namespace script {
namespace {

// One seam for each family the engine hands to a provider (the engine
// answers the others itself): a provider the program leaves out fails the
// join test by its family's name.
struct ProviderSeams {
  core::InterfaceSeam<BuiltinProvider> voucherValue{"script::BuiltinProvider(kVoucherValue)"};
  core::InterfaceSeam<BuiltinProvider> voucherStore{"script::BuiltinProvider(kVoucherStore)"};
  core::InterfaceSeam<BuiltinProvider> masters{"script::BuiltinProvider(kMasters)"};
  core::InterfaceSeam<BuiltinProvider> balances{"script::BuiltinProvider(kBalances)"};
  core::InterfaceSeam<BuiltinProvider> matrix{"script::BuiltinProvider(kMatrix)"};
  core::InterfaceSeam<BuiltinProvider> browser{"script::BuiltinProvider(kBrowser)"};
  core::InterfaceSeam<BuiltinProvider> report{"script::BuiltinProvider(kReport)"};
  core::InterfaceSeam<BuiltinProvider> excel{"script::BuiltinProvider(kExcel)"};
  core::InterfaceSeam<BuiltinProvider> custom{"script::BuiltinProvider(kCustom)"};
  core::InterfaceSeam<BuiltinProvider> system{"script::BuiltinProvider(kSystem)"};

  core::InterfaceSeam<BuiltinProvider>* Of(BuiltinFamily family) {
    switch (family) {
      case BuiltinFamily::kVoucherValue: return &voucherValue;
      case BuiltinFamily::kVoucherStore: return &voucherStore;
      case BuiltinFamily::kMasters: return &masters;
      case BuiltinFamily::kBalances: return &balances;
      case BuiltinFamily::kMatrix: return &matrix;
      case BuiltinFamily::kBrowser: return &browser;
      case BuiltinFamily::kReport: return &report;
      case BuiltinFamily::kExcel: return &excel;
      case BuiltinFamily::kCustom: return &custom;
      case BuiltinFamily::kSystem: return &system;
      default: return nullptr;  // the engine's own
    }
  }
};

struct Seams {
  ProviderSeams providers;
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
  if (core::InterfaceSeam<BuiltinProvider>* seam = TheSeams().providers.Of(family)) seam->Set(provider);
}
BuiltinProvider* GetBuiltinProvider(BuiltinFamily family) {
  // Asked on every built-in call a script makes: each family's seam found once.
  static const std::array<core::InterfaceSeam<BuiltinProvider>*, kBuiltinFamilyCount> byFamily = [] {
    std::array<core::InterfaceSeam<BuiltinProvider>*, kBuiltinFamilyCount> seams{};
    for (size_t f = 0; f < seams.size(); ++f) seams[f] = TheSeams().providers.Of(BuiltinFamily(f));
    return seams;
  }();
  core::InterfaceSeam<BuiltinProvider>* seam = size_t(family) < byFamily.size() ? byFamily[size_t(family)] : nullptr;
  return seam ? seam->Get() : nullptr;
}
void SetObjectFactory(ObjectFactory* factory) { TheSeams().factory.Set(factory); }
ObjectFactory* GetObjectFactory() { return TheSeams().factory.Get(); }
void SetReportSeam(ReportSeam* seam) { TheSeams().report.Set(seam); }
ReportSeam* GetReportSeam() { return TheSeams().report.Get(); }
// The program's host shows the scripts' windows: another installed over it
// would answer for the person, so it is refused by name.
void SetScriptHostSeam(ScriptHostSeam* seam) {
  core::InterfaceSeam<ScriptHostSeam>& host = TheSeams().host;
  if (seam && host.Get() && seam != host.Get()) throw core::SeamTaken(host.Name());
  host.Set(seam);
}
core::InterfaceSeam<ScriptHostSeam>& ScriptHost() { return TheSeams().host; }

ScriptHostSeam& GetScriptHostSeam() {
  static ScriptHostSeam none;
  ScriptHostSeam* host = TheSeams().host.Get();
  return host ? *host : none;
}

}  // namespace script
