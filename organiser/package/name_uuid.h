#pragma once
// The uuid that a problem package carries, made from the problem's short name (a
// name-based UUID, version 5, SHA-1): the same name always gets the same uuid, so
// that a package made again replaces its problem in a judging system instead of
// adding a second one, and two names never share one.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace organiser {

// The SHA-1 digest of the bytes.
std::array<uint8_t, 20> sha1(std::string_view bytes);

// The version-5 UUID of `name` in the namespace `space` (16 bytes), as lower-case
// text "xxxxxxxx-xxxx-5xxx-yxxx-xxxxxxxxxxxx".
std::string name_uuid(const std::array<uint8_t, 16>& space, std::string_view name);

// The namespace of this tool's problems (itself a random UUID, fixed once).
inline constexpr std::array<uint8_t, 16> PROBLEM_NAMESPACE = {0x5c, 0x0e, 0x2b, 0x8e, 0x6d, 0x41, 0x4f, 0x7a,
                                                              0x9a, 0x53, 0x1d, 0xc4, 0x80, 0x27, 0xe3, 0x61};

// The uuid of the problem with this short name.
inline std::string problem_uuid(std::string_view short_name) { return name_uuid(PROBLEM_NAMESPACE, short_name); }

}  // namespace organiser
