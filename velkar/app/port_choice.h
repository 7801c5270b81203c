// What the port dialog's controls say, as plain values, and the record made from them.
#pragma once
#include <cstdint>
#include <string>

#include "velkar/ports/port_record.h"

// The controls' contents at the moment of a press; `kind` is the first checked radio button
// in the order serial, network, USB, parallel, print queue (0 for none).
struct PortChoice {
    int32_t kind = 0;
    std::u16string queueName;
    std::u16string comName;
    int baudIndex = kDefaultBaudRateIndex;
    int parityIndex = 0;
    std::u16string hostAddress;
    std::u16string tcpPortText = u"9100";
    std::u16string usbName;
    std::u16string lptName;
    // The serial speed of the chosen print queue's port; 0 when that port is not serial or its
    // description cannot be read.
    int32_t queueSerialSpeed = 0;
};

// The record after a choice: the chosen kind's fields are written over `earlier`, every other
// field keeps what an earlier OK or CHECK stored (the pages preselect the printer's serial speed
// from baudRate also after a network choice). The TCP port is what the user typed when it is a
// port number (1..65535), else 9100; parity is the chosen list entry; a print queue on a serial
// port brings its speed.
PortRecord PortRecordFromChoice(const PortChoice& choice, PortRecord earlier);

// The name that must not be empty for the record's kind; empty for kind 0.
const std::u16string& ChosenPortName(const PortRecord& record);

// "COM1:" for COM1: the port text a print queue on that port carries.
std::u16string QueuePortText(std::u16string_view portName);

// The "WARNING" text listing the queues that use a port.
std::u16string PortInUseText(std::u16string_view portName, std::u16string_view usingText,
                             const std::u16string* queues, size_t count);
