/*
 * Copies a window's pixels from the screen into a bitmap in memory and writes that as a BMP file.
 * CaptureWindow splits the window into bands no larger than the screen; for each one Place moves
 * and raises the window, BitBlt copies the band, and OneColour decides from the copied bits
 * whether to try again. The window then returns to its old position, and WriteBmp stores the
 * finished image.
 */
#include "velkar/shell/windows_headers_win.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "screen_capture_win.h"

namespace drive {

namespace {

// Time for the window's own thread to repaint what a move or a raise uncovered.
constexpr DWORD kPaintWaitMs = 400;

// A busy machine can take longer than that: a band that comes out in one colour (nothing
// painted yet) is taken again, with a longer wait each time.
constexpr int kBandAttempts = 5;

void Place(HWND window, int left, int top, DWORD waitMs) {
    SetWindowPos(window, HWND_TOP, left, top, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(window);
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    Sleep(waitMs);
}

// Whether the band of a bottom-up 24-bit image holds a single colour.
bool OneColour(const uint8_t* bits, DWORD stride, int imageHeight, int x, int y, int width,
               int height) {
    // Rows are stored bottom-up, so picture row y lies at imageHeight - 1 - y: in an image 10 rows
    // high, row 0 is the last one in memory.
    const uint8_t* first = bits + (imageHeight - 1 - y) * stride + x * 3;
    for (int row = y; row < y + height; ++row) {
        const uint8_t* pixel = bits + (imageHeight - 1 - row) * stride + x * 3;
        for (int column = 0; column < width; ++column, pixel += 3) {
            if (pixel[0] != first[0] || pixel[1] != first[1] || pixel[2] != first[2]) return false;
        }
    }
    return true;
}

bool WriteBmp(const std::wstring& path, const BITMAPINFOHEADER& header, const void* bits,
              DWORD imageSize) {
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;  // "BM"
    // A 24-bit image has no colour table, so the pixels follow the two headers directly, at byte
    // 14 + 40 = 54.
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = file.bfOffBits + imageSize;
    HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return false;
    DWORD done = 0;
    const bool written = WriteFile(out, &file, sizeof file, &done, nullptr) &&
                         WriteFile(out, &header, sizeof header, &done, nullptr) &&
                         WriteFile(out, bits, imageSize, &done, nullptr);
    CloseHandle(out);
    return written;
}

}  // namespace

bool CaptureWindow(HWND window, const std::wstring& bmpPath) {
    RECT rect = {};
    if (!GetWindowRect(window, &rect)) return false;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (width <= 0 || height <= 0 || screenWidth <= 0 || screenHeight <= 0) return false;

    // Nothing of the driver's own pointer (a balloon tooltip) in the picture.
    SetCursorPos(screenWidth - 1, screenHeight - 1);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;  // bottom-up, as BMP files store rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    bool copied = bitmap != nullptr;
    const bool fits = width <= screenWidth && height <= screenHeight;
    // BMP rows are padded to a multiple of four bytes: a width of 101 needs 303 bytes and takes
    // 304.
    const DWORD stride = ((static_cast<DWORD>(width) * 3 + 3) / 4) * 4;
    // A window that fits takes one pass. One of 1500 x 900 on a 1024 x 768 screen takes four:
    // columns start at 0 and 1024, rows at 0 and 768, and the last band is 476 x 132.
    for (int y = 0; copied && y < height; y += screenHeight) {
        for (int x = 0; copied && x < width; x += screenWidth) {
            // A fitting window is only pushed back inside the screen, so a left edge of -20
            // becomes 0. A larger one is shifted by -x and -y, which brings the wanted band to the
            // screen's origin.
            const int left = fits ? std::clamp<int>(rect.left, 0, screenWidth - width) : -x;
            const int top = fits ? std::clamp<int>(rect.top, 0, screenHeight - height) : -y;
            const int bandWidth = std::min(screenWidth, width - x);
            const int bandHeight = std::min(screenHeight, height - y);
            for (int attempt = 1; attempt <= kBandAttempts; ++attempt) {
                Place(window, left, top, kPaintWaitMs * attempt);
                copied = BitBlt(memory, x, y, bandWidth, bandHeight, screen, left + x, top + y,
                                SRCCOPY) != FALSE;
                // GDI may batch the copy, so it must be flushed before the bits are read directly.
                GdiFlush();
                // A band still in one colour after the last attempt is kept and does not count as
                // a failure, since a window may really be blank there.
                if (!copied || !OneColour(static_cast<const uint8_t*>(bits), stride, height, x, y,
                                          bandWidth, bandHeight)) {
                    break;
                }
            }
        }
    }
    SetWindowPos(window, nullptr, rect.left, rect.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    const bool written =
        copied && WriteBmp(bmpPath, info.bmiHeader, bits, stride * static_cast<DWORD>(height));
    // The bitmap must be deselected before it can be deleted, and the deletion also frees bits, so
    // the file is written first.
    SelectObject(memory, old);
    if (bitmap != nullptr) DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return written;
}

}  // namespace drive
