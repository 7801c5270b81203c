/*
 * Builds the two framed USB identity commands, one with names as zero-terminated narrow text and
 * one with identifiers as 16-bit numbers. The identifiers pass through a tolerant hex reader that
 * yields a signed 32-bit value, of which the low half is sent.
 */
#include "velkar/pages/usbid.h"

#include <cstdint>

#include "velkar/pages/byte_fields.h"
#include "velkar/pages/text_rules.h"

int32_t UsbIdFromHexText(std::u16string_view text) {
    size_t i = 0;
    while (i < text.size() && IsFieldBlank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
    // "0x" counts as a prefix only when a digit follows; "0x" alone reads as 0.
    if (i + 2 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X') &&
        HexDigitValue(text[i + 2]) >= 0) {
        i += 2;
    }
    int64_t magnitude = 0;
    for (; i < text.size() && HexDigitValue(text[i]) >= 0; ++i) {
        magnitude = magnitude * 16 + HexDigitValue(text[i]);
        // Clamping after each digit keeps the 64-bit value from overflowing however many digits
        // follow. The ceiling is one above INT32_MAX so that a negative number can still reach
        // INT32_MIN.
        if (magnitude > int64_t(INT32_MAX) + 1) magnitude = int64_t(INT32_MAX) + 1;
    }
    if (negative) return static_cast<int32_t>(-magnitude);
    return static_cast<int32_t>(magnitude > INT32_MAX ? INT32_MAX : magnitude);
}

PageResult BuildUsbNames(const UsbIdValues& v) {
    ByteVec payload = {0x1F, 0x55};
    // An empty name still leaves its 00, which keeps the two names apart.
    PutText(payload, ToNarrowField(v.vendorName, 31));
    payload.push_back(0x00);
    PutText(payload, ToNarrowField(v.deviceName, 31));
    payload.push_back(0x00);
    return SendFramed(payload);
}

PageResult BuildUsbIds(const UsbIdValues& v) {
    ByteVec payload = {0x1F, 0x75};
    // Saturation comes before the cut to 16 bits: "12345" is sent as 23 45, but "80000000" becomes
    // 7FFFFFFF and goes out as FF FF. An empty field reads as 0.
    PutBE(payload, static_cast<uint16_t>(UsbIdFromHexText(LimitChars(v.vid, 31))), 2);
    PutBE(payload, static_cast<uint16_t>(UsbIdFromHexText(LimitChars(v.pid, 31))), 2);
    return SendFramed(payload);
}

const PageDescription<UsbIdValues>& UsbIdPageDescription() {
    using V = UsbIdValues;
    static const PageDescription<V> desc{
        "usb",
        "USB vendor and device names, vendor and product identifiers",
        {SetButton<V>(
             "names", "set the two names",
             {TextField("vendor-name", u"USB Vendor Name", "USB vendor name", &V::vendorName),
              TextField("device-name", u"USB Device Name", "USB device name", &V::deviceName)},
             BuildUsbNames),
         SetButton<V>(
             "ids", "set the two identifiers",
             {HexNumberField("vid", nullptr, "vendor identifier, hex", &V::vid, {0, 0xFFFF}),
              HexNumberField("pid", nullptr, "product identifier, hex", &V::pid, {0, 0xFFFF})},
             BuildUsbIds, true)}};
    return desc;
}
