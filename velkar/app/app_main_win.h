// Start-up of velkar.exe: options, windows, message loop.
#pragma once
#include "velkar/shell/windows_headers_win.h"

// Runs the program for the command line after the program name; the quit message's code.
int RunVelkar(HINSTANCE instance, const wchar_t* commandLine);
