#include "zolvern/image/streamed_page.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "zolvern/image/binarize.h"
#include "zolvern/image/error_diffusion.h"
#include "zolvern/image/geometry.h"
#include "zolvern/image/pack_row.h"
#include "zolvern/image/row_spool.h"

namespace {

constexpr unsigned char kBlank = 255;

// Where each row's pixels come from and where they go: the first column of the (turned) row
// that is used, the width used, and the place on the canvas.
struct Geometry {
    bool upside_down = false;
    int offset = 0;
    int width = 0;
    int x = 0;
    int canvas_width = 0;
};

// Crop and placement of an image `width` wide (after stripping) starting at column `offset`.
Geometry CropAndPlace(const PageShaping& s, int offset, int width) {
    Geometry g;
    g.upside_down = s.upside_down;
    g.offset = offset;
    g.width = width;
    if (s.max_printable_width > 0 && width > s.max_printable_width) {
        g.offset += std::max((width - s.max_printable_width) / 2, 0);
        g.width = s.max_printable_width;
    }
    PlaceHorizontally(s, g.width, &g.x, &g.canvas_width);
    return g;
}

// One stored row (stride bytes) as a canvas row: turned, stripped, cropped and placed.
class RowShaper {
public:
    RowShaper(int stride, const Geometry& g) : stride_(stride), g_(g) {
        if (g.upside_down) turned_ = static_cast<unsigned char*>(std::malloc(Size(stride)));
        if (g.x != 0 || g.canvas_width != g.width)
            canvas_ = static_cast<unsigned char*>(std::malloc(Size(g.canvas_width)));
    }
    ~RowShaper() {
        std::free(turned_);
        std::free(canvas_);
    }
    RowShaper(const RowShaper&) = delete;
    RowShaper& operator=(const RowShaper&) = delete;

    bool ok() const {
        return (!g_.upside_down || turned_ != nullptr) &&
               (canvas_ != nullptr || (g_.x == 0 && g_.canvas_width == g_.width));
    }

    // The turn reverses the whole stored row, padding included, as the page-buffer turn
    // reverses the whole buffer.
    const unsigned char* Turn(const unsigned char* row) {
        if (!g_.upside_down) return row;
        std::reverse_copy(row, row + stride_, turned_);
        return turned_;
    }

    const unsigned char* Shape(const unsigned char* row) {
        const unsigned char* used = Turn(row) + g_.offset;
        if (canvas_ == nullptr) return used;
        PlaceGrayRow(used, g_.width, g_.x, canvas_, g_.canvas_width);
        return canvas_;
    }

private:
    static size_t Size(int bytes) { return bytes > 0 ? static_cast<size_t>(bytes) : 1; }

    int stride_;
    Geometry g_;
    unsigned char* turned_ = nullptr;
    unsigned char* canvas_ = nullptr;
};

// Binarizes canvas rows in order and hands each mono row on.
class RowBinarizer {
public:
    RowBinarizer(Binarization method, int canvas_width, MonoRowSink& out)
        : method_(method),
          width_(canvas_width),
          bytes_per_row_(static_cast<size_t>(MonoBytesPerRow(canvas_width))),
          out_(out),
          diffuser_(method == Binarization::kErrorDiffusion ? canvas_width : 0, out) {
        row_ = static_cast<unsigned char*>(std::malloc(bytes_per_row_ > 0 ? bytes_per_row_ : 1));
        if (method == Binarization::kErrorDiffusion) {
            white_ = static_cast<unsigned char*>(std::malloc(bytes_per_row_ * 8));
            if (white_ != nullptr) std::memset(white_, kBlank, bytes_per_row_ * 8);
        }
    }
    ~RowBinarizer() {
        std::free(white_);
        std::free(row_);
    }
    RowBinarizer(const RowBinarizer&) = delete;
    RowBinarizer& operator=(const RowBinarizer&) = delete;

    bool ok() const {
        return row_ != nullptr &&
               (method_ != Binarization::kErrorDiffusion || (white_ != nullptr && diffuser_.ok()));
    }

    void SetThreshold(bool dots, unsigned char limit) {
        threshold_dots_ = dots;
        std::memset(limits_, limit, sizeof limits_);
    }

