#pragma once
// Reading the printer description: integer settings (fixed attribute or numeric option
// choice) and printer command bytes written as hexadecimal text, which are sent at job,
// document and page boundaries.

#include <cups/ppd.h>

#include <cstddef>

#include "zolvern/encode/byte_sink.h"

// One option command collected for a job step; `code` is borrowed from the PPD.
struct OrderedCommand {
    float order = 0.0f;
    const char* code = nullptr;
};

// Converts the first `length` characters of hexadecimal text into bytes (pairs of digits,
// high digit first; other characters skipped where a pair would start). `out` must hold
// `length` bytes; `capacity` is not consulted. Returns the bytes produced.
size_t hexstr_to_bytes(const char* text, size_t length, unsigned char* out, size_t capacity);

// The dots per inch of a Resolution choice ("203dpi", "203x406dpi"), across and down; false
// for a choice in other units or without its numbers.
bool ResolutionChoiceDpi(const char* choice, unsigned* x, unsigned* y);

// Value text of the attribute `name` with an empty specifier, or none.
const char* retrivePPDAttributeValue(ppd_file_t* ppd, const char* name);
int retrivePPDAttributeValueToInt(ppd_file_t* ppd, const char* name, int default_value);

// Keyword of the marked choice of option `keyword`, or none.
const char* retrivePPDOptionChoice(ppd_file_t* ppd, const char* keyword);
int retrivePPDOptionChoiceToInt(ppd_file_t* ppd, const char* keyword, int default_value);

// The attribute's number (or the default), replaced by the marked option choice's number.
int retrivePPDPrinterDataToInt(ppd_file_t* ppd, const char* keyword, int default_value);

// Writes the bytes of hexadecimal text to `out`; true when all were accepted.
bool sendHexCmd(const char* hex, ByteSink& out);

// Sends the attribute `name` as hexadecimal text; true when absent or empty.
bool translatePPDAttribute(ppd_file_t* ppd, const char* name, ByteSink& out);

// Options with lo <= order <= hi (single precision) whose marked choice has a non-empty code.
int countOfPPDOptionWithCode(ppd_file_t* ppd, float lo, float hi);
int retrivePPDOptionsWithCode(ppd_file_t* ppd, OrderedCommand* cmds, int capacity, float lo,
                              float hi);

void swap_cmd(OrderedCommand* a, OrderedCommand* b);
// Ascending by order: position i is exchanged with every later j of smaller order.
void bubble_sort_cmds(OrderedCommand* cmds, int count);
// Sends each code in turn; stops at the first one not fully written.
bool sendOrderCmds(const OrderedCommand* cmds, int count, ByteSink& out);

// Count, collect, sort and send the option commands of one order range.
bool translatePPDOptions(ppd_file_t* ppd, float lo, float hi, ByteSink& out);
