#pragma once
// Whether a program is linked statically, read from its ELF headers as a loader reads
// them: a program that asks for a program interpreter (PT_INTERP) or names a shared
// library it needs (DT_NEEDED in its dynamic section) cannot start in a judge's
// sandbox that holds nothing but the program. A static-pie program has a dynamic
// section without DT_NEEDED and counts as static. 32- and 64-bit files of either
// byte order are read; every offset is checked against the file's size.

#include <string>
#include <string_view>

namespace organiser {

// Empty for a statically linked ELF executable; otherwise why it is not one
// ("not an ELF file", "needs the program interpreter /lib64/ld-linux-x86-64.so.2",
// "needs the shared library libzip.so.4").
std::string static_linkage_fault(std::string_view file);

}  // namespace organiser
