// Download page through its real dialog: files made by the test in, bytes at a loopback
// listener out. The file choice is answered in the dialog's place, except in one test that
// drives the real open-file dialog.
#include <gtest/gtest.h>

#include "velkar/shell/windows_headers_win.h"
#include <dlgs.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "page_harness_win.h"
#include "tests/velkar/download/bmp_fixture.h"
#include "velkar/app/dialog_util_win.h"
#include "velkar/app/file_chooser_win.h"
#include "velkar/app/pages/page_dialogs_win.h"
#include "velkar/download/download_texts.h"
#include "velkar/download/firmware.h"
#include "velkar/download/nvlogo.h"
#include "velkar/resources/resource.h"
#include "velkar/shell/lang_table.h"
#include "velkar/shell/text_utf.h"

namespace {

// The answers the user gives in the file dialog, in order (an empty one cancels), and the
// filters the page asked with.
std::deque<std::u16string> g_answers;
std::vector<std::u16string> g_filters;

// Stands in for the open-file dialog. The filter is recorded before the answer is looked up, so a
// cancelled request is recorded too, as "text|pattern". A queue that has run out answers like an
// empty entry, which is a cancel.
std::u16string AnswerFromList(HWND, const FileFilter& filter) {
    g_filters.push_back(std::u16string(filter.text) + u"|" + filter.pattern);
    if (g_answers.empty()) return {};
    std::u16string answer = g_answers.front();
    g_answers.pop_front();
    return answer;
}

// Puts the test's answers in the file dialog's place for one test.
class ChosenFiles {
public:
    // SetFileChooser hands back the chooser it replaces, and the destructor reinstates it.
    // Clearing both lists keeps answers and filters left by an earlier test out of this one.
    ChosenFiles() : before_(SetFileChooser(AnswerFromList)) {
        g_answers.clear();
        g_filters.clear();
    }
    ~ChosenFiles() { SetFileChooser(before_); }

private:
    FileChooser before_;
};

std::u16string Text(const std::filesystem::path& path) { return path.u16string(); }

// A firmware image of `size` bytes whose offsets 4..7 hold `stored`, little-endian.
std::vector<uint8_t> FirmwareImage(size_t size, uint32_t stored) {
    std::vector<uint8_t> image(size);
    // The pattern starts 01 0E 1B 28 and repeats only after 256 bytes, so shifted or swapped bytes
    // show up in a comparison.
    for (size_t i = 0; i < size; ++i) image[i] = uint8_t(i * 13 + 1);
    // Overwrites the pattern at offsets 4 to 7, so `size` must be at least 8. A stored value of
    // 300 gives 2C 01 00 00.
    for (int i = 0; i < 4; ++i) image[4 + i] = uint8_t(stored >> (8 * i));
    return image;
}

std::vector<std::u16string> ListItems(HWND page) {
    std::vector<std::u16string> items;
    const auto count =
        static_cast<int>(SendDlgItemMessageW(page, IDC_DOWNLOAD_LOGOS, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        // LB_GETTEXT is given no buffer size, so the paths a test adds must fit in MAX_PATH
        // characters.
        wchar_t text[MAX_PATH + 1] = {};
        SendDlgItemMessageW(page, IDC_DOWNLOAD_LOGOS, LB_GETTEXT, i,
                            reinterpret_cast<LPARAM>(text));
        items.emplace_back(AsU16(text));
    }
    return items;
}

// Gives LB_ERR, which is -1, when no item is selected.
int SelectedItem(HWND page) {
    return static_cast<int>(SendDlgItemMessageW(page, IDC_DOWNLOAD_LOGOS, LB_GETCURSEL, 0, 0));
}

bool DeleteEnabled(HWND page) { return IsWindowEnabled(GetDlgItem(page, IDC_DOWNLOAD_DELETE)); }

// The answer is queued before the press because the page asks for the file while it handles the
// button. A ChosenFiles must be alive, or the real dialog would open. Adding sends nothing to the
// printer, hence the 0.
void AddLogo(PageHarness& harness, HWND page, const std::filesystem::path& file) {
    g_answers.push_back(Text(file));
    EXPECT_TRUE(harness.Press(page, IDC_DOWNLOAD_ADD, 0).empty());
}

// A 24-bit picture of 10 x 10 with a dark diagonal band, and a 1-bit one of 17 x 9 whose
// left part is black: blocks of different sizes, so order and form both show.
std::vector<uint8_t> DitheredLogo() {
    // Starts all white. Pixels less than 3 away from the diagonal turn into one of three greys by
    // column, 303030, 606060 or 909090, so the picture is more than plain black and white.
    BmpFixture s = Uniform24(10, 10, 0xFFFFFF);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            if (std::abs(x - y) < 3) s.pixels[size_t(y) * 10 + x] = 0x303030 * uint32_t(1 + x % 3);
    return MakeBmp(s);
}

std::vector<uint8_t> PaletteLogo() {
    BmpFixture s;
    s.width = 17, s.height = 9, s.bitDepth = 1;
    s.palette = {0xFFFFFF, 0x000000};
    // Pixels are palette indexes here, with 1 for black. The black part is 6, 7 or 8 pixels wide
    // in turn from row to row, so rows that are swapped or flipped change the result.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 17; ++x) s.pixels.push_back(x < 6 + y % 3 ? 1 : 0);
    return MakeBmp(s);
}

TEST(DownloadPage, FirmwareFileIsSentAsTheBuilderMakesIt) {
    ChosenFiles chosen;
    ScratchDir dir;
    PageHarness harness;
    HWND page = harness.Create(CreateDownloadPage);
    ASSERT_NE(page, nullptr);
    // Chosen through the browse button, then a path typed by hand.
    const std::vector<uint8_t> image = FirmwareImage(4000, 4000);
    const std::filesystem::path chosenFile = dir.Write("chosen.bin", image);
    // The answer has to be waiting before Browse is pressed.
    g_answers.push_back(Text(chosenFile));
    harness.Press(page, IDC_DOWNLOAD_BROWSE, 0);
    EXPECT_EQ(ControlText(page, IDC_DOWNLOAD_FIRMWARE_PATH), Text(chosenFile));
    EXPECT_EQ(g_filters, std::vector<std::u16string>{u"Firmware(.bin)|*.bin"});
    std::vector<ByteVec> sent = harness.Press(page, IDC_DOWNLOAD_UPDATE, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], BuildFirmwareCommand(image.data(), image.size()));

    // The smallest image, with the head the printer reads.
    const std::filesystem::path typed = dir.Write("typed.bin", FirmwareImage(256, 256));
    TypeText(page, IDC_DOWNLOAD_FIRMWARE_PATH, Text(typed));
    sent = harness.Press(page, IDC_DOWNLOAD_UPDATE, 1);
    ASSERT_EQ(sent.size(), 1u);
    // Six bytes of head and the 256 bytes of the image.
    ASSERT_EQ(sent[0].size(), 262u);
    // After 1F 75 the bytes 00 00 01 00 read as 256 with the high byte first, although the image
    // stores its own length low byte first. 01 0E 1B 28 is the start of the image pattern.
    EXPECT_EQ(Hex(ByteVec(sent[0].begin(), sent[0].begin() + 10)),
              "1F 75 00 00 01 00 01 0E 1B 28 ");
    harness.TakeStatusTexts();

    // Cancelling the chooser leaves the path as it was.
    harness.Press(page, IDC_DOWNLOAD_BROWSE, 0);
    // The one queued answer was used up by the first Browse, so this press met an empty queue and
    // was cancelled.
    EXPECT_EQ(ControlText(page, IDC_DOWNLOAD_FIRMWARE_PATH), Text(typed));
    DestroyWindow(page);
}

TEST(DownloadPage, FirmwareRefusalsShowTheirTextAndSendNothing) {
    ScratchDir dir;
    // The files are written while the table is built. The two files of a wrong size, one byte
    // below 256 and one byte above 1048576, store their true length, so only the size can be the
    // reason for refusing them. The swapped file has a good size, but its stored bytes 00 00 01 2C
    // give 300 only when read high byte first.
    const struct {
        const char* name;
        std::u16string path;
        FirmwareStatus status;
    } cases[] = {
        {"empty path", u"", FirmwareStatus::FileNotExist},
        {"no such file", Text(dir.Path("missing.bin")), FirmwareStatus::FileNotExist},
        {"too small", Text(dir.Write("small.bin", FirmwareImage(255, 255))),
         FirmwareStatus::FileSizeInvalid},
        {"too large", Text(dir.Write("large.bin", FirmwareImage(1048577, 1048577))),
         FirmwareStatus::FileSizeInvalid},
        {"length big-endian", Text(dir.Write("swapped.bin", FirmwareImage(300, 0x2C010000))),
         FirmwareStatus::FileChksumFailed},
    };
    PageHarness harness;
    HWND page = harness.Create(CreateDownloadPage);
    ASSERT_NE(page, nullptr);
    // All cases share one page. The status texts are taken after each press, so every comparison
    // sees the lines of its own case.
    for (const auto& c : cases) {
        TypeText(page, IDC_DOWNLOAD_FIRMWARE_PATH, c.path);
        EXPECT_TRUE(harness.Press(page, IDC_DOWNLOAD_UPDATE, 0).empty()) << c.name;
        // Only the refusal: a queued job would add the port writer's lines.
        EXPECT_EQ(harness.TakeStatusTexts(),
                  std::vector<std::u16string>{FirmwareStatusText(c.status)})
            << c.name;
    }
    // Refusals appear as status texts and not as message boxes.
    EXPECT_TRUE(harness.TakeMessageBoxes().empty());

    // A file another program holds open: the page asks for it alone.
    const std::filesystem::path held = dir.Write("held.bin", FirmwareImage(300, 300));
    // Share mode 0 makes every other open of the file fail until the handle is closed. The image
    // itself is valid, so the refusal can only come from the open.
    HANDLE other = CreateFileW(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(other, INVALID_HANDLE_VALUE);
    TypeText(page, IDC_DOWNLOAD_FIRMWARE_PATH, Text(held));
    EXPECT_TRUE(harness.Press(page, IDC_DOWNLOAD_UPDATE, 0).empty());
    EXPECT_EQ(harness.TakeStatusTexts(), std::vector<std::u16string>{u"File Open Failed"});
    CloseHandle(other);

    // The page was created in English and stays open. The Chinese text below therefore shows that
    // a refusal is worded in the language current at the press, not the one current at creation.
    CurrentLanguage = LANG_CHINESE;
    TypeText(page, IDC_DOWNLOAD_FIRMWARE_PATH, Text(dir.Path("swapped.bin")));
    harness.Press(page, IDC_DOWNLOAD_UPDATE, 0);
    EXPECT_EQ(harness.TakeStatusTexts(), std::vector<std::u16string>{u"文件效验失败"});
    CurrentLanguage = LANG_ENGLISH;
    DestroyWindow(page);
}

TEST(DownloadPage, LogosAreDownloadedAndPrintedAsTheBuildersMakeThem) {
    ChosenFiles chosen;
    ScratchDir dir;
    const std::filesystem::path dithered = dir.Write("dithered.bmp", DitheredLogo());
    const std::filesystem::path palette = dir.Write("palette.bmp", PaletteLogo());
    PageHarness harness;
    HWND page = harness.Create(CreateDownloadPage);
    ASSERT_NE(page, nullptr);
    AddLogo(harness, page, dithered);
    AddLogo(harness, page, palette);
    EXPECT_EQ(g_filters,
              (std::vector<std::u16string>{u"Bitmap(.bmp)|*.bmp", u"Bitmap(.bmp)|*.bmp"}));
    EXPECT_EQ(ListItems(page), (std::vector<std::u16string>{Text(dithered), Text(palette)}));

    // The paths are given in the order of the list, because the command carries the images in that
    // order.
    const LogoCommand expected = BuildLogoDownloadCommand({dithered, palette});
    // Checked before the bytes are used: comparing against a command the builder refused would
    // prove nothing.
    ASSERT_EQ(expected.status, LogoStatus::Ok);
    std::vector<ByteVec> sent = harness.Press(page, IDC_DOWNLOAD_DOWNLOAD, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], ByteVec(expected.bytes.get(), expected.bytes.get() + expected.length));
    // FS q with two images: 10 x 10 is 2 x 2 blocks of 8, 17 x 9 is 3 x 2.
    ASSERT_EQ(sent[0].size(), 3u + 36 + 52);
    // Each image is four bytes of size and then 8 bytes per block: 4 + 2 * 2 * 8 = 36 for the
    // first and 4 + 3 * 2 * 8 = 52 for the second. Sizes round up to whole blocks, so 10 pixels
    // take 2 and 17 take 3. The second image starts at 3 + 36 = 39, where the next check reads.
    EXPECT_EQ(Hex(ByteVec(sent[0].begin(), sent[0].begin() + 7)), "1C 71 02 02 00 02 00 ");
    EXPECT_EQ(Hex(ByteVec(sent[0].begin() + 39, sent[0].begin() + 43)), "03 00 02 00 ");

    sent = harness.Press(page, IDC_DOWNLOAD_PRINT, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], BuildLogoPrintSequence());
    // 255 commands of four bytes, one for each number from 1 to 255. The sequence does not depend
    // on how many logos were downloaded, which is two here.
    ASSERT_EQ(sent[0].size(), 1020u);
    EXPECT_EQ(Hex(ByteVec(sent[0].begin(), sent[0].begin() + 8)), "1C 70 01 00 1C 70 02 00 ");
    EXPECT_EQ(Hex(ByteVec(sent[0].end() - 4, sent[0].end())), "1C 70 FF 00 ");
    DestroyWindow(page);
}

