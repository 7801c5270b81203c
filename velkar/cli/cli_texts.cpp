/*
 * Turns the console tool's English messages into Chinese when that language is selected, and
 * formats and measures the resulting text. The English text itself is the lookup key, so a message
 * without an entry still comes out, in English. Tr searches the table that CliTextPairs joins from
 * the messages here and the help texts kept elsewhere. Format fills in a printf-style text, and
 * DisplayWidth gives the number of terminal columns it takes, which differs from its byte count
 * once Chinese is involved.
 */
#include "velkar/cli/cli_texts.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "velkar/shell/lang_table.h"
#include "velkar/shell/text_utf.h"

namespace {

// Tells whether a character takes two terminal columns. The ranges cover Hangul, CJK ideographs
// with their punctuation, and fullwidth forms such as the comma U+FF0C; halfwidth forms from
// U+FF61 on stay outside and count as one.
bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) ||
           (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || c >= 0x20000;
}

// Each key must equal the text passed to Tr byte for byte, including leading and trailing spaces
// as in "no such key; keys are ", so rewording a message means changing its key here too. The
// Chinese text has to keep the same conversions in the same order and types, because one argument
// list must fit both languages; a literal percent sign stays doubled. Entries need no sorting,
// since the search is linear.
const std::vector<TextPair> kTexts = {
    {"--dry-run and --output - would both write to standard output",
     "--dry-run 和 --output - 都会写入标准输出，不能同时使用"},
    {"unknown option %s", "未知选项 %s"},
    {"%s: unknown option %s", "%s: 未知选项 %s"},
    {"unknown command '%s'", "未知命令 '%s'"},
    {"; did you mean %s?", "；您是否指 %s？"},
    {"no command given (velkar-cli --help lists the commands)",
     "未给出命令（velkar-cli --help 会列出所有命令）"},
    {"%s: not expected here: %s", "%s: 此处不应出现: %s"},
    {"%s: is a directory, not a file", "%s: 是目录，不是文件"},
    {"%s: no USB printer with this identity is attached (see velkar-cli ports)",
     "%s: 没有连接具有此标识的 USB 打印机（参见 velkar-cli ports）"},
    {"queue %s: %s cannot be reached", "打印队列 %s: 无法连接%s"},
    {"queue %s: no such print queue (velkar-cli ports lists them)",
     "打印队列 %s: 没有这个打印队列（velkar-cli ports 会列出所有队列）"},
    {"queue %s: %s did not tell the queue's state", "打印队列 %s: %s未告知队列的状态"},
    {"queue %s is stopped: it holds its jobs until it is started again",
     "打印队列 %s 已停止: 重新启动之前它会保留其中的任务"},
    {"queue %s is rejecting jobs", "打印队列 %s 正在拒绝任务"},
    {"queue %s is offline", "打印队列 %s 处于脱机状态"},
    {"queue %s is in an error state", "打印队列 %s 处于错误状态"},
    {"queue %s still holds earlier jobs (%u); nothing is sent beside them",
     "打印队列 %s 中仍有先前的任务（%u 个）；不会在它们之外另行发送"},
    {"queue %s: %s did not take the job: %s", "打印队列 %s: %s未接受该任务: %s"},
    {"queue %s: the job was not printed", "打印队列 %s: 任务未打印"},
    {"%s cannot be reached: the print queues are not listed", "无法连接%s: 未列出打印队列"},
    {"the print system (cupsd)", "打印系统（cupsd）"},
    {"the print spooler", "打印后台处理程序"},
    {"note: %s is sent last: it changes how the printer is reached",
     "注意: %s 最后发送: 它会改变连接打印机的方式"},
    {"%zu of %zu sent; not sent: %s", "已发送 %zu 个（共 %zu 个）；未发送: %s"},
    {"%lld to %lld", "%lld 到 %lld"},
    {"0x%04llX to 0x%04llX", "0x%04llX 到 0x%04llX"},
    {", or ", "，或 "},
    {"'%s' is not a whole number (%s)", "'%s' 不是整数（%s）"},
    {"%s is out of range (%s)", "%s 超出范围（%s）"},
    {"'%s' is not an IPv4 address (four numbers 0 to 255 joined by dots)",
     "'%s' 不是 IPv4 地址（以点分隔的四个 0 到 255 之间的数）"},
    {"%s: nothing to send; give one of%s (or --defaults to send the defaults)",
     "%s: 没有要发送的内容；请给出以下之一:%s（或用 --defaults 发送默认值）"},
    {"%s: %ld bytes; a job takes at most %u bytes", "%s: %ld 字节；一个任务最多 %u 字节"},
    {"%s:%d: [%s] %s: %s; nothing was sent", "%s:%d: [%s] %s: %s；未发送任何内容"},
    {"%s %s: %s; nothing was sent", "%s %s: %s；未发送任何内容"},
    {"  (job %zu of %zu)", "  (第 %zu 个任务，共 %zu 个)"},
    {"%5.1f%%  %llu of %llu bytes", "%5.1f%%  %llu / %llu 字节"},
    {"%s: %ju bytes; a firmware image has %ju to %ju bytes",
     "%s: %ju 字节；固件映像应为 %ju 到 %ju 字节"},
    {"%s: cannot create: %s", "%s: 无法创建: %s"},
    {"%s: cannot open", "%s: 无法打开"},
    {"%s: cannot open: %s", "%s: 无法打开: %s"},
    {"%s: cannot read", "%s: 无法读取"},
    {"%s: cannot write", "%s: 无法写入"},
    {"%s: larger than a profile can be", "%s: 超出配置文件的大小上限"},
    {"%s: no key is set, so there is nothing to send", "%s: 没有设置任何键，没有要发送的内容"},
    {"%s: no such file", "%s: 文件不存在"},
    {"%s: not a BMP file of 1, 4, 8 or 24 bits without compression",
     "%s: 不是 1、4、8 或 24 位的未压缩 BMP 文件"},
    {"%s: the length field (bytes 4 to 7) says %u bytes, the file has %ju",
     "%s: 长度字段（第 4 到 7 字节）为 %u 字节，文件实际为 %ju 字节"},
    {"%s: too large for the logo memory command", "%s: 图像过大，无法放入图标下载命令"},
    {"%zu files; at most %zu logos", "%zu 个文件；最多 %zu 个图标"},
    {"%zu printers found", "找到 %zu 台打印机"},
    {"'%s' is none of %s", "'%s' 不是以下之一: %s"},
    {"'%s' is not true or false", "'%s' 不是 true 或 false"},
    {"--dry-run and --output go with commands that send",
     "--dry-run 和 --output 只能用于发送数据的命令"},
    {"--port is required, e.g. --port tcp:192.168.1.87 (or --dry-run)",
     "需要 --port，例如 --port tcp:192.168.1.87（或使用 --dry-run）"},
    {"1 printer found", "找到 1 台打印机"},
    {"DEVICE", "设备"},
    {"KIND", "类型"},
    {"PORT", "端口"},
    {"USB ID", "USB 标识"},
    {"com: baud rate not in the list of serial speeds", "com: 波特率不在串口速率列表中"},
    {"com: needs a device", "com: 需要设备"},
    {"com: parity must be none, odd or even", "com: 校验必须为 none、odd 或 even"},
    {"config: not a hex payload (pairs of hex digits): %s",
     "config: 不是十六进制数据（成对的十六进制数字）: %s"},
    {"config: the payload is longer than 65534 bytes", "config: 数据超过 65534 字节"},
    {"connect %s: %s", "连接 %s: %s"},
    {"job %zu of %zu: ", "第 %zu 个任务（共 %zu 个）: "},
    {"keys belong in a page section such as [basic]", "键必须放在页面段中，例如 [basic]"},
    {"needs %zu hex bytes separated by ':'", "需要 %zu 个以 ':' 分隔的十六进制字节"},
    {"needs a text in quotes", "需要加引号的文本"},
    {"needs a text or a number", "需要文本或数字"},
    {"needs eight 0 or 1, box 1 first", "需要八个 0 或 1，第 1 位在前"},
    {"needs true or false", "需要 true 或 false"},
    {"no network interface could broadcast the search", "没有网络接口能够发送搜索广播"},
    {"no network interface with an IPv4 address: nothing to search on",
     "没有带 IPv4 地址的网络接口，无法搜索"},
    {"no such key; keys are ", "没有这个键；可用的键: "},
    {"no such page; pages are ", "没有这个页面；可用的页面: "},
    {"not 1..255 or all: %s", "不是 1..255 或 all: %s"},
    {"not on or off: %s", "不是 on 或 off: %s"},
    {"open %s failed", "打开 %s 失败"},
    {"open %s: %s", "打开 %s: %s"},
    {"parallel", "并口"},
    {"port must start with tcp:, com:, usb:, lpt: or queue:",
     "端口必须以 tcp:、com:、usb:、lpt: 或 queue: 开头"},
    {"queue", "打印队列"},
    {"resolve %s: no IPv4 address for this name", "解析 %s: 此名称没有 IPv4 地址"},
    {"serial", "串口"},
    {"tcp: needs a host", "tcp: 需要主机名或地址"},
    {"tcp: port must be 1..65535", "tcp: 端口必须为 1..65535"},
    {"the job was refused", "任务被拒绝"},
    {"the search could not start: %s", "搜索无法启动: %s"},
    {"try '%s'", "请尝试 '%s'"},
    {"usb", "USB 打印机"},
    {"usb:, lpt: and queue: need a name", "usb:、lpt: 和 queue: 需要名称"},
    {"waiting: the serial port has taken nothing for 5 s (the printer holds it with XOFF, or "
     "nothing reads the port)",
     "等待中: 串口已有 5 秒未接收数据（打印机发送了 XOFF，或没有设备在读取此端口）"},
    {"warning: %s", "警告: %s"},
    {"write to %s: %s", "写入 %s: %s"},
    {"write to %s: the port stopped taking data (--timeout %d s ran out)",
     "写入 %s: 端口不再接收数据（--timeout %d 秒已到）"},
    {"write to %s: the port stopped taking data", "写入 %s: 端口不再接收数据"},
};

}  // namespace