    void Push(const unsigned char* row) {
        switch (method_) {
            case Binarization::kOrderedDither:
                PackRowAtMost(row, width_, Floyd16x16[rows_ & 15], row_);
                out_.MonoRow(row_);
                break;
            case Binarization::kThreshold:
                if (threshold_dots_)
                    PackRowAtMost(row, width_, limits_, row_);
                else
                    std::memset(row_, 0, bytes_per_row_);
                out_.MonoRow(row_);
                break;
            case Binarization::kErrorDiffusion:
                diffuser_.Push(row);
                break;
        }
        ++rows_;
    }

    // White rows: no dot from the dither matrix (it never reaches 255) nor from a threshold
    // (at most 254), but error diffusion carries its errors through them.
    void PushWhite(int count) {
        if (method_ == Binarization::kErrorDiffusion) {
            for (int i = 0; i < count; ++i) diffuser_.Push(white_);
            rows_ += count;
            return;
        }
        if (count > 0) std::memset(row_, 0, bytes_per_row_);
        for (int i = 0; i < count; ++i) out_.MonoRow(row_);
        rows_ += count;
    }

    void Finish() {
        if (method_ == Binarization::kErrorDiffusion) diffuser_.Finish();
    }

    int rows() const { return rows_; }

private:
    Binarization method_;
    int width_;
    size_t bytes_per_row_;
    MonoRowSink& out_;
    ErrorDiffuser diffuser_;
    unsigned char* row_ = nullptr;
    unsigned char* white_ = nullptr;
    unsigned char limits_[16] = {};
    bool threshold_dots_ = false;
    int rows_ = 0;
};

// Dithering or error diffusion of a page neither turned nor stripped, row by row as it comes:
// a kept blank row is white on the canvas, whatever its padding.
class AsRead {
public:
    AsRead(int width, const PageShaping& s, const Geometry& g, MonoRowSink& out)
        : width_(width),
          s_(s),
          shaper_(width, g),
          binarizer_(s.binarization, g.canvas_width, out) {}

    bool ok() const { return shaper_.ok() && binarizer_.ok(); }

    void Row(const unsigned char* row) {
        if (ScanLineEquals(row, width_, kBlank)) {
            ++pending_;
            return;
        }
        binarizer_.PushWhite(BlankRowsKeptBeforeContent(pending_, leading_, s_.paper_save_top,
                                                        s_.paper_save_middle));
        pending_ = 0;
        leading_ = false;
        binarizer_.Push(shaper_.Shape(row));
    }

    int Finish() {
        binarizer_.PushWhite(BlankRowsKeptAtEnd(pending_, leading_, s_.paper_save_top,
                                                s_.paper_save_middle, s_.paper_save_bottom));
        binarizer_.Finish();
        return binarizer_.rows();
    }

private:
    int width_;
    const PageShaping& s_;
    RowShaper shaper_;
    RowBinarizer binarizer_;
    int pending_ = 0;  // blank rows seen and not yet decided on
    bool leading_ = true;
};

// The kept rows of the page in the spool, exactly as the page-buffer reduction keeps them:
// from a run of blank rows the last of the leading run (up to the top limit), otherwise the
// first. Every row that may be kept is written; the rows of a run found not to be are
// written over. first() is the first kept row of the spool.
class KeptRows {
public:
    KeptRows(int width, const PageShaping& s, RowSpool& spool)
        : width_(width), s_(s), spool_(spool) {}

    bool Row(const unsigned char* row) {
        if (ScanLineEquals(row, width_, kBlank)) {
            if (pending_ == 0) run_start_ = spool_.rows();
            // Past the middle limit no later row of a run in the middle or at the end is kept.
            const bool may_stay =
                leading_ || s_.paper_save_middle < 1 || pending_ < s_.paper_save_middle;
            ++pending_;
            return !may_stay || spool_.Append(row);
        }
        if (pending_ > 0)
            Resolve(BlankRowsKeptBeforeContent(pending_, leading_, s_.paper_save_top,
                                               s_.paper_save_middle));
        pending_ = 0;
        leading_ = false;
        return spool_.Append(row);
    }

