#pragma once
// Reads printer command bytes written by the zolvern filter back into a bitmap: every image
// command's rows, stacked top to bottom in the order they arrive, plus a count of the other
// commands seen. Used by the end-to-end tests and the sample preview.

#include <cstddef>
#include <string>
#include <vector>

struct DecodedJob {
    int width = 0;                           // widest image row in dots
    std::vector<std::vector<bool>> rows;     // true = printed dot
    int image_commands = 0;                  // GS v 0, 1F 28 50, 1F 28 4A, 1A 21, BITMAP
    int cuts = 0;                            // GS V, ESC i, ESC m
    int drawer_kicks = 0;                    // ESC p
    int label_prints = 0;                    // 1A 4F, PRINT
    std::vector<std::string> text_commands;  // TSPL lines other than BITMAP
    // The job's shape in the order it arrives: I for a run of image commands, C a cut,
    // D a drawer kick, P a label print ("ICIC": two images, each cut).
    std::string events;
    std::string error;  // empty when every byte was understood
};

DecodedJob DecodePrinterBytes(const unsigned char* data, size_t size);

// Binary PBM (P4) of the decoded rows.
std::string ToPbm(const DecodedJob& job);
