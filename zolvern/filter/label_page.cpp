#include "zolvern/filter/label_page.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "zolvern/filter/ppd_settings.h"
#include "zolvern/image/gray_image.h"

namespace {

constexpr double kPointsPerInch = 72.0;

// An exact length in points that the header's whole points come from.
bool Agrees(double exact, unsigned whole) { return exact > 0.0 && std::fabs(exact - whole) < 1.0; }

double Agreeing(double exact, unsigned whole) {
    return Agrees(exact, whole) ? exact : static_cast<double>(whole);
}

// The job's page size in the PPD (the defaults and the job's options marked).
const ppd_size_t* MarkedSize(ppd_file_t* ppd) {
    return ppd != nullptr ? ppdPageSize(ppd, nullptr) : nullptr;
}

// A custom label chosen for the job. The image filter makes a custom page the picture's own
// size, so the header then holds the picture's page, not the label's.
bool IsCustomSize(const ppd_size_t* size) {
    return size != nullptr && std::strcmp(size->name, "Custom") == 0 && size->width > 0.0f &&
           size->length > 0.0f;
}

// The page's width and length in points: the header's exact size, else the job's page size
// in the PPD, when it agrees with the whole points both ways; else the whole points.
void PagePoints(const ppd_size_t* marked, const cups_page_header2_t& h, double* width,
                double* length) {
    *width = h.PageSize[0];
    *length = h.PageSize[1];
    if (Agrees(h.cupsPageSize[0], h.PageSize[0]) && Agrees(h.cupsPageSize[1], h.PageSize[1])) {
        *width = h.cupsPageSize[0];
        *length = h.cupsPageSize[1];
    } else if (marked != nullptr && Agrees(marked->width, h.PageSize[0]) &&
               Agrees(marked->length, h.PageSize[1])) {
        *width = marked->width;
        *length = marked->length;
    }
}

// Points to dots as the PDF renderer sizes its pages: to the nearest dot, halves down
// (36 pt at 203 dpi is 101.5 dots and a PDF page 101 rows long). -1 beyond int.
long Dots(double points, unsigned resolution) {
    const double dots = std::ceil(points * resolution / kPointsPerInch - 0.5);
    return dots >= 0.0 && dots <= INT_MAX ? static_cast<long>(dots) : -1;
}

// The picture's place on its page in points from the top-left corner: the left and top edges
// of the header's imaging box (exact when the exact box agrees); the corner without a box.
void PicturePoints(const cups_page_header2_t& h, double length, double* left, double* top) {
    *left = 0.0;
    *top = 0.0;
    const unsigned* box = h.ImagingBoundingBox;
    if (box[2] <= box[0] || box[3] <= box[1]) return;
    *left = Agreeing(h.cupsImagingBBox[0], box[0]);
    *top = length - Agreeing(h.cupsImagingBBox[3], box[3]);
}

// Whether the header's resolution is one the PPD offers. A whole label is sized in dots from
// that resolution, while the raster's pixels bound nothing: a header not made for this printer
// could claim 7 pt at 776,753,226 dpi and turn a 20-row picture into a label of 75 million
// rows. Such a raster is printed as its pixels stand.
bool PpdOffersResolution(ppd_file_t* ppd, const cups_page_header2_t& h) {
    ppd_option_t* option = ppd != nullptr ? ppdFindOption(ppd, "Resolution") : nullptr;
    if (option == nullptr) return false;
    for (int i = 0; i < option->num_choices; ++i) {
        unsigned x = 0, y = 0;
        if (ResolutionChoiceDpi(option->choices[i].choice, &x, &y) && x == h.HWResolution[0] &&
            y == h.HWResolution[1])
            return true;
    }
    return false;
}

long Clamp(long value, long low, long high) {
    return value < low ? low : value > high ? high : value;
}

}  // namespace

