// Writes the fuzz targets' seed inputs: the shipped PPDs, synthetic raster pages in both
// stream forms, and the bitmaps, firmware images, port records, search replies and field
// texts the tests use.
// usage: fuzz-make-seeds OUT_DIR PPD_DIR
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/raster_pages.h"
#include "fuzz/settings_ppd.h"
#include "tests/velkar/download/bmp_fixture.h"
#include "velkar/ports/port_record.h"

namespace fs = std::filesystem;

namespace {

// Root of the seed tree; main sets it before any seed function runs, since Write builds its paths
// on it.
fs::path g_out;

// Puts one seed into the directory of its fuzz target. An existing file of that name is
// overwritten, so names must differ within a target.
void Write(const std::string& target, const std::string& name, const std::string& bytes) {
    const fs::path dir = g_out / target;
    fs::create_directories(dir);
    std::ofstream(dir / name, std::ios::binary) << bytes;
}

std::string Bytes(const std::vector<uint8_t>& v) { return std::string(v.begin(), v.end()); }

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// One seed per PPD (the shipped ones in name order, then the settings PPD), option text
// and raster stream.
void FilterPageSeeds(size_t shipped) {
    RasterPageShape one_bit = PatternPage(16, 4, 1);
    // Header and ink have to agree: 16 dots at one bit are 2 bytes per line, and 4 lines make the
    // 8 bytes kept below.
    one_bit.header.cupsBitsPerColor = one_bit.header.cupsBitsPerPixel = 1;
    one_bit.header.cupsBytesPerLine = 2;
    one_bit.ink.resize(8);
    // Header fields outside their enumerations, and more copies than are ever printed.
    RasterPageShape odd = PatternPage(16, 4, 1);
    // (libcups would not write the page with colour order 9 and colour space 2^32 - 1.)
    const unsigned raw[] = {7, 9, 5};
    void* fields[] = {&odd.header.Duplex, &odd.header.Orientation, &odd.header.MirrorPrint};
    // The fields are enumerations of different types, so the raw numbers are copied in as bytes
    // instead of being assigned.
    for (size_t i = 0; i < std::size(fields); ++i) std::memcpy(fields[i], &raw[i], sizeof raw[i]);
    RasterPageShape blank = PatternPage(32, 16, 1);
    std::fill(blank.ink.begin(), blank.ink.end(), 0);
    const std::string two_pages =
        RasterStream({PatternPage(48, 20, 1), PatternPage(24, 6, 2)}, CUPS_RASTER_WRITE);
    const std::vector<std::pair<std::string, std::string>> rasters = {
        {"pattern", RasterStream({PatternPage(64, 24, 1)}, CUPS_RASTER_WRITE)},
        {"two-pages", two_pages},
        {"compressed", RasterStream({PatternPage(80, 30, 1), PatternPage(33, 7, 3)},
                                    CUPS_RASTER_WRITE_COMPRESSED)},
        {"one-bit", RasterStream({PatternPage(8, 8, 1), one_bit}, CUPS_RASTER_WRITE)},
        {"blank", RasterStream({blank}, CUPS_RASTER_WRITE)},
        {"cut-short", two_pages.substr(0, two_pages.size() - 50)},
        {"no-page", RasterStream({}, CUPS_RASTER_WRITE)},
        {"odd-header", RasterStream({odd, PatternPage(8, 1, 10000)}, CUPS_RASTER_WRITE)},
    };
    const std::vector<std::string> shipped_options = {
        "", "ImageBinarizationAlgorithm=2 CutAfterPage=Full",
        "ImageBinarizationAlgorithm=1 ImageCmdConversionAlgorithm=1 ImageUpsideDownPrint=1",
        "ImageCmdConversionAlgorithm=2 PaperSaveTop=1 PaperSaveBottom=1 PaperSaveMiddle=48"};
    const std::vector<std::string> settings_options = {
        "",
        "ImageCmdConversionAlgorithm=3 StripLeftPadding=1 StripRightPadding=1",
        "ImageCmdConversionAlgorithm=4 TSPL.PAPERTYPE=2 TSPL.DENSITY=8 TSPL.SPEED=4 JobA=On",
        "ImageCmdConversionAlgorithm=6 JPL.IMAGECOMPRESSION=1 JPL.FINISHPRINTCUT=1 Page=Odd",
        "ImageCmdConversionAlgorithm=5 ImageBinarizationAlgorithm=2",
        "MaxPrintableWidth=48 HorizontalPrintPositionAdjustment=1 HorizontalPrintAlignment=1 "
        "HorizontalPrintOffset=-8 ImageUpsideDownPrint=1",
        "MaxPrintableWidth=8 HorizontalPrintPositionAdjustment=1 HorizontalPrintAlignment=2 "
        "ImageBinarizationAlgorithm=1 PaperSaveTop=1 PaperSaveMiddle=1 PaperSaveBottom=0",
    };
    int n = 0;
    // The index equal to shipped stands for the settings PPD, which comes after the shipped ones
    // and has its own option texts.
    for (size_t ppd = 0; ppd <= shipped; ++ppd) {
        const auto& options = ppd < shipped ? shipped_options : settings_options;
        for (size_t o = 0; o < options.size(); ++o) {
            for (const auto& [name, raster] : rasters) {
                // Every option text with the first two rasters; every raster with the first text.
                if (o > 0 && name != "pattern" && name != "two-pages") continue;
                // The layout filter_page_fuzz.cpp reads: one byte with the PPD index, the option
                // text, a newline, the raster. The newline is needed after an empty text too, or
                // the search for it would run on into the raster bytes.
                std::string seed(1, static_cast<char>(ppd));
                seed += options[o] + "\n" + raster;
                // The counter runs on across PPDs and texts, which keeps names distinct although
                // the raster names repeat.
                Write("filter_page", std::to_string(n++) + "-" + name, seed);
            }
        }
    }
}

void PpdTextSeeds(const std::vector<fs::path>& ppds) {
    for (const fs::path& ppd : ppds) Write("ppd_text", ppd.filename(), ReadFile(ppd));
    Write("ppd_text", "settings.ppd", SettingsPpdText());
    // One option keyword in two groups, in a job-step order range.
    const std::string twice =
        "*OpenUI *Twice: PickOne\n*OrderDependency: 22 AnySetup *Twice\n*DefaultTwice: On\n"
        "*Twice On: \"07\"\n*CloseUI: *Twice\n";
    // The same option block goes in twice, once per group, behind the complete settings text.
    Write("ppd_text", "twice.ppd",
          SettingsPpdText() + "*OpenGroup: One\n" + twice + "*CloseGroup: One\n" +
              "*OpenGroup: Two\n" + twice + "*CloseGroup: Two\n");
}

void BmpSeeds() {
    struct Form {
        const char* name;
        uint16_t depth;
        int32_t width, height;
        uint32_t info;
    } forms[] = {{"mono", 1, 13, 5, 40},        {"mono-top-down", 1, 9, -3, 40},
                 {"16-colours", 4, 7, 4, 40},   {"256-colours", 8, 5, 3, 40},
                 {"true-colour", 24, 6, 4, 40}, {"true-colour-v5", 24, 3, -2, 124}};
    for (const Form& f : forms) {
        BmpFixture s;
        s.bitDepth = f.depth;
        s.width = f.width;
        s.height = f.height;
        s.infoSize = f.info;
        // A negative height marks a top-down bitmap, so the pixel count uses its absolute value: 9
        // by -3 gives 27.
        const size_t count = size_t(f.width) * size_t(f.height < 0 ? -f.height : f.height);
        for (size_t i = 0; i < count; ++i) {
            // True-colour pixels hold a 24-bit colour; the others hold a palette index that wraps
            // at the palette size, so 16-colour pixels count 0 to 15 and start again.
            s.pixels.push_back(f.depth == 24 ? uint32_t(i * 0x10305) & 0xFFFFFF
                                             : uint32_t(i % (1u << std::min<int>(f.depth, 8))));
        }
        // A gray ramp from black to white over the whole palette. Two entries step by 255 / 1,
        // giving 0 and 0xFFFFFF; sixteen step by 255 / 15 = 17, giving 0x111111 for entry 1.
        // True-colour forms get no palette.
        for (uint32_t i = 0; f.depth < 24 && i < (1u << f.depth); ++i)
            s.palette.push_back(i * 0x010101u * (255u / ((1u << f.depth) - 1)));
        Write("bmp", f.name, Bytes(MakeBmp(s)));
    }
}

void FirmwareSeeds() {
    for (uint32_t size : {256u, 300u, 255u}) {
        std::string image(size, '\x5A');
        // Writes the image's own size into bytes 4 to 7, lowest byte first: 300 is 0x12C, stored
        // as 2C 01 00 00.
        for (int i = 0; i < 4; ++i) image[4 + i] = static_cast<char>(size >> (8 * i));
        Write("firmware", "image-" + std::to_string(size), image);
    }
    std::string wrong(260, '\0');
    // The length field now says 1 while the image has 260 bytes.
    wrong[4] = 1;
    Write("firmware", "wrong-length", wrong);
}

void PortRecordSeeds() {
    PortRecord r;
    r.queueName = u"Receipt 80";
    r.comName = u"COM10";
    r.baudRate = 115200;
    r.serialWord1 = 8;
    r.parity = 2;
    r.hostAddress = u"192.168.1.87";
    r.tcpPort = 9100;
    r.usbName = u"VID:0x0FE6,PID:0x811E,MI:01";
    r.lptName = u"LPT1";
    // The record has the fields of every port kind filled in, so the seeds differ in the kind
    // alone.
    for (int32_t kind : {COM, ETH, USB, LPT, DRIVER}) {
        r.kind = kind;
        uint8_t wire[kPortRecordSize];
        SerializePortRecord(r, wire);
        Write("port_record", "kind-" + std::to_string(kind), std::string(wire, wire + sizeof wire));
    }
}

void DiscoverySeeds() {
    // The explicit length is needed because the literal contains a zero byte, at which the string
    // would otherwise end.
    const std::string peer("\x0C\xD9\x0A\xC8\x00\x02", 6);  // port 3289, 10.200.0.2
    std::string reply(147, '\0');
    // The six bytes every search reply starts with.
    reply.replace(0, 6, "\x45\x50\x53\x4F\x4E\x71", 6);
    // Bytes 6 to 18 get their own index as value, which makes a shifted read easy to spot. The
    // name starts at byte 19 and is empty while the zeros stand.
    for (size_t i = 6; i < 19; ++i) reply[i] = static_cast<char>(i);
    Write("discovery_reply", "empty-name", peer + reply);
    // Nine characters replace nine zeros, so the reply keeps its 147 bytes.
    Write("discovery_reply", "named", peer + std::string(reply).replace(19, 9, "RECEIPT-1"));
    Write("discovery_reply", "control-bytes",
          peer + std::string(reply).replace(19, 5,
                                            "A\x01\x1B\x7F"
                                            "B"));
    // One byte more than the other replies: 148 instead of 147.
    Write("discovery_reply", "long", peer + reply + "x");
    // Changes the last of the six leading bytes from 0x71 to 0x51, so the start no longer matches
    // a reply.
    Write("discovery_reply", "request", peer + std::string(reply).replace(5, 1, "Q"));
}

void TextRuleSeeds() {
    // Signs, a number one above the largest 32-bit signed value, hex digits with a stray letter,
    // dotted addresses, and text outside ASCII, including a surrogate pair and a lone surrogate.
    const std::u16string texts[] = {u" -42",         u"+2147483648", u"0x1F",   u"ffz",
                                    u"192.168.1.87", u"1a.2.3.4",    u"打印机", u"a\U0001F600b",
                                    u"\xD800x",      u"Café"};
    int n = 0;
    for (const std::u16string& t : texts) {
        for (unsigned char limit : {3, 32}) {
            std::string seed(1, static_cast<char>(limit));
            // The limit byte is followed by UTF-16 units, low byte first: U+00E9 becomes E9 00.
            for (char16_t c : t) seed += {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
            Write("text_rules", std::to_string(n++), seed);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s OUT_DIR PPD_DIR\n", argv[0]);
        return 2;
    }
    g_out = argv[1];
    // Clears seeds left by an earlier run, and with them anything else in OUT_DIR, so the
    // directory must hold nothing worth keeping.
    fs::remove_all(g_out);
    std::vector<fs::path> ppds;
    for (const auto& entry : fs::directory_iterator(argv[2])) {
        if (entry.path().extension() == ".ppd") ppds.push_back(entry.path());
    }
    // Directory order is unspecified. The filter page target sorts its PPDs the same way, and the
    // index byte in a seed picks the intended PPD only while both orders agree.
    std::sort(ppds.begin(), ppds.end());
    FilterPageSeeds(ppds.size());
    PpdTextSeeds(ppds);
    BmpSeeds();
    FirmwareSeeds();
    PortRecordSeeds();
    DiscoverySeeds();
    TextRuleSeeds();
    return 0;
}
