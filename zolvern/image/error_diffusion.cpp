#include "zolvern/image/error_diffusion.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

#include "zolvern/image/binarize.h"
#include "zolvern/image/divide44.h"
#include "zolvern/image/simd.h"

namespace {

// Guard cells on each side of a window row take the shares that fall outside the image.
constexpr int kGuard = 2;

// The shares of one pixel's error, bit-identical to (error * weight) / 44: scaling by a power
// of two commutes with rounding, so w = 3 and w = 4 come from w = 6 and w = 1 without a
// division. Tiny errors take the literal path, where that scaling could leave the normal range.
struct Shares {
    double s1, s3, s4, s5, s6;
};

// `s6` is e * 6 / 44, worked out first: the next pixel waits for it.
inline Shares SharesOf(double e, double s6) {
    if (std::fabs(e) < 1e-280) return {e * 1 / 44, e * 3 / 44, e * 4 / 44, e * 5 / 44, s6};
    const double s1 = e / 44;
    return {s1, s6 * 0.5, s1 * 4, e * 5 / 44, s6};
}

// The pixel's dot decision (v < 128), its error and the share for the next pixel. The next
// pixel waits for that share, so with SSE2 it is worked out for both outcomes while the
// comparison runs, and the outcome is picked by a mask: the compiler turns a plain select
// into a branch, mispredicted about every other pixel in mid-gray (photo) areas.
// (v - 0.0 is v, even for -0.0, so the dot outcome needs no subtraction.)
inline bool Decide(double v, double* error, double* s6) {
#if defined(ZOLVERN_SSE2)
    const double s6_dot = v * 6 / 44;
    const double blank = v - 255.0;
    const double s6_blank = blank * 6 / 44;
    const __m128d dot = _mm_cmplt_sd(_mm_set_sd(v), _mm_set_sd(128.0));
    auto pick = [&](double if_dot, double if_blank) {
        return _mm_cvtsd_f64(_mm_or_pd(_mm_and_pd(dot, _mm_set_sd(if_dot)),
                                       _mm_andnot_pd(dot, _mm_set_sd(if_blank))));
    };
    *s6 = pick(s6_dot, s6_blank);
    *error = pick(v, blank);
    return _mm_movemask_pd(dot) & 1;
#else
    const bool dot = v < 128;
    *error = v - (dot ? 0.0 : 255.0);
    *s6 = *error * 6 / 44;
    return dot;
#endif
}

// Spreads the shares to the two rows below (same kernel in both scan directions).
inline void SpreadDown(const Shares& s, double* n1, double* n2) {
    n1[-2] += s.s3;
    n1[-1] += s.s5;
    n1[0] += s.s6;
    n1[1] += s.s5;
    n1[2] += s.s3;
    n2[-2] += s.s1;
    n2[-1] += s.s3;
    n2[0] += s.s4;
    n2[1] += s.s3;
    n2[2] += s.s1;
}

// Diffuses one row in direction d (+1 or -1); the pixel ahead and the one after it are carried
// in registers, so the chain from one pixel to the next does not go through memory.
// Writes the row's dots into `mono` (zeroed by the caller).
template <int d>
void DiffuseRow(int width, double* cur, double* n1, double* n2, unsigned char* mono) {
    int x = d > 0 ? 0 : width - 1;
    double ahead1 = cur[x];
    double ahead2 = cur[x + d];
    for (int i = 0; i < width; ++i, x += d) {
        double error = 0, s6 = 0;
        const bool dot = Decide(ahead1, &error, &s6);
        mono[x >> 3] |= static_cast<unsigned char>(dot << (7 - (x & 7)));
        const Shares s = SharesOf(error, s6);
        ahead1 = ahead2 + s6;
        ahead2 = cur[x + 2 * d] + s.s4;
        SpreadDown(s, n1 + x, n2 + x);
    }
}

#if defined(ZOLVERN_SSE2) && (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
#define ZOLVERN_FMA_KERNEL 1
#include <immintrin.h>

// The same row with fused multiply-adds, on processors that have them (checked at run time):
// the divisions by 44 on the way from one pixel to the next are one multiply and one fused
// multiply-add (divide44.h) instead of a division.
template <int d>
__attribute__((target("avx,fma"))) void DiffuseRowFma(int width, double* cur, double* n1,
                                                      double* n2, unsigned char* mono) {
    int x = d > 0 ? 0 : width - 1;
    double ahead1 = cur[x];
    double ahead2 = cur[x + d];
    // The sums of the targets x - 2d .. x + d in the two rows below stay in registers: each
    // target still takes its shares in scan order, but is loaded and stored once rather than
    // five times (a compiler that packs those five updates into vectors stalls on them).
    double a2 = n1[x - 2 * d], a1 = n1[x - d], a0 = n1[x], a_ahead = n1[x + d];
    double b2 = n2[x - 2 * d], b1 = n2[x - d], b0 = n2[x], b_ahead = n2[x + d];
    for (int i = 0; i < width; ++i, x += d) {
        const double v = ahead1;
        const __m128d dot_mask = _mm_cmplt_sd(_mm_set_sd(v), _mm_set_sd(128.0));
        const double e =
            _mm_cvtsd_f64(_mm_blendv_pd(_mm_set_sd(v - 255.0), _mm_set_sd(v), dot_mask));
        const bool dot = _mm_movemask_pd(dot_mask) & 1;
        Shares s;
        if (__builtin_expect(IsTinyError(e), 0)) {
            s = {e * 1 / 44, e * 3 / 44, e * 4 / 44, e * 5 / 44, e * 6 / 44};
        } else {
            s.s6 = DivideBy44(e * 6, e * kInv44Low6);
            s.s1 = DivideBy44(e, e * kInv44Low);
            s.s5 = DivideBy44(e * 5, e * kInv44Low5);
            s.s3 = s.s6 * 0.5;
            s.s4 = s.s1 * 4;
        }
        mono[x >> 3] |= static_cast<unsigned char>(dot << (7 - (x & 7)));
        ahead1 = ahead2 + s.s6;
        ahead2 = cur[x + 2 * d] + s.s4;
        const double a_new = n1[x + 2 * d] + s.s3;
        n1[x - 2 * d] = a2 + s.s3;
        a2 = a1 + s.s5;
        a1 = a0 + s.s6;
        a0 = a_ahead + s.s5;
        a_ahead = a_new;
        const double b_new = n2[x + 2 * d] + s.s1;
        n2[x - 2 * d] = b2 + s.s1;
        b2 = b1 + s.s3;
        b1 = b0 + s.s4;
        b0 = b_ahead + s.s3;
        b_ahead = b_new;
    }
    // x is one past the last pixel; its targets x - 2d .. x + d are complete.
    n1[x - 2 * d] = a2;
    n1[x - d] = a1;
    n1[x] = a0;
    n1[x + d] = a_ahead;
    n2[x - 2 * d] = b2;
    n2[x - d] = b1;
    n2[x] = b0;
    n2[x + d] = b_ahead;
}
#endif

using RowKernel = void (*)(int width, double* cur, double* n1, double* n2, unsigned char* mono);

struct RowKernels {
    RowKernel even, odd;  // left to right, right to left
};

RowKernels ChooseKernels(DiffusionKernel wanted) {
#if defined(ZOLVERN_FMA_KERNEL)
    __builtin_cpu_init();
    if (wanted == DiffusionKernel::kBest && __builtin_cpu_supports("avx") &&
        __builtin_cpu_supports("fma"))
        return {DiffuseRowFma<1>, DiffuseRowFma<-1>};
#endif
    (void)wanted;
    return {DiffuseRow<1>, DiffuseRow<-1>};
}

// Three rows of doubles (plus guards) in rotation: the row being diffused and the two below.
class DiffusionWindow {
public:
    explicit DiffusionWindow(int width) : width_(width) {
        row_doubles_ = static_cast<size_t>(width) + 2 * kGuard;
        storage_ = static_cast<double*>(std::calloc(3 * row_doubles_, sizeof(double)));
    }
    ~DiffusionWindow() { std::free(storage_); }
    DiffusionWindow(const DiffusionWindow&) = delete;
    DiffusionWindow& operator=(const DiffusionWindow&) = delete;

