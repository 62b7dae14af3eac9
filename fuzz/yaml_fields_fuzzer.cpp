// The YAML reader on any bytes, in both schemas: it ends with fields or a one-line
// reason, never a crash, and within memory linear in the input (the bound that
// read_yaml_fields keeps; the fuzzer's own memory limit would catch a breach). A
// scalar's value for a number is made of the characters a number is made of.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "verify/yaml_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const organiser::yaml_schema schema : {organiser::yaml_schema::yaml_1_1, organiser::yaml_schema::yaml_1_2}) {
        organiser::yaml_fields fields;
        const std::string why = organiser::read_yaml_fields(text, fields, schema);
        if (why.find('\n') != std::string::npos) std::abort();
        if (!why.empty()) continue;
        for (const auto& [path, v] : fields) {
            if (v.kind != organiser::yaml_kind::integer && v.kind != organiser::yaml_kind::real) continue;
            if (v.value.find_first_not_of("+-0123456789.eEinfINFaA") != std::string::npos) std::abort();
        }
    }
    return 0;
}
