// The program's names that winnt.h and winspool.h also define as macros keep the program's
// values in Windows code, also when the Windows headers come after the program's own.
#include "velkar/shell/lang_table.h"
#include "velkar/status/job_record.h"

#include "velkar/shell/windows_headers_win.h"

#include <winsock2.h>
#include <commctrl.h>

static_assert(LANG_CHINESE == 0 && LANG_ENGLISH == 1);
static_assert(JOB_WRITE == 102);
// The Windows headers themselves still work: a spooler call and a language id by number.
static_assert(MAKELANGID(0x04, SUBLANG_DEFAULT) == 0x0404);
static_assert(sizeof(PRINTER_INFO_2W) > 0);
