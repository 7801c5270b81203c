// BMP files written by the tests themselves, and scratch paths to put them at.
#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

struct BmpFixture {
    int32_t width = 1;
    int32_t height = 1;  // negative: rows stored top row first
    uint16_t bitDepth = 24;
    uint32_t compression = 0;
    uint32_t infoSize = 40;
    std::vector<uint32_t> palette;  // 0xRRGGBB, written as all 2^depth entries (rest black)
    uint32_t paletteEntries = 0;    // entries actually written; 0 means 2^depth
    // Per pixel, rows top to bottom: 0xRRGGBB for 24 bits, a palette index otherwise.
    std::vector<uint32_t> pixels;
    uint8_t filler = 0xAA;  // value of row padding and spare bits, which must not matter
};

inline void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

// Lays out the file: headers, palette, then rows in the order the height's sign says.
inline std::vector<uint8_t> MakeBmp(const BmpFixture& s) {
    const uint32_t rows = uint32_t(s.height < 0 ? -s.height : s.height);
    const uint32_t stride = (uint32_t(s.width) * s.bitDepth + 31) / 32 * 4;
    const uint32_t entries =
        s.bitDepth == 24 ? 0 : (s.paletteEntries ? s.paletteEntries : 1u << s.bitDepth);
    const uint32_t offset = 14 + s.infoSize + entries * 4;
    std::vector<uint8_t> out = {'B', 'M'};
    PutLe(out, offset + stride * rows, 4);
    PutLe(out, 0, 4);
    PutLe(out, offset, 4);
    PutLe(out, s.infoSize, 4);
    PutLe(out, uint32_t(s.width), 4);
    PutLe(out, uint32_t(s.height), 4);
    PutLe(out, 1, 2);
    PutLe(out, s.bitDepth, 2);
    PutLe(out, s.compression, 4);
    out.resize(14 + s.infoSize, 0);
    for (uint32_t i = 0; i < entries; ++i) {
        const uint32_t rgb = i < s.palette.size() ? s.palette[i] : 0;
        PutLe(out, rgb & 0xFF, 1), PutLe(out, (rgb >> 8) & 0xFF, 1), PutLe(out, rgb >> 16, 1);
        PutLe(out, 0, 1);
    }
    for (uint32_t i = 0; i < rows; ++i) {
        const uint32_t y = s.height > 0 ? rows - 1 - i : i;
        std::vector<uint8_t> row(stride, s.filler);
        if (s.bitDepth < 24)
            std::fill(row.begin(), row.begin() + (s.width * s.bitDepth + 7) / 8, 0);
        for (int32_t x = 0; x < s.width; ++x) {
            const uint32_t v = s.pixels[size_t(y) * s.width + x];
            if (s.bitDepth == 24) {
                row[x * 3] = uint8_t(v), row[x * 3 + 1] = uint8_t(v >> 8),
                        row[x * 3 + 2] = uint8_t(v >> 16);
            } else {
                const int bit = x * s.bitDepth;
                row[bit / 8] |= uint8_t(v << (8 - s.bitDepth - bit % 8));
            }
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// A scratch directory per test, removed again when the test ends.
class ScratchDir {
public:
    ScratchDir() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name =
            std::string("velkar-download-") + info->test_suite_name() + "-" + info->name();
        for (char& c : name) {
            if (c == '/') c = '_';
        }
        dir_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(dir_, error_);
        std::filesystem::create_directories(dir_, error_);
    }
    ~ScratchDir() { std::filesystem::remove_all(dir_, error_); }

    std::filesystem::path Write(const std::string& name, const std::vector<uint8_t>& bytes) const {
        const std::filesystem::path path = dir_ / name;
        std::FILE* file = std::fopen(path.string().c_str(), "wb");
        if (file) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
        return path;
    }
    std::filesystem::path Path(const std::string& name) const { return dir_ / name; }

private:
    std::filesystem::path dir_;
    std::error_code error_;
};

inline BmpFixture Uniform24(int32_t width, int32_t height, uint32_t rgb) {
    BmpFixture s;
    s.width = width, s.height = height;
    s.pixels.assign(size_t(width) * size_t(height < 0 ? -height : height), rgb);
    return s;
}
