/*
 * Checks a row source that places a picture on a white page of another size, using small pictures
 * drawn as text. The test source supplies gray rows and insists on being asked in order, the
 * framed source wraps it, and ReadPage turns the resulting page back into text. The cases cover
 * pictures inside the page, cut by its edges and ending early, and pages without any dots.
 */
#include "zolvern/image/framed_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Rows of a picture from text, one character a pixel ('#' black, '.' white); row `fail_at`
// is missing.
class TextRows : public GrayRowSource {
public:
    // The default of -1 matches no row, so then only the end of the text gives a null row.
    explicit TextRows(std::vector<std::string> rows, int fail_at = -1)
        : rows_(std::move(rows)), fail_at_(fail_at) {}
    const unsigned char* GrayRow(int y) override {
        // The counter also advances on calls that return null, so a row cannot be asked for twice.
        EXPECT_EQ(y, next_++);
        if (y == fail_at_ || y >= static_cast<int>(rows_.size())) return nullptr;
        row_.clear();
        for (char c : rows_[y]) row_.push_back(c == '#' ? 0 : 255);
        return row_.data();
    }

private:
    std::vector<std::string> rows_;
    int fail_at_;
    int next_ = 0;
    std::vector<unsigned char> row_;
};

std::vector<std::string> ReadPage(FramedRowSource& page, const PageFrame& frame) {
    std::vector<std::string> rows;
    for (int y = 0; y < frame.height; ++y) {
        const unsigned char* row = page.GrayRow(y);
        if (row == nullptr) break;
        std::string text;
        // Any value other than 0 and 255 becomes a question mark, so a stray gray fails the
        // comparison.
        for (int x = 0; x < frame.width; ++x) text += row[x] == 0 ? '#' : row[x] == 255 ? '.' : '?';
        rows.push_back(text);
    }
    return rows;
}

TEST(FramedRows, PictureSitsAtItsPlaceOnAWhitePage) {
    TextRows picture({"##.", ".##"});
    // The frame is width, height, then the picture's left and top offset: here 6x4 with the
    // picture at column 2, row 1.
    const PageFrame frame{6, 4, 2, 1};
    FramedRowSource page(picture, 3, 2, frame);
    ASSERT_TRUE(page.ok());
    EXPECT_EQ(ReadPage(page, frame),
              (std::vector<std::string>{"......", "..##..", "...##.", "......"}));
}

TEST(FramedRows, PictureFillingTheFrameOnOneSide) {
    TextRows picture({"###", "#.#"});
    const PageFrame frame{3, 3, 0, 1};
    FramedRowSource page(picture, 3, 2, frame);
    ASSERT_TRUE(page.ok());
    EXPECT_EQ(ReadPage(page, frame), (std::vector<std::string>{"...", "###", "#.#"}));
}

TEST(FramedRows, MissingPictureRowEndsThePage) {
    TextRows picture({"#", "#"}, 1);
    const PageFrame frame{2, 4, 1, 1};
    FramedRowSource page(picture, 1, 2, frame);
    ASSERT_TRUE(page.ok());
    // Picture row 1 belongs on page row 2, so the page ends after two rows and does not continue
    // in white.
    EXPECT_EQ(ReadPage(page, frame), (std::vector<std::string>{"..", ".#"}));
}

// A page smaller than the picture shows the part landing on it, and the rows past it are
// still read, so that the raster stands at the next page.
TEST(FramedRows, PageSmallerThanThePictureCutsIt) {
    TextRows picture({"#..#", ".##.", "#..#", "####"});
    // Offsets of -1 put picture column 1 and row 1 at the page corner, so the 2x2 page shows the
    // middle of the picture.
    const PageFrame frame{2, 2, -1, -1};
    FramedRowSource page(picture, 4, 4, frame);
    ASSERT_TRUE(page.ok());
    EXPECT_EQ(ReadPage(page, frame), (std::vector<std::string>{"##", ".."}));
    // The source's order check makes this call prove that exactly rows 0 to 3 were taken before
    // it.
    EXPECT_EQ(picture.GrayRow(4), nullptr);  // rows 2 and 3 were read with the last page row
}

TEST(FramedRows, PicturePartlyOffThePage) {
    TextRows picture({"###", "#.#"});
    const PageFrame frame{4, 3, 2, 2};
    FramedRowSource page(picture, 3, 2, frame);
    ASSERT_TRUE(page.ok());
    // Only the first two pixels of picture row 0 land on the page; picture row 1 would fall on
    // page row 3, past the end, yet is still read.
    EXPECT_EQ(ReadPage(page, frame), (std::vector<std::string>{"....", "....", "..##"}));
    EXPECT_EQ(picture.GrayRow(2), nullptr);
}

TEST(FramedRows, PageOfNoDotsIsRefused) {
    TextRows picture({"#"});
    // A zero in either dimension alone is enough for ok() to be false.
    for (const PageFrame& frame : {PageFrame{0, 1, 0, 0}, PageFrame{1, 0, 0, 0}}) {
        FramedRowSource page(picture, 1, 1, frame);
        EXPECT_FALSE(page.ok()) << frame.width << "x" << frame.height;
    }
}

}  // namespace
