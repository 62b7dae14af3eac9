#include "text_input.h"

#include "fp_env.h"
#include "standard_io.h"
#include "powers_of_ten.h"
#include "run_fault.h"

namespace solver {

input_stream standard_input{};  // set up by start-up

input_stream input_stream_on(refill_function refill, void* context) {
    return input_stream{{}, 0, 0, refill, context};
}

input_stream standard_input_stream() {
    return input_stream_on([](void*, uint8_t* into, int capacity) { return read_standard_input(into, capacity); },
                           nullptr);
}

namespace {

bool is_separator(uint8_t b) { return b <= 0x20 && b != EOF_MARK; }
bool is_digit(uint8_t b) { return b >= '0' && b <= '9'; }

// The next unread byte, refilling when the buffer is used up; false at the end of
// input and after a failed read, which records its error. Nothing remembers the end:
// the next reader that needs a byte asks standard input again.
bool peek_byte(input_stream& in, uint8_t& b) {
    if (in.position == in.end) {
        const int n = in.refill(in.context, in.buffer, TEXT_BUFFER_SIZE);
        in.position = 0;
        in.end = n > 0 ? static_cast<uint16_t>(n) : 0;
        if (n < 0) pending_io_error = static_cast<uint16_t>(-n);
        if (in.end == 0) return false;
    }
    b = in.buffer[in.position];
    return true;
}

struct token {
    uint8_t bytes[REAL_TOKEN_MAX];
    int length;
};

// Skips separators, then collects token bytes up to `limit`; the byte that ends the
// token (a separator or EOF_MARK) stays unread, and so does the rest of a longer run.
token scan_token(input_stream& in, int limit) {
    token t{{}, 0};
    uint8_t b;
    while (peek_byte(in, b) && b != EOF_MARK) {
        if (!is_separator(b)) {
            do {
                t.bytes[t.length++] = b;
                ++in.position;
            } while (t.length < limit && peek_byte(in, b) && !is_separator(b) && b != EOF_MARK);
            break;
        }
        ++in.position;
    }
    return t;
}

int hex_digit_value(uint8_t b) {
    if (b >= '0' && b <= '9') return b - '0';
    if (b >= 'A' && b <= 'F') return b - 'A' + 10;
    if (b >= 'a' && b <= 'f') return b - 'a' + 10;
    return -1;
}

constexpr uint32_t ACCUMULATOR_LIMIT = uint32_t{1} << 28;  // a further digit could leave 32 bits

}  // namespace

bool convert_integer(const uint8_t* bytes, int length, int32_t& value) {
    int p = 0;
    bool negative = false;
    if (p < length && (bytes[p] == '+' || bytes[p] == '-')) negative = bytes[p++] == '-';
    if (p == length) return false;

    uint32_t v = 0;
    if (bytes[p] == '$') {
        if (++p == length) return false;
        for (; p < length; ++p) {
            const int d = hex_digit_value(bytes[p]);
            if (d < 0 || v >= ACCUMULATOR_LIMIT) return false;
            v = v * 16 + uint32_t(d);
        }
        if (negative) v = 0u - v;
        value = static_cast<int32_t>(v);
        return true;
    }
    for (; p < length; ++p) {
        if (!is_digit(bytes[p]) || v >= ACCUMULATOR_LIMIT) return false;
        v = v * 10 + uint32_t(bytes[p] - '0');
    }
    if (v == 0) {
        value = 0;
        return true;
    }
    if (negative) v = 0u - v;
    if (((v >> 31) != 0) != negative) return false;  // beyond -2147483648 .. 2147483647
    value = static_cast<int32_t>(v);
    return true;
}

namespace {

bool convert_real_steps(const uint8_t* token, int length, ext80& value, int& used) {
    // Every step is one rounded 80-bit operation with nothing trapping; the flags, clear
    // at the start, tell the range test whether the value left the 80-bit range.
    const ext80 ten = ext_from_int32(10);
    int p = 0;
    bool negative = false;
    if (p < length && (token[p] == '+' || token[p] == '-')) negative = token[p++] == '-';

    const int mantissa_start = p;
    ext80 acc = ext_from_int32(0);
    for (; p < length && is_digit(token[p]); ++p)
        acc = ext_add(ext_mul(acc, ten), ext_from_int32(token[p] - '0'));
    int32_t fraction_digits = 0;
    if (p < length && token[p] == '.') {
        for (++p; p < length && is_digit(token[p]); ++p, ++fraction_digits)
            acc = ext_add(ext_mul(acc, ten), ext_from_int32(token[p] - '0'));
    }
    bool ok = p > mantissa_start;

    int32_t e = 0;
    if (ok && p < length && (token[p] == 'E' || token[p] == 'e')) {
        ++p;
        ok = convert_integer(token + p, length - p, e) && e >= -EXPONENT_LIMIT && e <= EXPONENT_LIMIT;
        p = length;
    }
    if (ok) {
        acc = scale_by_power_of_ten(acc, e - fraction_digits);
        if (negative) acc = ext_neg(acc);
        ok = (ext_flags() & (EXT_OVERFLOW | EXT_INVALID)) == 0;
    }
    value = acc;
    used = p;
    return ok;
}

}  // namespace

bool convert_real(const uint8_t* token, int length, ext80& value, int& used) {
    return masked_conversion([&] { return convert_real_steps(token, length, value, used); });
}

ext80 read_real(input_stream& in) {
    const ext80 zero = ext_from_int32(0);
    if (pending_io_error != 0) return zero;
    const token t = scan_token(in, REAL_TOKEN_MAX);
    if (t.length == 0) return zero;
    ext80 value;
    int used;
    if (!convert_real(t.bytes, t.length, value, used) || used != t.length) {
        pending_io_error = ERROR_INVALID_NUMERIC_FORMAT;
        return zero;
    }
    return value;
}

int32_t read_integer(input_stream& in) {
    if (pending_io_error != 0) return 0;
    const token t = scan_token(in, INTEGER_TOKEN_MAX);
    if (t.length == 0) return 0;
    int32_t value;
    if (!convert_integer(t.bytes, t.length, value)) {
        pending_io_error = ERROR_INVALID_NUMERIC_FORMAT;
        return 0;
    }
    return value;
}

void skip_line(input_stream& in) {
    if (pending_io_error != 0) return;
    uint8_t b;
    while (peek_byte(in, b) && b != EOF_MARK) {
        ++in.position;
        if (b == '\r') {
            if (peek_byte(in, b) && b == '\n') ++in.position;
            return;
        }
    }
}

}  // namespace solver