TEST(DownloadPage, LogoRefusalsShowTheirTextAndSendNothing) {
    ChosenFiles chosen;
    ScratchDir dir;
    PageHarness harness;
    HWND page = harness.Create(CreateDownloadPage);
    ASSERT_NE(page, nullptr);
    // Download with an empty list is refused before anything is sent.
    EXPECT_TRUE(harness.Press(page, IDC_DOWNLOAD_DOWNLOAD, 0).empty());
    EXPECT_EQ(harness.TakeStatusTexts(), std::vector<std::u16string>{u"Please Add A LOGO"});

    // The second of three is no bitmap: its path is named, and no logo goes out.
    const std::filesystem::path good = dir.Write("good.bmp", DitheredLogo());
    // Eight bytes of text that do not begin with the "BM" a bitmap file starts with. The file name
    // ends in .bmp, so the refusal has to come from the content.
    const std::filesystem::path bad =
        dir.Write("notes.bmp", {'n', 'o', 't', ' ', 'a', ' ', 'B', 'M'});
    // A good logo stands before the bad one, so a page that sent images one by one would already
    // have sent the first.
    AddLogo(harness, page, good);
    AddLogo(harness, page, bad);
    AddLogo(harness, page, good);
    EXPECT_TRUE(harness.Press(page, IDC_DOWNLOAD_DOWNLOAD, 0).empty());
    EXPECT_EQ(harness.TakeStatusTexts(),
              std::vector<std::u16string>{u"Read Bitmap Failed: " + Text(bad)});
    // A refused download leaves the list as it was, so the user can remove the bad file and try
    // again.
    EXPECT_EQ(ListItems(page).size(), 3u);

    CurrentLanguage = LANG_CHINESE;
    harness.Press(page, IDC_DOWNLOAD_DOWNLOAD, 0);
    EXPECT_EQ(harness.TakeStatusTexts(),
              std::vector<std::u16string>{LogoStatusText(LogoStatus::ReadFailed, Text(bad))});
    CurrentLanguage = LANG_ENGLISH;
    EXPECT_TRUE(harness.TakeMessageBoxes().empty());
    DestroyWindow(page);
}

