#include "zolvern/filter/page_settings.h"

#include "zolvern/filter/log.h"
#include "zolvern/filter/ppd_settings.h"

PageSettings ReadPageSettings(ppd_file_t* ppd) {
    PageSettings s;
    s.paper_save_top = retrivePPDPrinterDataToInt(ppd, "PaperSaveTop", -1);
    s.paper_save_middle = retrivePPDPrinterDataToInt(ppd, "PaperSaveMiddle", -1);
    s.paper_save_bottom = retrivePPDPrinterDataToInt(ppd, "PaperSaveBottom", -1);
    s.strip_left_padding = retrivePPDPrinterDataToInt(ppd, "StripLeftPadding", 0);
    s.strip_right_padding = retrivePPDPrinterDataToInt(ppd, "StripRightPadding", 0);
    s.binarization = retrivePPDPrinterDataToInt(ppd, "ImageBinarizationAlgorithm", 0);
    s.command_conversion = retrivePPDPrinterDataToInt(ppd, "ImageCmdConversionAlgorithm", 0);
    s.upside_down = retrivePPDPrinterDataToInt(ppd, "ImageUpsideDownPrint", 0);
    s.max_printable_width = retrivePPDPrinterDataToInt(ppd, "MaxPrintableWidth", 0);
    s.position_adjustment = retrivePPDPrinterDataToInt(ppd, "HorizontalPrintPositionAdjustment", 0);
    s.alignment = retrivePPDPrinterDataToInt(ppd, "HorizontalPrintAlignment", 0);
    s.offset = retrivePPDPrinterDataToInt(ppd, "HorizontalPrintOffset", 0);
    return s;
}

void PlaceHorizontally(const PageSettings& settings, int width, int* x, int* canvas_width) {
    *x = 0;
    *canvas_width = width;
    if (settings.position_adjustment == 0 || settings.max_printable_width <= 0) return;
    int room = settings.max_printable_width - width;
    int aligned = 0;
    if (settings.alignment == 1) aligned = room / 2;
    if (settings.alignment == 2) aligned = room;
    *x = settings.offset + aligned;
    *canvas_width = settings.max_printable_width;
}

TSPLPrintParam ReadTSPLPrintParam(ppd_file_t* ppd, const cups_page_header2_t& header) {
    TSPLPrintParam p;
    p.horizontal_resolution = static_cast<int>(header.HWResolution[0]);
    p.vertical_resolution = static_cast<int>(header.HWResolution[1]);
    p.reference_enabled = 1;
    int paper = retrivePPDPrinterDataToInt(ppd, "TSPL.PAPERTYPE", 1);
    if (paper == 0 || paper == 1) {
        p.gap_enabled = 1;
        p.gap_height = paper == 1 ? 3.0 : 0.0;
    } else if (paper == 2) {
        p.black_line_enabled = 1;
        p.black_line_height = 3.0;
    }
    int density = retrivePPDPrinterDataToInt(ppd, "TSPL.DENSITY", -1);
    p.density_enabled = density >= 0 ? 1 : 0;
    p.density = density;
    int speed = retrivePPDPrinterDataToInt(ppd, "TSPL.SPEED", 0);
    p.speed_enabled = speed > 0 ? 1 : 0;
    p.speed = speed;
    return p;
}

JPLPrintParam ReadJPLPrintParam(ppd_file_t* ppd, const cups_page_header2_t& header) {
    JPLPrintParam p;
    p.horizontal_resolution = static_cast<int>(header.HWResolution[0]);
    p.vertical_resolution = static_cast<int>(header.HWResolution[1]);
    p.paper_type = retrivePPDPrinterDataToInt(ppd, "JPL.PAPERTYPE", 0);
    p.image_compression = retrivePPDPrinterDataToInt(ppd, "JPL.IMAGECOMPRESSION", 0);
    int speed = retrivePPDPrinterDataToInt(ppd, "JPL.SPEED", 0);
    int density = retrivePPDPrinterDataToInt(ppd, "JPL.DENSITY", -1);
    p.finish_print_feed = retrivePPDPrinterDataToInt(ppd, "JPL.FINISHPRINTFEED", 0);
    p.finish_print_cut = retrivePPDPrinterDataToInt(ppd, "JPL.FINISHPRINTCUT", 0);
    p.density_enabled = density >= 0 ? 1 : 0;
    p.density = density;
    p.speed_enabled = speed > 0 ? 1 : 0;
    p.speed = speed;
    append_formatstring_to_file(
        kZolvernLogPath,
        "PrintPage: JPLPrintParam: hres:%d vres:%d paper_type:%d image_compression:%d "
        "density:%d speed:%d finish_print_feed:%d finish_print_cut:%d\r\n",
        p.horizontal_resolution, p.vertical_resolution, p.paper_type, p.image_compression, density,
        speed, p.finish_print_feed, p.finish_print_cut);
    return p;
}
