#pragma once
// Zip archives broken on purpose: a sound archive (as libzip writes it: no data
// descriptors, no zip64) changed field by field in its central directory and its
// local headers alike, as a hand-made or hostile archive would hold them.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace solver::testing {

inline uint32_t zip_field(const std::string& zip, size_t at, unsigned size) {
    uint32_t v = 0;
    for (unsigned k = 0; k < size; ++k) v |= uint32_t(static_cast<unsigned char>(zip[at + k])) << (8 * k);
    return v;
}

inline void set_zip_field(std::string& zip, size_t at, unsigned size, uint32_t v) {
    for (unsigned k = 0; k < size; ++k) zip[at + k] = char(v >> (8 * k) & 0xFF);
}

// One entry's headers: where its central header and its local header begin.
struct zip_entry_headers {
    size_t central, local;
};

// Calls `change` for the entry named `name`; throws when there is none.
inline void change_zip_entry(std::string& zip, const std::string& name,
                             const std::function<void(std::string&, const zip_entry_headers&)>& change) {
    const size_t end = zip.rfind(std::string("PK\x05\x06", 4));
    if (end == std::string::npos) throw std::runtime_error("no end of central directory");
    const uint32_t count = zip_field(zip, end + 10, 2);
    size_t at = zip_field(zip, end + 16, 4);
    for (uint32_t k = 0; k < count; ++k) {
        const uint32_t name_size = zip_field(zip, at + 28, 2);
        const size_t next = at + 46 + name_size + zip_field(zip, at + 30, 2) + zip_field(zip, at + 32, 2);
        if (zip.compare(at + 46, name_size, name) == 0) {
            change(zip, {at, zip_field(zip, at + 42, 4)});
            return;
        }
        at = next;
    }
    throw std::runtime_error("no entry " + name);
}

// The fields that both headers hold, set in both.
inline void set_zip_crc(std::string& zip, const zip_entry_headers& h, uint32_t crc) {
    set_zip_field(zip, h.central + 16, 4, crc);
    set_zip_field(zip, h.local + 14, 4, crc);
}
inline uint32_t zip_crc(const std::string& zip, const zip_entry_headers& h) { return zip_field(zip, h.central + 16, 4); }
inline void set_zip_size(std::string& zip, const zip_entry_headers& h, uint32_t size) {
    set_zip_field(zip, h.central + 24, 4, size);
    set_zip_field(zip, h.local + 22, 4, size);
}
// A name of the same length.
inline void set_zip_name(std::string& zip, const zip_entry_headers& h, const std::string& name) {
    if (zip_field(zip, h.central + 28, 2) != name.size()) throw std::runtime_error("a name of another length");
    zip.replace(h.central + 46, name.size(), name);
    zip.replace(h.local + 30, name.size(), name);
}
// The Unix mode, type bits included, that the central directory records.
inline void set_zip_unix_mode(std::string& zip, const zip_entry_headers& h, uint32_t mode) {
    set_zip_field(zip, h.central + 5, 1, 3);  // made on Unix
    set_zip_field(zip, h.central + 38, 4, mode << 16);
}

}  // namespace solver::testing