    bool ok() const { return storage_ != nullptr; }

    // Pixel 0 of window row y (rows rotate modulo 3).
    double* Row(int y) { return storage_ + static_cast<size_t>(y % 3) * row_doubles_ + kGuard; }

    void Load(int y, const unsigned char* gray) {
        double* row = Row(y);
        for (int g = 1; g <= kGuard; ++g) row[-g] = row[width_ - 1 + g] = 0;
        for (int x = 0; x < width_; ++x) row[x] = gray[x];
    }

private:
    int width_;
    size_t row_doubles_ = 0;
    double* storage_ = nullptr;
};

}  // namespace

struct ErrorDiffuser::Window : DiffusionWindow {
    using DiffusionWindow::DiffusionWindow;
};

ErrorDiffuser::ErrorDiffuser(int width, MonoRowSink& out, DiffusionKernel kernel)
    : width_(width), bytes_per_row_(static_cast<size_t>(MonoBytesPerRow(width))), out_(out) {
    const RowKernels kernels = ChooseKernels(kernel);
    even_ = kernels.even;
    odd_ = kernels.odd;
    if (width > 0) {
        window_ = new (std::nothrow) Window(width);
        row_ = static_cast<unsigned char*>(std::malloc(bytes_per_row_));
    }
}

ErrorDiffuser::~ErrorDiffuser() {
    delete window_;
    std::free(row_);
}

bool ErrorDiffuser::ok() const {
    return width_ >= 0 && (width_ == 0 || (window_ && window_->ok() && row_));
}

// Each row must hold its gray value before the first share reaches it, as in the whole array:
// row y is diffused once row y + 2 is loaded, and the last two rows at the end.
void ErrorDiffuser::Push(const unsigned char* gray) {
    if (width_ == 0) {
        ++loaded_;
        return;
    }
    window_->Load(loaded_, gray);
    ++loaded_;
    if (loaded_ >= 3) DiffuseNext();
}

void ErrorDiffuser::Finish() {
    while (diffused_ < loaded_) {
        if (width_ == 0) {
            ++diffused_;
            continue;
        }
        DiffuseNext();
    }
}

// Rows past the bottom land in a window row already diffused: their shares are dropped.
void ErrorDiffuser::DiffuseNext() {
    const int y = diffused_++;
    std::memset(row_, 0, bytes_per_row_);
    (y % 2 == 0 ? even_ : odd_)(width_, window_->Row(y), window_->Row(y + 1), window_->Row(y + 2),
                                row_);
    out_.MonoRow(row_);
}
