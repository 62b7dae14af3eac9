/*
 * Turns a name into a fixed identifier: name_uuid joins the namespace bytes and the name, hashes
 * them with sha1, keeps 16 of the 20 digest bytes, sets the version and variant bits and prints
 * hex. No state is kept between calls.
 */
#include "package/name_uuid.h"

namespace organiser {

namespace {

// n must be from 1 to 31: with 0 the right shift would be by 32, which is undefined for a 32-bit
// value.
uint32_t rotate_left(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

}  // namespace

// FIPS 180-4, section 6.1, on the message padded to whole 64-byte blocks.
std::array<uint8_t, 20> sha1(std::string_view bytes) {
    std::string message(bytes);
    const uint64_t bit_length = uint64_t(bytes.size()) * 8;
    // The mark byte, then zeros up to 56 modulo 64, leave exactly 8 bytes for the length. A 3-byte
    // message gets 52 zeros and fills one block; a 56-byte one runs into a second.
    message += char(0x80);
    while (message.size() % 64 != 56) message += '\0';
    // The length goes in with its highest byte first, and counts the message before padding.
    for (int k = 7; k >= 0; --k) message += char(uint8_t(bit_length >> (8 * k)));

    uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    for (size_t block = 0; block < message.size(); block += 64) {
        uint32_t w[80];
        for (int t = 0; t < 16; ++t) {
            w[t] = 0;
            for (int k = 0; k < 4; ++k) w[t] = (w[t] << 8) | uint8_t(message[block + size_t(4 * t + k)]);
        }
        for (int t = 16; t < 80; ++t) w[t] = rotate_left(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        for (int t = 0; t < 80; ++t) {
            const uint32_t f = t < 20 ? (b & c) | (~b & d) : t < 40 ? b ^ c ^ d : t < 60 ? (b & c) | (b & d) | (c & d) : b ^ c ^ d;
            const uint32_t k = t < 20 ? 0x5A827999 : t < 40 ? 0x6ED9EBA1 : t < 60 ? 0x8F1BBCDC : 0xCA62C1D6;
            // The sum relies on unsigned arithmetic wrapping modulo 2^32.
            const uint32_t temp = rotate_left(a, 5) + f + e + k + w[t];
            e = d;
            d = c;
            c = rotate_left(b, 30);
            b = a;
            a = temp;
        }
        h[0] += a;
        h[1] += b;
        h[2] += c;
        h[3] += d;
        h[4] += e;
    }
    std::array<uint8_t, 20> digest;
    // Highest byte first: byte 5 is h[1] >> 16.
    for (int i = 0; i < 20; ++i) digest[size_t(i)] = uint8_t(h[i / 4] >> (24 - 8 * (i % 4)));
    return digest;
}

// RFC 9562, section 5.5: the first 16 bytes of SHA-1(namespace, name), with the
// version 5 in the high half of byte 6 and the variant 10 in the top bits of byte 8.
std::string name_uuid(const std::array<uint8_t, 16>& space, std::string_view name) {
    std::string input(space.begin(), space.end());
    input += name;
    std::array<uint8_t, 20> d = sha1(input);
    d[6] = uint8_t((d[6] & 0x0F) | 0x50);
    // Keeps the low six bits, so 0xFF becomes 0xBF and the digit printed here is 8, 9, a or b.
    d[8] = uint8_t((d[8] & 0x3F) | 0x80);
    static const char HEX[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += HEX[d[size_t(i)] >> 4];
        text += HEX[d[size_t(i)] & 0x0F];
    }
    return text;
}

}  // namespace organiser