TEST(DownloadPage, AddAndDeleteKeepASelectionAndEnableDelete) {
    ChosenFiles chosen;
    PageHarness harness;
    HWND page = harness.Create(CreateDownloadPage);
    ASSERT_NE(page, nullptr);
    // Delete follows the list: disabled while it is empty, enabled once there is an item.
    EXPECT_FALSE(DeleteEnabled(page));
    // Cancelled: nothing added.
    harness.Press(page, IDC_DOWNLOAD_ADD, 0);
    EXPECT_TRUE(ListItems(page).empty());
    EXPECT_FALSE(DeleteEnabled(page));

    // Paths are only kept here; the files are read at Download.
    AddLogo(harness, page, u"C:\\logos\\a.bmp");
    EXPECT_EQ(SelectedItem(page), 0);
    EXPECT_TRUE(DeleteEnabled(page));
    // Item 0 stays selected while two more are added, so the check after them shows that only the
    // addition to an empty list moved the selection.
    SendDlgItemMessageW(page, IDC_DOWNLOAD_LOGOS, LB_SETCURSEL, 0, 0);
    AddLogo(harness, page, u"C:\\logos\\b.bmp");
    AddLogo(harness, page, u"C:\\logos\\b.bmp");  // the same path may stand twice
    EXPECT_EQ(SelectedItem(page), 0);
    EXPECT_EQ(ListItems(page), (std::vector<std::u16string>{
                                   u"C:\\logos\\a.bmp", u"C:\\logos\\b.bmp", u"C:\\logos\\b.bmp"}));

    // The last item removed: the new last one is selected.
    SendDlgItemMessageW(page, IDC_DOWNLOAD_LOGOS, LB_SETCURSEL, 2, 0);
    // Index 2 of three goes, so the selection falls back to index 1.
    harness.Press(page, IDC_DOWNLOAD_DELETE, 0);
    EXPECT_EQ(ListItems(page).size(), 2u);
    EXPECT_EQ(SelectedItem(page), 1);
    // A middle item removed: the one after it takes its place and the selection.
    SendDlgItemMessageW(page, IDC_DOWNLOAD_LOGOS, LB_SETCURSEL, 0, 0);
    harness.Press(page, IDC_DOWNLOAD_DELETE, 0);
    EXPECT_EQ(ListItems(page), std::vector<std::u16string>{u"C:\\logos\\b.bmp"});
    EXPECT_EQ(SelectedItem(page), 0);

    // Nothing selected: the refusal, and the list stays.
    SendDlgItemMessageW(page, IDC_DOWNLOAD_LOGOS, LB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // Drops lines from the earlier steps, so that the next check sees the refusal alone.
    harness.TakeStatusTexts();
    harness.Press(page, IDC_DOWNLOAD_DELETE, 0);
    EXPECT_EQ(harness.TakeStatusTexts(), std::vector<std::u16string>{u"Please Select A File"});
    EXPECT_EQ(ListItems(page).size(), 1u);

    // Removing the only item leaves nothing to select, and Delete must be disabled again.
    SendDlgItemMessageW(page, IDC_DOWNLOAD_LOGOS, LB_SETCURSEL, 0, 0);
    harness.Press(page, IDC_DOWNLOAD_DELETE, 0);
    EXPECT_TRUE(ListItems(page).empty());
    EXPECT_FALSE(DeleteEnabled(page));
    DestroyWindow(page);
}

// The real open-file dialog, answered by typing the path into its name box.
struct DialogAnswer {
    std::u16string path;
    std::u16string filterShown;
    bool answered = false;
};
// Global because a timer callback has no parameter for data of its own: the test puts the path in,
// the callback puts the filter and the flag in.
DialogAnswer g_dialog;

// Every standard dialog has the class #32770, the page and message boxes included, so the
// ComboBoxEx32 name box is what tells the open-file dialog apart. Returning FALSE ends the
// enumeration at the first match; without a match `found` stays null.
BOOL CALLBACK FindOpenDialog(HWND window, LPARAM found) {
    wchar_t name[32] = {};
    GetClassNameW(window, name, 32);
    if (std::wstring(name) == L"#32770" && IsWindowVisible(window) &&
        FindWindowExW(window, nullptr, L"ComboBoxEx32", nullptr) != nullptr) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// The dialog is modal and keeps this thread inside its own message loop. That loop still
// dispatches thread timers, so the callback can answer the dialog while the test waits in Press.
void CALLBACK AnswerOpenDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindOpenDialog, reinterpret_cast<LPARAM>(&dialog));
    // The dialog is not up yet; the timer keeps running and tries again 50 ms later.
    if (dialog == nullptr) return;
    // Stopped before the answer is given, so that the dialog is answered only once.
    KillTimer(nullptr, timer);
    HWND box = FindWindowExW(dialog, nullptr, L"ComboBoxEx32", nullptr);
    // The name box is nested: a ComboBoxEx32 holds a ComboBox, which holds the Edit that takes the
    // text.
    HWND combo = FindWindowExW(box, nullptr, L"ComboBox", nullptr);
    HWND edit = FindWindowExW(combo, nullptr, L"Edit", nullptr);
    wchar_t filter[128] = {};
    // cmb1, from dlgs.h, is the dialog's file type list; its text is the filter now chosen.
    GetDlgItemTextW(dialog, cmb1, filter, 128);
    g_dialog.filterShown = AsU16(filter);
    SetWindowTextW(edit, AsWide(g_dialog.path.c_str()));
    g_dialog.answered = true;
    // Posted and not sent, so this callback returns before the dialog acts on OK and closes.
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

TEST(DownloadPage, BrowseUsesTheSystemOpenFileDialog) {
    ScratchDir dir;
    const std::filesystem::path file = dir.Write("update.bin", FirmwareImage(300, 300));
    PageHarness harness;
    HWND page = harness.Create(CreateDownloadPage);
    ASSERT_NE(page, nullptr);
    g_dialog = DialogAnswer{};
    g_dialog.path = Text(file);
    // Started before the press, because Press does not come back until the dialog has closed.
    // Without a window the ID argument is ignored, and the ID to stop the timer with is the one
    // returned.
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, AnswerOpenDialog);
    harness.Press(page, IDC_DOWNLOAD_BROWSE, 0);
    // Needed when no dialog was found; after an answer the callback has already stopped the timer.
    KillTimer(nullptr, timer);
    EXPECT_TRUE(g_dialog.answered);
    EXPECT_EQ(g_dialog.filterShown, u"Firmware(.bin)");
    // Compared as files and not as text, since the dialog may return the same path spelled
    // differently, in letter case for example.
    EXPECT_TRUE(std::filesystem::equivalent(ControlText(page, IDC_DOWNLOAD_FIRMWARE_PATH), file));
    harness.TakeMessageBoxes();
    DestroyWindow(page);
}

