// CDbConn: a connection to an ODBC data source (unixODBC) through which
// scripts read other databases: connect by name, prepare and execute one
// statement, bind result columns to targets and fetch rows.
//
// Data source names are passed to SQLConnect as a name, never spliced into
// a connection string: a name carrying "DRIVER=..." would otherwise load any
// library. Names with ';', '{', '}', '=' or control characters, or longer
// than 255 characters, are refused. Every handle is freed with its object.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace plat {

class CDbConn {
 public:
  // Bind types (the script's value types).
  enum BindType : int { kText = 1, kInteger = 4, kDouble = 8, kDate = 91 };
  static constexpr size_t kTextBuffer = 256;  // a text column arrives cut to 255 characters
  static constexpr size_t kMaxName = 255;

  CDbConn();
  ~CDbConn();
  CDbConn(const CDbConn&) = delete;
  CDbConn& operator=(const CDbConn&) = delete;

  // Copies the name and connects; the object is usable whatever the outcome.
  void Open(const std::string& dataSource);
  // 1 when connected.
  int Connect();
  // 1 when the statement was prepared (a new statement each time).
  int Prepare(const std::string& text);
  // Binds result column `col` (from 0) to a target: kText a std::string,
  // kInteger an int32_t, kDouble a double, kDate an int32_t that receives
  // toDate(year, month, day). Another type binds nothing. 1 when bound.
  int BindCol(int col, int type, void* target);
  // 1 when executed.
  int Execute();
  // 1 when a row was fetched into the bound targets (NULL gives "", 0, or
  // -1 for a date);
  // 0 at the end of the rows or on failure.
  int Fetch();

  int ErrorFlag() const { return error_; }
  // A name that may be given to the driver manager.
  static bool IsNameSafe(const std::string& name);

  // Turns a fetched date into the target's date word (the script engine
  // gives the company's packed date).
  std::function<int32_t(int year, int month, int day)> toDate;

 private:
  struct Handles;
  struct Binding;
  void FreeStatement();
  void Disconnect();

  std::unique_ptr<Handles> h_;
  int32_t error_ = 1;
  std::string name_;
  std::vector<std::unique_ptr<Binding>> bindings_;
};

}  // namespace plat