    void Finish() {
        if (pending_ > 0)
            Resolve(BlankRowsKeptAtEnd(pending_, leading_, s_.paper_save_top, s_.paper_save_middle,
                                       s_.paper_save_bottom));
        pending_ = 0;
    }

    size_t first() const { return first_; }

private:
    // A run ends: `kept` of its rows stay.
    void Resolve(int kept) {
        if (leading_) {
            const int from = s_.paper_save_top >= 1 && pending_ > s_.paper_save_top
                                 ? pending_ - s_.paper_save_top
                                 : 0;
            first_ = static_cast<size_t>(from);
            spool_.Truncate(static_cast<size_t>(from + kept));
        } else {
            spool_.Truncate(run_start_ + static_cast<size_t>(kept));
        }
    }

    int width_;
    const PageShaping& s_;
    RowSpool& spool_;
    int pending_ = 0;
    bool leading_ = true;
    size_t run_start_ = 0;
    size_t first_ = 0;
};

// Blank edge columns of the turned rows, as StripGrayImageLeftRightPadding finds them;
// returns the first column kept and sets the width kept.
bool StripEdges(int width, int stride, const PageShaping& s, RowSpool& spool, size_t first,
                size_t rows, int* offset, int* stripped_width) {
    Geometry turn_only;
    turn_only.upside_down = s.upside_down;
    turn_only.width = turn_only.canvas_width = width;
    RowShaper shaper(stride, turn_only);
    if (!shaper.ok() || !spool.StartReading(first, rows, false)) return false;
    int left = width, right = width;
    for (size_t i = 0; i < rows; ++i) {
        const unsigned char* stored = spool.Next();
        if (stored == nullptr) return false;
        const unsigned char* row = shaper.Turn(stored);
        int run = 0;
        while (run < right && row[width - 1 - run] == kBlank) ++run;
        right = run;
        run = 0;
        while (run < left && row[run] == kBlank) ++run;
        left = run;
    }
    int w = width;
    *offset = 0;
    if (s.strip_right && w >= 1) w -= std::min(right, w - 1);
    if (s.strip_left && w >= 1) {
        *offset = std::min(std::min(left, w), w - 1);
        w -= *offset;
    }
    *stripped_width = w;
    return true;
}

// The spooled page, once all its rows are in: stripped, cropped, placed and binarized.
PageFault ShapeSpooled(int width, int stride, const PageShaping& s, RowSpool& spool, size_t first,
                       MonoRowSink& out, int* sent) {
    const size_t rows = spool.rows() - first;
    if (rows == 0) return PageFault::kNone;

    int offset = 0, stripped = width;
    if ((s.strip_left || s.strip_right) &&
        !StripEdges(width, stride, s, spool, first, rows, &offset, &stripped))
        return PageFault::kNoMemory;
    const Geometry g = CropAndPlace(s, offset, stripped);
    if (g.canvas_width <= 0) return PageFault::kEmpty;

    if (!out.Start(MonoBytesPerRow(g.canvas_width), static_cast<int>(rows)))
        return PageFault::kNoMemory;
    RowShaper shaper(stride, g);
    RowBinarizer binarizer(s.binarization, g.canvas_width, out);
    bool read = shaper.ok() && binarizer.ok();
    // Thresholding needs the mean of the canvas first: one more reading.
    if (read && s.binarization == Binarization::kThreshold) {
        ThresholdFigures figures;
        read = spool.StartReading(first, rows, s.upside_down);
        for (size_t i = 0; read && i < rows; ++i) {
            const unsigned char* stored = spool.Next();
            if (stored == nullptr)
                read = false;
            else
                figures.Add(shaper.Shape(stored), g.canvas_width);
        }
        unsigned char limit = 0;
        const bool dots =
            ThresholdDotLimit(figures, g.canvas_width, static_cast<int>(rows), &limit);
        binarizer.SetThreshold(dots, limit);
    }
    // A turned page begins with its last row.
    read = read && spool.StartReading(first, rows, s.upside_down);
    for (size_t i = 0; read && i < rows; ++i) {
        const unsigned char* stored = spool.Next();
        if (stored == nullptr)
            read = false;
        else
            binarizer.Push(shaper.Shape(stored));
    }
    if (!read) return PageFault::kNoMemory;
    binarizer.Finish();
    *sent = binarizer.rows();
    return PageFault::kNone;
}

}  // namespace

