#include "velkar/cli/cli_texts.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "velkar/shell/lang_table.h"

namespace {

const std::vector<TextPair> kTexts = {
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
    {"%s: nothing to send; give one of%s", "%s: 没有要发送的内容；请给出以下之一:%s"},
    {"%s: the length field (bytes 4 to 7) says %u bytes, the file has %ju",
     "%s: 长度字段（第 4 到 7 字节）为 %u 字节，文件实际为 %ju 字节"},
    {"%s: too large for the logo memory command", "%s: 图像过大，无法放入图标下载命令"},
    {"%s:%d: [%s]: refused, nothing was sent", "%s:%d: [%s]: 被拒绝，未发送任何内容"},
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
    {"open %s failed", "打开 %s 失败"},
    {"open %s: %s", "打开 %s: %s"},
    {"parallel", "并口"},
    {"queue", "打印队列"},
    {"resolve %s: no IPv4 address for this name", "解析 %s: 此名称没有 IPv4 地址"},
    {"serial", "串口"},
    {"the job was refused", "任务被拒绝"},
    {"the search could not start: %s", "搜索无法启动: %s"},
    {"try '%s'", "请尝试 '%s'"},
    {"usb", "USB 打印机"},
    {"waiting: the serial port has taken nothing for 5 s (the printer holds it with XOFF, or "
     "nothing reads the port)",
     "等待中: 串口已有 5 秒未接收数据（打印机发送了 XOFF，或没有设备在读取此端口）"},
    {"warning: %s", "警告: %s"},
    {"write to %s: %s", "写入 %s: %s"},
    {"write to %s: the port stopped taking data", "写入 %s: 端口不再接收数据"},
};

}  // namespace

const char* Tr(const char* english) {
    if (CurrentLanguage != LANG_CHINESE) return english;
    for (const TextPair& pair : kTexts) {
        if (std::strcmp(pair.english, english) == 0) return pair.chinese;
    }
    return english;
}

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    return text;
}

const std::vector<TextPair>& CliTextPairs() { return kTexts; }
