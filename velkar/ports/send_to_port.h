// Writing a buffer to the selected port with progress and outcome as status lines.
#pragma once
#include <cstdint>
#include <string>

#include "velkar/ports/port_io.h"
#include "velkar/ports/port_limits.h"
#include "velkar/ports/port_record.h"
#include "velkar/ports/write_outcome.h"

// Opens the port the record describes, writes all bytes in chunks, closes the port. Every
// outcome is also a status line. Kinds other than COM, ETH, USB and LPT open nothing.
WriteOutcome SendToPort(const PortRecord& port, const uint8_t* bytes, uint32_t length,
                        const PortLimits& limits = {});

// The status line of a port that could not be opened (also used by the print-queue fallback).
void ReportPortOpenFailed();

// The writers, on an open port: bytes written, or -1 when an error came before any byte.
// With a stall limit a chunk that comes back short ends the write: only its deadline or an
// error leaves it short.
int32_t WriteSerial(SerialIo& port, const uint8_t* bytes, uint32_t length,
                    const PortLimits& limits = {});
int32_t WriteTcp(PortIo& port, const uint8_t* bytes, uint32_t length,
                 const PortLimits& limits = {});
int32_t WriteUsb(PortIo& port, const uint8_t* bytes, uint32_t length,
                 const PortLimits& limits = {});
int32_t WriteParallel(PortIo& port, const uint8_t* bytes, uint32_t length,
                      const PortLimits& limits = {});

// Time allowed for one serial chunk: 30 s plus its transfer time at baudRate (10 bits a byte).
uint32_t SerialChunkDeadline(int32_t baudRate, uint32_t chunk);
// The same with the front end's stall limit in place of the 30 s.
uint32_t SerialChunkDeadline(int32_t baudRate, uint32_t chunk, const PortLimits& limits);
// "25.00%    total:80    idx:20"
std::string FormatSerialProgress(uint32_t written, uint32_t length);
// "25.00%  total:80      idx:20    "
std::string FormatChunkProgress(uint32_t written, uint32_t length);

constexpr uint32_t kSerialChunk = 32768;
constexpr uint32_t kStreamChunk = 1024;
