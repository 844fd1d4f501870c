// CDbConn over the unixODBC driver manager.
#include "platform/odbc/dbconn.h"

#include <sql.h>
#include <sqlext.h>

#include <chrono>
#include <cstring>
#include <thread>

namespace plat {

namespace {
// Runs one ODBC statement at a time over one connection and copies each fetched row into variables
// the caller owns. Prepare needs a live connection, while BindCol, Execute and Fetch need the
// statement that Prepare allocates. The handles sit in h_ and the column buffers in bindings_; a
// new Prepare drops the statement with its bindings, and a new Connect drops the connection too.
// When the driver reports that it is still executing, the call is repeated after 50 ms.
bool Ok(SQLRETURN r) { return r == SQL_SUCCESS || r == SQL_SUCCESS_WITH_INFO; }
void Wait50() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }
}  // namespace

struct CDbConn::Handles {
  SQLHENV env = SQL_NULL_HENV;
  SQLHDBC dbc = SQL_NULL_HDBC;
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  bool connected = false;
};

// One bound column: the driver writes its buffer and its indicator at every
// fetch, so both live as long as the binding.
struct CDbConn::Binding {
  int type = 0;
  void* target = nullptr;
  char text[kTextBuffer] = {};
  SQL_DATE_STRUCT date{};
  SQLLEN indicator = 0;
};

CDbConn::CDbConn() : h_(std::make_unique<Handles>()) {}

CDbConn::~CDbConn() { Disconnect(); }

bool CDbConn::IsNameSafe(const std::string& name) {
  if (name.empty() || name.size() > kMaxName) return false;
  // Read as unsigned, so accented letters (0x80 and up) are not taken for negative values below
  // 0x20 and refused.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == ';' || c == '{' || c == '}' || c == '=') return false;
  return true;
}

void CDbConn::Open(const std::string& dataSource) {
  // Keeps one character more than allowed, so an overlong name is still refused: 300 characters
  // are cut to 256, which IsNameSafe rejects, rather than to a valid 255 that might name another
  // source.
  name_ = dataSource.substr(0, kMaxName + 1);
  Connect();
}

void CDbConn::FreeStatement() {
  bindings_.clear();
  if (h_->stmt != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, h_->stmt);
  h_->stmt = SQL_NULL_HSTMT;
}

void CDbConn::Disconnect() {
  FreeStatement();
  if (h_->dbc != SQL_NULL_HDBC) {
    // ODBC wants this order: statement freed, connection closed, connection handle freed,
    // environment last.
    if (h_->connected) SQLDisconnect(h_->dbc);
    SQLFreeHandle(SQL_HANDLE_DBC, h_->dbc);
  }
  if (h_->env != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, h_->env);
  *h_ = Handles{};
}

int CDbConn::Connect() {
  Disconnect();
  error_ = 1;
  if (!IsNameSafe(name_)) return 0;
  if (!Ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h_->env))) return 0;
  // The version has to be declared before a connection handle can be allocated from the
  // environment.
  if (!Ok(SQLSetEnvAttr(h_->env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0))) return 0;
  if (!Ok(SQLAllocHandle(SQL_HANDLE_DBC, h_->env, &h_->dbc))) return 0;
  std::string name = name_;
  SQLRETURN r = SQLConnect(h_->dbc, reinterpret_cast<SQLCHAR*>(name.data()), SQL_NTS, nullptr, 0, nullptr, 0);
  if (!Ok(r)) return 0;
  h_->connected = true;
  return 1;
}

int CDbConn::Prepare(const std::string& text) {
  error_ = 0;
  // Earlier bindings go with the old statement, so columns must be bound again after each Prepare.
  FreeStatement();
  if (!h_->connected || !Ok(SQLAllocHandle(SQL_HANDLE_STMT, h_->dbc, &h_->stmt))) {
    h_->stmt = SQL_NULL_HSTMT;
    error_ = 1;
    return 0;
  }
  std::string sql = text;
  for (;;) {
    SQLRETURN r = SQLPrepare(h_->stmt, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS);
    if (Ok(r)) return 1;
    if (r != SQL_STILL_EXECUTING) break;
    Wait50();
  }
  error_ = 1;
  return 0;
}

int CDbConn::BindCol(int col, int type, void* target) {
  if (h_->stmt == SQL_NULL_HSTMT || col < 0 || !target) return 0;
  // Allocated on its own because the driver keeps pointers into it; growing bindings_ moves only
  // the unique_ptr, not the buffers.
  auto b = std::make_unique<Binding>();
  b->type = type;
  b->target = target;
  // ODBC numbers result columns from 1, column 0 being the bookmark, so col 0 becomes 1.
  SQLUSMALLINT n = SQLUSMALLINT(col + 1);
  SQLRETURN r = SQL_SUCCESS;
  switch (type) {
    case kText: r = SQLBindCol(h_->stmt, n, SQL_C_CHAR, b->text, sizeof b->text, &b->indicator); break;
    // Integers and doubles are written by the driver directly into the caller's variable, which
    // must outlive the binding; text and dates go through the Binding and are converted in Fetch.
    case kInteger: r = SQLBindCol(h_->stmt, n, SQL_C_SLONG, target, sizeof(int32_t), &b->indicator); break;
    case kDouble: r = SQLBindCol(h_->stmt, n, SQL_C_DOUBLE, target, sizeof(double), &b->indicator); break;
    case kDate: r = SQLBindCol(h_->stmt, n, SQL_C_TYPE_DATE, &b->date, sizeof b->date, &b->indicator); break;
    default: return 1;  // the column is not transferred
  }
  if (!Ok(r)) return 0;
  bindings_.push_back(std::move(b));
  return 1;
}

int CDbConn::Execute() {
  if (h_->stmt == SQL_NULL_HSTMT) return 0;
  for (;;) {
    SQLRETURN r = SQLExecute(h_->stmt);
    if (Ok(r)) return 1;
    if (r != SQL_STILL_EXECUTING) return 0;
    Wait50();
  }
}

int CDbConn::Fetch() {
  if (h_->stmt == SQL_NULL_HSTMT) return 0;
  SQLRETURN r = SQLFetchScroll(h_->stmt, SQL_FETCH_NEXT, 1);
  while (r == SQL_STILL_EXECUTING) {
    Wait50();
    r = SQLFetch(h_->stmt);
  }
  if (!Ok(r)) return 0;
  for (const auto& b : bindings_) {
    bool null = b->indicator == SQL_NULL_DATA;
    switch (b->type) {
      case kText: {
        b->text[kTextBuffer - 1] = '\0';
        *static_cast<std::string*>(b->target) = null ? std::string() : std::string(b->text);
        break;
      }
      case kInteger:
        // For NULL the driver sets only the indicator, so without this the target would keep the
        // previous row's value.
        if (null) *static_cast<int32_t*>(b->target) = 0;
        break;
      case kDouble:
        if (null) *static_cast<double*>(b->target) = 0;
        break;
      case kDate:
        // A NULL date is the bad date -1, never a date of the books.
        *static_cast<int32_t*>(b->target) = null ? -1 : !toDate ? 0 : toDate(b->date.year, b->date.month, b->date.day);
        break;
      default: break;
    }
  }
  return 1;
}

}  // namespace plat
