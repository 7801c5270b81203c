#pragma once
// The whole-page encoders, each into a caller's buffer: the reference the filter's band and
// page writers are held to, byte for byte. They share one convention: called with
// out = nullptr they return the number of bytes they would write; called with a buffer at
// least that large they write them and return the same number. 0 means nothing to write, or a
// size the command's 16-bit fields cannot carry. Input is a MonoImage.

#include <cstddef>

#include "zolvern/encode/jpl.h"
#include "zolvern/encode/tspl.h"

// One GS v 0 command for all rows: bytes_per_row * rows + 8 bytes.
size_t RasterDataToRasterCmd(int bytes_per_row, int rows, const unsigned char* raster,
                             unsigned char* out);

// One GS v 0 command per band of at most band_height rows.
size_t RasterDataToRasterCmdSpecifyBankHeight(int bytes_per_row, int rows,
                                              const unsigned char* raster, int band_height,
                                              unsigned char* out);

// One 1F 28 50 command per row; bytes per row = (width_dots + 7) / 8.
size_t RasterDataToCompressCmd(int width_dots, int rows, const unsigned char* raster,
                               unsigned char* out);

// Encodes `rows` rows as one T.85 BIE into out (up to `capacity` bytes; out may be nullptr
// with capacity 0). Reports the bytes produced in *bie_length; true when all were stored.
bool RasterDataCompressToJBIG85Data(int width_dots, int rows, const unsigned char* raster,
                                    unsigned char* out, size_t capacity, size_t* bie_length);

// One 1F 28 4A command per band of 24 rows. Returns the length needed for all bands; bands
// that do not fit the remaining capacity are left out, and *written (optional) gets the bytes
// written. Returns 0 when a band would not fit the command's 16-bit length field.
size_t RasterDataToJBIG5Cmd(int width_dots, int rows, const unsigned char* raster,
                            unsigned char* out, size_t capacity, size_t* written);

// Byte-coded label commands: bytes per row * rows + 32 bytes.
size_t RasterDataToLabelPrintCmd(int x, int y, int width_dots, int rows,
                                 const unsigned char* raster, unsigned char* out);

// New malloc'd buffer (caller frees) of at most bytes_per_row * rows + 4096 bytes; *length is
// the bytes used. Pieces that do not fit are left out. None and length 0 when the buffer
// cannot be allocated.
unsigned char* RasterDataToTSPLPrintCmd(int bytes_per_row, int rows, const unsigned char* raster,
                                        size_t* length, TSPLPrintParam param);
unsigned char* RasterDataToJPLPrintCmd(int bytes_per_row, int rows, const unsigned char* raster,
                                       size_t* length, JPLPrintParam param);