void PlaceHorizontally(const PageShaping& shaping, int width, int* x, int* canvas_width) {
    *x = 0;
    *canvas_width = width;
    if (!shaping.position_adjustment || shaping.max_printable_width <= 0) return;
    const int room = shaping.max_printable_width - width;
    int aligned = 0;
    if (shaping.alignment == Alignment::kCentre) aligned = room / 2;
    if (shaping.alignment == Alignment::kRight) aligned = room;
    *x = shaping.offset + aligned;
    *canvas_width = shaping.max_printable_width;
}

struct StreamedPage::Work {
    Work(int w, int h, int st, const PageShaping& s, MonoRowSink& o)
        : width(w), height(h), stride(st), shaping(s), out(o) {}
    int width, height, stride;
    PageShaping shaping;
    MonoRowSink& out;
    int rows_in = 0;
    std::unique_ptr<AsRead> as_read;
    std::unique_ptr<RowSpool> spool;
    std::unique_ptr<KeptRows> kept;
};

StreamedPage::StreamedPage(int width, int height, int stride, const PageShaping& shaping,
                           MonoRowSink& out) {
    if (width < 0 || height < 0 || stride < width) {
        fault_ = PageFault::kEmpty;
        return;
    }
    work_ = new (std::nothrow) Work(width, height, stride, shaping, out);
    if (work_ == nullptr) {
        fault_ = PageFault::kNoMemory;
        return;
    }
    const bool whole_page_first = shaping.upside_down || shaping.strip_left ||
                                  shaping.strip_right ||
                                  shaping.binarization == Binarization::kThreshold;
    const Geometry g = CropAndPlace(shaping, 0, width);
    // Without a canvas the rows are still taken: a cut-short raster or a page that paper
    // saving empties is reported first, as the page-buffer pipeline does.
    if (!whole_page_first && g.canvas_width > 0) {
        if (out.Start(MonoBytesPerRow(g.canvas_width), height))
            work_->as_read.reset(new (std::nothrow) AsRead(width, work_->shaping, g, out));
        if (!work_->as_read || !work_->as_read->ok()) fault_ = PageFault::kNoMemory;
        return;
    }
    work_->spool.reset(new (std::nothrow) RowSpool(static_cast<size_t>(stride > 0 ? stride : 1),
                                                   static_cast<size_t>(height)));
    if (work_->spool && work_->spool->ok())
        work_->kept.reset(new (std::nothrow) KeptRows(width, work_->shaping, *work_->spool));
    if (!work_->kept) fault_ = PageFault::kNoMemory;
}

StreamedPage::~StreamedPage() { delete work_; }

bool StreamedPage::Row(const unsigned char* row) {
    if (fault_ != PageFault::kNone || work_->rows_in >= work_->height) return false;
    ++work_->rows_in;
    if (work_->as_read) {
        work_->as_read->Row(row);
        return true;
    }
    if (!work_->kept->Row(row)) fault_ = PageFault::kNoMemory;
    return fault_ == PageFault::kNone;
}

PageFault StreamedPage::Finish(int* rows) {
    *rows = 0;
    if (fault_ != PageFault::kNone) return fault_;
    if (work_->as_read) {
        *rows = work_->as_read->Finish();
        return PageFault::kNone;
    }
    work_->kept->Finish();
    return ShapeSpooled(work_->width, work_->stride, work_->shaping, *work_->spool,
                        work_->kept->first(), work_->out, rows);
}

PageFault BinarizeStreamedPage(int width, int height, int stride, GrayRowSource& source,
                               const PageShaping& shaping, MonoRowSink& out, int* rows) {
    *rows = 0;
    StreamedPage page(width, height, stride, shaping, out);
    for (int y = 0; y < height && page.fault() == PageFault::kNone; ++y) {
        const unsigned char* row = source.GrayRow(y);
        if (row == nullptr) return PageFault::kCutShort;
        page.Row(row);
    }
    return page.Finish(rows);
}