// The language is checked on each call, so a change takes effect with the next message. The result
// is either the caller's own pointer or one from the table, so it must not be kept longer than the
// argument lives.
const char* Tr(const char* english) {
    if (CurrentLanguage != LANG_CHINESE) return english;
    for (const TextPair& pair : CliTextPairs()) {
        // The first match wins, so an entry in kTexts takes precedence over a help text with the
        // same English.
        if (std::strcmp(pair.english, english) == 0) return pair.chinese;
    }
    return english;
}

// Returns a copy, so the result does not depend on the lifetime of the argument.
std::string Tr(const std::string& english) { return Tr(english.c_str()); }

// The compiler is not told here that this is a printf-style function, so the caller must make sure
// that the arguments match the conversions in number and type.
std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass uses up its argument list, so it gets a copy and args stays fresh for the
    // writing pass.
    va_copy(copy, args);
    // With a null buffer and size 0 nothing is written; the return value is the length needed
    // without the terminator, or negative on an encoding error, which ends in an empty string.
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    // The extra byte is for the terminator, which lands on the string's own closing null. Without
    // the + 1 the last character would be cut off.
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    return text;
}

// For example "PORT" and "端口" both give 4, so columns padded by this width line up in either
// language.
size_t DisplayWidth(const std::string& text) {
    const std::u16string units = Utf8ToUtf16(text);
    size_t width = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size();
        // Joins a surrogate pair into one character and steps past its second half: D840 DC00
        // becomes 0x10000 + 0x10000 + 0 = 0x20000, which is wide. Counted separately, the halves
        // of a narrow character such as U+1D400 would add 2 instead of 1.
        if (pair) c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        width += IsWide(c) ? 2 : 1;
    }
    return width;
}

// The joined table is built on the first call and then kept, so references to it stay valid. That
// first call must come after kTexts has been initialized, hence not from another file's static
// initializer, or the messages would be missing for the whole run.
const std::vector<TextPair>& CliTextPairs() {
    static const std::vector<TextPair> all = [] {
        std::vector<TextPair> pairs = kTexts;
        const std::vector<TextPair>& help = CliHelpTextPairs();
        pairs.insert(pairs.end(), help.begin(), help.end());
        return pairs;
    }();
    return all;
}
