#pragma once
// Rows per band of the banded raster forms (GS v 0 and JBIG, also inside JPL): the printer's
// buffer takes a band of this many rows at a time.

inline constexpr int kBandRows = 24;
