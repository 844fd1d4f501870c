// ksc: compiles script sources into ".ksb" files, lists compiled files as
// text, assembles such listings back, and checks compiled files.
//   ksc SOURCE.kvs -o OUT.ksb     compile
//   ksc --dis FILE.ksb            list every record on standard output
//   ksc --asm LISTING -o OUT.ksb  assemble a listing
//   ksc --verify FILE.ksb         check every index, offset and limit
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "script/format/ksb_file.h"
#include "tools/ksc/compiler.h"

namespace {

bool ReadAll(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), {});
  return true;
}

bool WriteAll(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) return false;
  }
  return std::rename(tmp.c_str(), path.c_str()) == 0;
}

int Usage() {
  std::cerr << "usage: ksc SOURCE -o OUT.ksb | ksc --dis FILE.ksb | ksc --asm LISTING -o OUT.ksb | "
               "ksc --verify FILE.ksb\n";
  return 2;
}

bool LoadKsb(const std::string& path, script::KsbFile* f) {
  std::string bytes, why;
  if (!ReadAll(path, &bytes)) {
    std::cerr << path << ": cannot read\n";
    return false;
  }
  if (!f->Parse(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &why) || !script::VerifyKsb(*f, &why)) {
    std::cerr << path << ": " << why << "\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string mode = "compile", in, out;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--dis" || args[i] == "--asm" || args[i] == "--verify") mode = args[i].substr(2);
    else if (args[i] == "-o" && i + 1 < args.size()) out = args[++i];
    else if (in.empty()) in = args[i];
    else return Usage();
  }
  if (in.empty() || ((mode == "compile" || mode == "asm") && out.empty())) return Usage();
  script::KsbFile f;
  if (mode == "dis" || mode == "verify") {
    if (!LoadKsb(in, &f)) return 1;
    if (mode == "dis") std::cout << script::Disassemble(f);
    return 0;
  }
  std::string text, error;
  if (!ReadAll(in, &text)) {
    std::cerr << in << ": cannot read\n";
    return 1;
  }
  bool ok = mode == "asm" ? script::Assemble(text, &f, &error) && script::VerifyKsb(f, &error)
                          : ksc::Compile(text, in, &f, &error);
  if (!ok) {
    std::cerr << (mode == "asm" ? in + ": " : "") << error << "\n";
    return 1;
  }
  if (!WriteAll(out, f.Serialize())) {
    std::cerr << out << ": cannot write\n";
    return 1;
  }
  return 0;
}