bool PictureOnLabel(ppd_file_t* ppd, const cups_page_header2_t& h, PageFrame* frame) {
    const unsigned xres = h.HWResolution[0], yres = h.HWResolution[1];
    if (xres == 0 || yres == 0 || h.cupsWidth > INT_MAX || h.cupsHeight > INT_MAX ||
        !PpdOffersResolution(ppd, h))
        return false;
    const ppd_size_t* marked = MarkedSize(ppd);
    double width_pt = 0.0, length_pt = 0.0;
    PagePoints(marked, h, &width_pt, &length_pt);
    // A custom page the header gives at another size was cut to the picture.
    const bool cut_to_picture =
        IsCustomSize(marked) && (std::fabs(width_pt - marked->width) >= 1.0 ||
                                 std::fabs(length_pt - marked->length) >= 1.0);
    double left_pt = 0.0, top_pt = 0.0;
    // Such a page begins at the label's top-left corner.
    if (!cut_to_picture) PicturePoints(h, length_pt, &left_pt, &top_pt);
    if (cut_to_picture) {
        width_pt = marked->width;
        length_pt = marked->length;
    }
    const long width = Dots(width_pt, xres), height = Dots(length_pt, yres);
    const long picture_width = h.cupsWidth, picture_height = h.cupsHeight;
    if (width < picture_width || height < picture_height) return false;
    if (width == picture_width && height == picture_height) return false;
    if (static_cast<double>(width) * static_cast<double>(height) >
        static_cast<double>(kMaxGrayImageBytes))
        return false;
    // Rounding may push the picture a dot past the page's edge: it stays whole on the page.
    frame->width = static_cast<int>(width);
    frame->height = static_cast<int>(height);
    frame->x = static_cast<int>(
        Clamp(std::lround(left_pt * xres / kPointsPerInch), 0, width - picture_width));
    frame->y = static_cast<int>(
        Clamp(std::lround(top_pt * yres / kPointsPerInch), 0, height - picture_height));
    return true;
}

namespace {

// Slack for sizes given in other units than the limits (108 mm against 306.14 pt).
constexpr double kSizeSlack = 0.5;

double Within(double value, double low, double high) {
    return value < low ? low : value > high ? high : value;
}

}  // namespace

bool CustomSizeOutsideLimits(ppd_file_t* ppd, CustomSizeFit* fit) {
    const ppd_size_t* marked = MarkedSize(ppd);
    if (!IsCustomSize(marked) || ppd->custom_max[0] <= 0.0f || ppd->custom_max[1] <= 0.0f)
        return false;
    fit->width = marked->width;
    fit->length = marked->length;
    fit->fitted_width = Within(fit->width, ppd->custom_min[0], ppd->custom_max[0]);
    fit->fitted_length = Within(fit->length, ppd->custom_min[1], ppd->custom_max[1]);
    return std::fabs(fit->fitted_width - fit->width) > kSizeSlack ||
           std::fabs(fit->fitted_length - fit->length) > kSizeSlack;
}

bool FitCustomSize(ppd_file_t* ppd, const cups_page_header2_t& h, PageFrame* frame) {
    CustomSizeFit fit;
    if (h.HWResolution[0] == 0 || h.HWResolution[1] == 0 || !PpdOffersResolution(ppd, h) ||
        !CustomSizeOutsideLimits(ppd, &fit))
        return false;
    const long wider =
        Dots(fit.fitted_width, h.HWResolution[0]) - Dots(fit.width, h.HWResolution[0]);
    const long longer =
        Dots(fit.fitted_length, h.HWResolution[1]) - Dots(fit.length, h.HWResolution[1]);
    const long width = frame->width + wider, height = frame->height + longer;
    if (width < 1 || height < 1 || width > INT_MAX || height > INT_MAX ||
        static_cast<double>(width) * static_cast<double>(height) >
            static_cast<double>(kMaxGrayImageBytes))
        return false;
    frame->width = static_cast<int>(width);
    frame->height = static_cast<int>(height);
    if (wider < 0) frame->x += static_cast<int>(wider / 2);
    return true;
}
