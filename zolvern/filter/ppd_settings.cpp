#include "zolvern/filter/ppd_settings.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool InRange(float order, float lo, float hi) {
    // A NaN order compares false both ways and so never matches.
    return lo <= order && order <= hi;
}

// The options in the PPD reader's order. libcups keeps one option cursor per PPD, and a
// look-up by keyword (ppdFindMarkedChoice makes one) moves it to the first option of that
// keyword: a walk that looks options up as it goes never ends when a PPD names one keyword
// twice. So the walk is taken whole before anything is looked up.
std::vector<ppd_option_t*> OptionsInRange(ppd_file_t* ppd, float lo, float hi) {
    std::vector<ppd_option_t*> options;
    for (ppd_option_t* option = ppdFirstOption(ppd); option != nullptr;
         option = ppdNextOption(ppd)) {
        if (InRange(option->order, lo, hi)) options.push_back(option);
    }
    return options;
}

// A repeated keyword always resolves to its first option, so only that one can be marked;
// the repeats have no choice of their own to send.
const char* MarkedCode(ppd_file_t* ppd, ppd_option_t* option) {
    ppd_choice_t* choice = ppdFindMarkedChoice(ppd, option->keyword);
    if (choice == nullptr || choice->option != option || choice->code == nullptr ||
        choice->code[0] == '\0')
        return nullptr;
    return choice->code;
}

}  // namespace

size_t hexstr_to_bytes(const char* text, size_t length, unsigned char* out, size_t capacity) {
    (void)capacity;
    size_t produced = 0;
    size_t i = 0;
    while (length - i >= 2) {
        int high = HexDigitValue(text[i]);
        if (high < 0) {
            i += 1;
            continue;
        }
        int low = HexDigitValue(text[i + 1]);
        out[produced++] = static_cast<unsigned char>(low < 0 ? high : high * 16 + low);
        i += 2;
    }
    if (length - i == 1 && HexDigitValue(text[i]) >= 0) {
        out[produced++] = static_cast<unsigned char>(HexDigitValue(text[i]));
    }
    return produced;
}

const char* retrivePPDAttributeValue(ppd_file_t* ppd, const char* name) {
    // An empty specifier asks for the plain "*Name: value" form, skipping "*Name Keyword: value".
    ppd_attr_t* attr = ppdFindAttr(ppd, name, "");
    return attr != nullptr ? attr->value : nullptr;
}

int retrivePPDAttributeValueToInt(ppd_file_t* ppd, const char* name, int default_value) {
    const char* value = retrivePPDAttributeValue(ppd, name);
    return value != nullptr ? std::atoi(value) : default_value;
}

const char* retrivePPDOptionChoice(ppd_file_t* ppd, const char* keyword) {
    ppd_choice_t* choice = ppdFindMarkedChoice(ppd, keyword);
    return choice != nullptr ? choice->choice : nullptr;
}

int retrivePPDOptionChoiceToInt(ppd_file_t* ppd, const char* keyword, int default_value) {
    const char* choice = retrivePPDOptionChoice(ppd, keyword);
    return choice != nullptr ? std::atoi(choice) : default_value;
}

int retrivePPDPrinterDataToInt(ppd_file_t* ppd, const char* keyword, int default_value) {
    int value = retrivePPDAttributeValueToInt(ppd, keyword, default_value);
    return retrivePPDOptionChoiceToInt(ppd, keyword, value);
}

bool sendHexCmd(const char* hex, ByteSink& out) {
    size_t length = std::strlen(hex);
    if (length == 0) return true;
    std::vector<unsigned char> bytes(length);
    size_t count = hexstr_to_bytes(hex, length, bytes.data(), length);
    if (count == 0) return true;
    return out.Put(bytes.data(), count);
}

bool translatePPDAttribute(ppd_file_t* ppd, const char* name, ByteSink& out) {
    const char* value = retrivePPDAttributeValue(ppd, name);
    if (value == nullptr || value[0] == '\0') return true;
    return sendHexCmd(value, out);
}

int countOfPPDOptionWithCode(ppd_file_t* ppd, float lo, float hi) {
    int count = 0;
    for (ppd_option_t* option : OptionsInRange(ppd, lo, hi)) {
        if (MarkedCode(ppd, option) != nullptr) ++count;
    }
    return count;
}

int retrivePPDOptionsWithCode(ppd_file_t* ppd, OrderedCommand* cmds, int capacity, float lo,
                              float hi) {
    int filled = 0;
    for (ppd_option_t* option : OptionsInRange(ppd, lo, hi)) {
        if (filled >= capacity) break;
        const char* code = MarkedCode(ppd, option);
        if (code == nullptr) continue;
        cmds[filled].order = option->order;
        cmds[filled].code = code;
        ++filled;
    }
    return filled;
}

void swap_cmd(OrderedCommand* a, OrderedCommand* b) {
    OrderedCommand held = *a;
    *a = *b;
    *b = held;
}

void bubble_sort_cmds(OrderedCommand* cmds, int count) {
    for (int i = 0; i < count; ++i) {
        for (int j = i; j < count; ++j) {
            if (cmds[i].order > cmds[j].order) swap_cmd(&cmds[i], &cmds[j]);
        }
    }
}

bool sendOrderCmds(const OrderedCommand* cmds, int count, ByteSink& out) {
    for (int i = 0; i < count; ++i) {
        if (!sendHexCmd(cmds[i].code, out)) return false;
    }
    return true;
}

bool translatePPDOptions(ppd_file_t* ppd, float lo, float hi, ByteSink& out) {
    int count = countOfPPDOptionWithCode(ppd, lo, hi);
    if (count <= 0) return true;
    std::vector<OrderedCommand> cmds(static_cast<size_t>(count));
    int filled = retrivePPDOptionsWithCode(ppd, cmds.data(), count, lo, hi);
    bubble_sort_cmds(cmds.data(), filled);
    return sendOrderCmds(cmds.data(), filled, out);
}

bool ResolutionChoiceDpi(const char* choice, unsigned* x, unsigned* y) {
    char unit[4] = "";
    if (std::sscanf(choice, "%ux%u%3s", x, y, unit) != 3) {
        if (std::sscanf(choice, "%u%3s", x, unit) != 2) return false;
        *y = *x;
    }
    return std::strcmp(unit, "dpi") == 0;
}
