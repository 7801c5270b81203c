#pragma once
// The filter process: arguments, raster and PPD, the job/document/page sequence.

// Runs one job as the print system starts it; returns the exit status (0 or 1).
int ZolvernMain(int argc, char* argv[]);
