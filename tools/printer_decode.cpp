/*
 * Walks a printer byte stream command by command and rebuilds the printed dots. DecodePrinterBytes
 * picks a handler from the bytes at the Reader's position; the handler checks that the whole
 * command is there, adds its rows or counts to the DecodedJob and then skips it. The first failure
 * stores an error and ends the walk, keeping what was decoded before it. ToPbm then packs the rows
 * into an image.
 */
#include "printer_decode.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

extern "C" {
#include <jbig85.h>
}

namespace {

// A cursor over bytes it does not own, so the data must outlive it. At, U16 and Skip do no bounds
// checks; callers ask Has first.
class Reader {
public:
    Reader(const unsigned char* data, size_t size) : data_(data), size_(size) {}
    // Subtracting avoids the overflow that pos_ + n could have, and relies on pos_ never passing
    // size_.
    bool Has(size_t n) const { return size_ - pos_ >= n; }
    unsigned char At(size_t i) const { return data_[pos_ + i]; }
    // Low byte first: 40 01 reads as 0x0140, which is 320.
    unsigned U16(size_t i) const { return At(i) | (At(i + 1) << 8); }
    const unsigned char* Here() const { return data_ + pos_; }
    void Skip(size_t n) { pos_ += n; }
    size_t Pos() const { return pos_; }
    bool Done() const { return pos_ >= size_; }
    bool StartsWith(const char* text) const {
        size_t n = std::strlen(text);
        return Has(n) && std::memcmp(Here(), text, n) == 0;
    }

private:
    const unsigned char* data_;
    size_t size_;
    size_t pos_ = 0;
};

// Unpacks rows with the top bit as the leftmost dot: x = 10 is bit 5 of byte 1. Rows keep their
// own width while job->width tracks the widest. The caller must have checked that bits holds
// bytes_per_row * rows bytes.
void AddRows(DecodedJob* job, const unsigned char* bits, int bytes_per_row, int rows,
             bool inverted) {
    int width = bytes_per_row * 8;
    job->width = std::max(job->width, width);
    for (int y = 0; y < rows; ++y) {
        std::vector<bool> row(width);
        for (int x = 0; x < width; ++x) {
            bool bit = (bits[static_cast<size_t>(y) * bytes_per_row + x / 8] >> (7 - x % 8)) & 1;
            row[x] = inverted ? !bit : bit;
        }
        job->rows.push_back(std::move(row));
    }
}

// Returns false so that a handler can fail in one statement. Handlers skip only after success, so
// the offset is that of the failing command's first byte.
bool Fail(DecodedJob* job, const Reader& r, const char* what) {
    char text[96];
    std::snprintf(text, sizeof text, "%s at offset %zu", what, r.Pos());
    job->error = text;
    return false;
}

// GS v 0 m xL xH yL yH data
bool RasterBitImage(Reader& r, DecodedJob* job) {
    if (!r.Has(8)) return Fail(job, r, "short GS v 0 header");
    // x is already in bytes per row, not dots, so x = 72 means rows of 576 dots.
    int x = r.U16(4), y = r.U16(6);
    size_t bytes = static_cast<size_t>(x) * y;
    if (!r.Has(8 + bytes)) return Fail(job, r, "short GS v 0 data");
    AddRows(job, r.Here() + 8, x, y, false);
    r.Skip(8 + bytes);
    ++job->image_commands;
    return true;
}

// 1F 28 50 nL nH payload: one run-length or raw row.
bool CompressedRow(Reader& r, DecodedJob* job, int* row_bytes) {
    if (!r.Has(6)) return Fail(job, r, "short 1F 28 50");
    size_t n = r.U16(3);
    // n counts everything after the 5-byte header, including the leading byte that tells raw from
    // run-length, so it cannot be 0.
    if (n == 0 || !r.Has(5 + n)) return Fail(job, r, "bad 1F 28 50 length");
    const unsigned char* p = r.Here() + 5;
    std::vector<unsigned char> row;
    if (p[0] == 0) {
        row.assign(p + 1, p + n);
    } else {
        // A nonzero first byte gives the size of the pairs that follow, so it must be one less
        // than n.
        if (p[0] + 1u != n) return Fail(job, r, "bad run-length pair count");
        // Each pair is a value and then its count: 04 FF 03 00 02 expands to FF FF FF 00 00.
        for (size_t i = 1; i + 1 < n; i += 2) row.insert(row.end(), p[i + 1], p[i]);
    }
    // The first row that is not empty fixes the width for the rest of the job; later rows are
    // padded with blank bytes or cut to match.
    if (*row_bytes == 0) *row_bytes = static_cast<int>(row.size());
    row.resize(*row_bytes, 0);
    AddRows(job, row.data(), *row_bytes, 1, false);
    r.Skip(5 + n);
    ++job->image_commands;
    return true;
}

// Collects the decoder's output lines so the band's size can be checked before any row reaches the
// job.
struct JbigSink {
    std::vector<unsigned char> bits;
};

// Called by the decoder for each finished line; returning 0 tells it to carry on.
int JbigLine(const jbg85_dec_state*, unsigned char* start, size_t len, unsigned long, void* file) {
    auto* sink = static_cast<JbigSink*>(file);
    sink->bits.insert(sink->bits.end(), start, start + len);
    return 0;
}

// 1F 28 4A nL nH wL wH h BIE
bool JbigBand(Reader& r, DecodedJob* job) {
    if (!r.Has(8)) return Fail(job, r, "short 1F 28 4A");
    size_t n = r.U16(3);
    int width = r.U16(5), rows = r.At(7);
    // n covers the two width bytes, the row count and the JBIG data, hence at least 3; the data
    // itself is n - 3 bytes from offset 8.
    if (n < 3 || !r.Has(5 + n)) return Fail(job, r, "bad 1F 28 4A length");
    int bytes_per_row = (width + 7) / 8;
    std::vector<unsigned char> work(3 * static_cast<size_t>(bytes_per_row) + 3);
    JbigSink sink;
    jbg85_dec_state state;
    jbg85_dec_init(&state, work.data(), work.size(), JbigLine, &sink);
    std::vector<unsigned char> bie(r.Here() + 8, r.Here() + 5 + n);
    size_t used = 0;
    int result = jbg85_dec_in(&state, bie.data(), bie.size(), &used);
    // JBG_EAGAIN means the input ran out while more could still follow, so the decoder has to be
    // told that this was the end.
    if (result == JBG_EAGAIN) result = jbg85_dec_end(&state);
    if (result != JBG_EOK) return Fail(job, r, "undecodable JBIG band");
    // AddRows reads bytes_per_row * rows bytes, so a band that decoded to fewer would be read past
    // its end.
    if (sink.bits.size() != static_cast<size_t>(bytes_per_row) * rows) {
        return Fail(job, r, "JBIG band row count differs from its header");
    }
    AddRows(job, sink.bits.data(), bytes_per_row, rows, false);
    r.Skip(5 + n);
    ++job->image_commands;
    return true;
}

// 1A 21 01 x y W H 00 00 data (fields 16-bit little-endian)
bool LabelBitmap(Reader& r, DecodedJob* job) {
    if (!r.Has(13)) return Fail(job, r, "short 1A 21");
    // The width field is in dots, so it is divided by 8 for the byte count. The x and y fields are
    // not used: rows are simply stacked below earlier ones.
    int width = r.U16(7), rows = r.U16(9);
    size_t bytes = static_cast<size_t>(width / 8) * rows;
    if (!r.Has(13 + bytes)) return Fail(job, r, "short 1A 21 data");
    AddRows(job, r.Here() + 13, width / 8, rows, false);
    r.Skip(13 + bytes);
    ++job->image_commands;
    return true;
}

// One TSPL text line; BITMAP carries inverted image bytes before its line end.
bool TsplLine(Reader& r, DecodedJob* job) {
    if (r.StartsWith("BITMAP ")) {
        int x, y, bytes_per_row, rows, mode, consumed = 0;
        // %n stores the header's length and is not counted in the result, hence 5. consumed stays
        // 0 when the comma after the mode is missing, as matching stops before %n.
        if (std::sscanf(reinterpret_cast<const char*>(r.Here()), "BITMAP %d,%d,%d,%d,%d,%n", &x, &y,
                        &bytes_per_row, &rows, &mode, &consumed) != 5 ||
            consumed == 0) {
            return Fail(job, r, "bad BITMAP line");
        }
        size_t bytes = static_cast<size_t>(bytes_per_row) * rows;
        // The 2 extra bytes are the line end after the image. The image is skipped by length,
        // since its bytes may themselves contain a line end.
        if (!r.Has(consumed + bytes + 2)) return Fail(job, r, "short BITMAP data");
        AddRows(job, r.Here() + consumed, bytes_per_row, rows, true);
        r.Skip(consumed + bytes + 2);
        ++job->image_commands;
        return true;
    }
    const unsigned char* start = r.Here();
    size_t n = 0;
    while (r.Has(n + 2) && !(start[n] == '\r' && start[n + 1] == '\n')) ++n;
    // The scan stops either at a line end or when fewer than two bytes remain; this tells the two
    // apart.
    if (!r.Has(n + 2)) return Fail(job, r, "unterminated text command");
    std::string line(reinterpret_cast<const char*>(start), n);
    if (line.rfind("PRINT", 0) == 0) ++job->label_prints;
    job->text_commands.push_back(line);
    r.Skip(n + 2);
    return true;
}

// Fixed-length commands that carry no image: {prefix, prefix length, total length}.
struct Simple {
    const char* bytes;
    size_t prefix;
    size_t total;
    int DecodedJob::*counter;
};

const Simple kSimple[] = {
    {"\x1b\x40", 2, 2, nullptr},  // initialise
    {"\x1b\x70", 2, 5, &DecodedJob::drawer_kicks},
    {"\x1d\x56\x41", 3, 4, &DecodedJob::cuts},  // cut after feed
    {"\x1d\x56\x42", 3, 4, &DecodedJob::cuts},
    {"\x1d\x56\x00", 3, 3, &DecodedJob::cuts},
    {"\x1d\x56\x01", 3, 3, &DecodedJob::cuts},
    {"\x1b\x69", 2, 2, &DecodedJob::cuts},
    {"\x1b\x6d", 2, 2, &DecodedJob::cuts},
    {"\x1b\x4a", 2, 3, nullptr},              // feed n dots
    {"\x1b\x64", 2, 3, nullptr},              // feed n lines
    {"\x12\x23", 2, 3, nullptr},              // density
    {"\x1f\x28\x73\x02\x00", 5, 7, nullptr},  // speed
    {"\x1a\x0c", 2, 3, nullptr},              // label media start/end
    {"\x1a\x5b\x01", 3, 12, nullptr},         // label page start
    {"\x1a\x5d\x00", 3, 3, nullptr},          // label page end
    {"\x1a\x4f\x01\x01", 4, 4, &DecodedJob::label_prints},
};

// An unmatched command returns true with *matched false, leaving the error to the caller; false
// means a known command was cut short.
bool SimpleCommand(Reader& r, DecodedJob* job, bool* matched) {
    for (const Simple& s : kSimple) {
        if (!r.Has(s.prefix) || std::memcmp(r.Here(), s.bytes, s.prefix) != 0) continue;
        *matched = true;
        if (!r.Has(s.total)) return Fail(job, r, "short command");
        if (s.counter != nullptr) ++(job->*s.counter);
        r.Skip(s.total);
        return true;
    }
    *matched = false;
    return true;
}

bool IsTextStart(unsigned char c) { return c >= 'A' && c <= 'Z'; }

// The counters alone, to compare with after a command.
DecodedJob CountsOf(const DecodedJob& job) {
    DecodedJob counts;
    counts.image_commands = job.image_commands;
    counts.cuts = job.cuts;
    counts.drawer_kicks = job.drawer_kicks;
    counts.label_prints = job.label_prints;
    return counts;
}

// Adds the command just read to the job's shape; image commands in a row count as one.
void NoteEvents(const DecodedJob& before, DecodedJob* job) {
    if (job->image_commands > before.image_commands &&
        (job->events.empty() || job->events.back() != 'I'))
        job->events += 'I';
    if (job->cuts > before.cuts) job->events += 'C';
    if (job->drawer_kicks > before.drawer_kicks) job->events += 'D';
    if (job->label_prints > before.label_prints) job->events += 'P';
}

}  // namespace