// Pairs each button with the language table key of its tooltip. A key must exist in the table,
// which ExpectToolTips checks first.
const LangText kDownloadTips[] = {
    {IDC_DOWNLOAD_UPDATE, u"ToolTip_IDCDL_BTNUPDATEFIRMWARE"},
    {IDC_DOWNLOAD_ADD, u"ToolTip_IDCDL_BTNADDLOGO"},
    {IDC_DOWNLOAD_DELETE, u"ToolTip_IDCDL_BTNREMOVELOGO"},
    {IDC_DOWNLOAD_DOWNLOAD, u"ToolTip_IDCDL_BTNDOWNLOADLOGO"},
    {IDC_DOWNLOAD_PRINT, u"ToolTip_IDCDL_BTNPRINTLOGO"},
};

// GetLangText follows CurrentLanguage, so the same helper serves both languages. The null check
// comes before the comparison because a string cannot be compared with a null pointer; its ASSERT
// leaves only this helper, not the calling test.
void ExpectToolTips(HWND page) {
    for (const LangText& tip : kDownloadTips) {
        ASSERT_NE(GetLangText(tip.key), nullptr);
        EXPECT_EQ(ToolTipText(page, tip.id), GetLangText(tip.key)) << tip.id;
    }
}

TEST(DownloadPage, TextsInBothLanguages) {
    PageHarness harness;
    HWND page = harness.Create(CreateDownloadPage);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(ControlText(page, IDC_DOWNLOAD_FIRMWARE_LABEL), u"Select Printer Firmware");
    EXPECT_EQ(ControlText(page, IDC_DOWNLOAD_BROWSE), u"···");
    EXPECT_EQ(ControlText(page, IDC_DOWNLOAD_DOWNLOAD), u"Download");
    EXPECT_EQ(ControlText(page, IDC_DOWNLOAD_FIRMWARE_PATH), u"");
    ExpectToolTips(page);
    // One tooltip is also checked against a fixed text, as the helper reads the same table as the
    // page and would not notice a wrong entry.
    EXPECT_EQ(ToolTipText(page, IDC_DOWNLOAD_PRINT),
              u"Command the printer to print LOGO has been stored");
    SavePageImageIfAsked(page, L"download_en");
    DestroyWindow(page);

    // The language changes while no page exists, so the second page is created in Chinese.
    CurrentLanguage = LANG_CHINESE;
    page = harness.Create(CreateDownloadPage);
    EXPECT_EQ(ControlText(page, IDC_DOWNLOAD_FIRMWARE_LABEL), u"选择打印机固件");
    EXPECT_EQ(ControlText(page, IDC_DOWNLOAD_UPDATE), u"更新");
    EXPECT_EQ(ControlText(page, IDC_DOWNLOAD_ADD), u"添加");
    EXPECT_EQ(ControlText(page, IDC_DOWNLOAD_PRINT), u"打印");
    ExpectToolTips(page);
    EXPECT_EQ(ToolTipText(page, IDC_DOWNLOAD_PRINT), u"命令打印机打印已存储的LOGO");
    SavePageImageIfAsked(page, L"download_zh");
    CurrentLanguage = LANG_ENGLISH;
    DestroyWindow(page);
}

}  // namespace
