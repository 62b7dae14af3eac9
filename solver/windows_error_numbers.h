#pragma once
// The error number of a failed read or write on Windows, from the system's error code
// (GetLastError). Plain integers, without the system's headers, so that every build
// tests the rule; standard_io_windows.cpp checks the codes against <windows.h>.
//
// The system reports a device fault (a medium write-protected, a device not ready, a
// read or write fault and the like) as one of the thirteen codes from
// ERROR_WRITE_PROTECT (19) to ERROR_GEN_FAILURE (31), in the order of the device's
// fault codes 0 to 12: such a read or write fails with 150 + the fault code, 150 to
// 162. Every other code is the error number itself. The system's codes lie below
// 16000, so they fit the 16 bits of pending_io_error; a code of 0, which no failure
// should give, would read as no failure at all, and one beyond 16 bits would lose its
// high bits: ERROR_IO_DEVICE ("an I/O device error") stands in for both.

#include <cstdint>

namespace solver {

inline constexpr unsigned long WINDOWS_FIRST_DEVICE_FAULT = 19;  // ERROR_WRITE_PROTECT
inline constexpr unsigned long WINDOWS_LAST_DEVICE_FAULT = 31;   // ERROR_GEN_FAILURE
inline constexpr unsigned long WINDOWS_IO_DEVICE_ERROR = 1117;   // ERROR_IO_DEVICE
inline constexpr uint16_t DEVICE_FAULT_ERROR_BASE = 150;

constexpr uint16_t windows_error_number(unsigned long code) {
    if (code >= WINDOWS_FIRST_DEVICE_FAULT && code <= WINDOWS_LAST_DEVICE_FAULT)
        return static_cast<uint16_t>(DEVICE_FAULT_ERROR_BASE + (code - WINDOWS_FIRST_DEVICE_FAULT));
    if (code == 0 || code > 0xFFFF) return static_cast<uint16_t>(WINDOWS_IO_DEVICE_ERROR);
    return static_cast<uint16_t>(code);
}

}  // namespace solver
