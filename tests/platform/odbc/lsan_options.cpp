// Under the sanitizers: the ODBC driver manager and the SQLite driver it
// loads keep small allocations until the driver is unloaded, after which the
// leak report cannot even name their frames. Our own connection objects free
// their handles (the tests check it); leak reports of this program would only
// be the driver's, so this one test program runs without them.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
