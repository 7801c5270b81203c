// The Windows headers, for *_win files only: every file that uses the Windows API takes them
// from here instead of <windows.h> or <winspool.h>.
//
// winnt.h defines LANG_CHINESE and LANG_ENGLISH as primary language ids (4 and 9), and
// winspool.h defines JOB_WRITE as a print-job access right; the program uses all three names
// for its own values (velkar/shell/lang_table.h, velkar/status/job_record.h) and never needs
// the Windows meanings. Both headers are taken in here and the macros dropped; both headers are
// include-guarded, so no later include brings the macros back, whatever the order of includes
// in the file. Other Windows headers (winsock2.h, commctrl.h, setupapi.h, ...) may come before
// or after this one. NOMINMAX and WIN32_LEAN_AND_MEAN are set for every target by CMake.
#pragma once
#include <windows.h>
#include <winspool.h>

#undef LANG_CHINESE
#undef LANG_ENGLISH
#undef JOB_WRITE
