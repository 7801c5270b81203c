#pragma once
// JBIG (T.85) raster: one 1F 28 4A command per band of 24 rows, each band an independent BIE.

#include <cstddef>

// Encodes `rows` rows as one T.85 BIE into out (up to `capacity` bytes; out may be nullptr
// with capacity 0). Reports the bytes produced in *bie_length; true when all were stored.
bool RasterDataCompressToJBIG85Data(int width_dots, int rows, const unsigned char* raster,
                                    unsigned char* out, size_t capacity, size_t* bie_length);

// Returns the length needed for all bands. Bands that do not fit the remaining capacity are
// left out; *written (optional) gets the bytes actually written. Size query: call with
// out = nullptr, capacity 0; then again with a buffer of the returned size. Returns 0 when a
// band would not fit the command's 16-bit length field (absurd widths).
size_t RasterDataToJBIG5Cmd(int width_dots, int rows, const unsigned char* raster,
                            unsigned char* out, size_t capacity, size_t* written);
