/*
 * Process entry point; the exit status is ZolvernMain's result.
 */
#include "zolvern/filter/filter_main.h"

int main(int argc, char* argv[]) { return ZolvernMain(argc, argv); }