DecodedJob DecodePrinterBytes(const unsigned char* data, size_t size) {
    DecodedJob job;
    Reader r(data, size);
    // Shared by all run-length rows of the job, since each of those commands carries just one row.
    int compressed_row_bytes = 0;
    while (!r.Done()) {
        const DecodedJob before = CountsOf(job);
        unsigned char c = r.At(0);
        bool ok = true, matched = false;
        // Zero bytes and line ends between commands are passed over without an event or an error.
        if (c == 0x00 || c == '\r' || c == '\n') {
            r.Skip(1);
            continue;
        }
        if (r.StartsWith("\x1d\x76\x30")) {
            ok = RasterBitImage(r, &job);
        } else if (r.StartsWith("\x1f\x28\x50")) {
            ok = CompressedRow(r, &job, &compressed_row_bytes);
        } else if (r.StartsWith("\x1f\x28\x4a")) {
            ok = JbigBand(r, &job);
        } else if (r.StartsWith("\x1a\x21\x01")) {
            ok = LabelBitmap(r, &job);
        } else if (IsTextStart(c)) {
            ok = TsplLine(r, &job);
        } else {
            ok = SimpleCommand(r, &job, &matched);
            if (ok && !matched) ok = Fail(&job, r, "unknown command byte");
        }
        // Leaves before NoteEvents, so a failed command adds no event.
        if (!ok) break;
        NoteEvents(before, &job);
    }
    return job;
}

std::string ToPbm(const DecodedJob& job) {
    std::string pbm =
        "P4\n" + std::to_string(job.width) + " " + std::to_string(job.rows.size()) + "\n";
    int bytes_per_row = (job.width + 7) / 8;
    for (const auto& row : job.rows) {
        std::string packed(bytes_per_row, '\0');
        // Rows narrower than the widest keep zero bits on the right, which PBM shows as white.
        for (size_t x = 0; x < row.size(); ++x) {
            if (row[x]) packed[x / 8] = static_cast<char>(packed[x / 8] | (0x80 >> (x % 8)));
        }
        pbm += packed;
    }
    return pbm;
}
