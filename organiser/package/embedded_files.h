#pragma once
// Files that derivative-judge carries in itself, so that an organiser without the
// source tree (with the Debian package only) makes complete packages: the bytes of
// each, made into a source file at build time (cmake/embed_files.cmake).

#include <cstddef>
#include <span>

namespace organiser {

struct embedded_file {
    const char* name;  // the file name, without a directory
    const unsigned char* bytes;
    size_t size;
};

// The solver's own sources, flat: every .cpp of the program and every header, which
// compile as they are with `g++ -O2 -std=gnu++23 -o solver *.cpp`.
std::span<const embedded_file> solver_sources();

// The same program as one C++ file, solver.cpp, made from those sources at build
// time (cmake/amalgamate.cmake): what a judging system compiles with one command.
// It is C++17, so that it builds at g++'s and clang's default standard as well:
// `g++ -x c++ -Wall -O2 -static -pipe solver.cpp`, `g++ -O2 -std=gnu++17 ...`.
std::span<const embedded_file> solver_single_file();
// The same without the lines that are only comments, under the 128 KiB that judging
// systems allow a submission by default: a Polygon package's main solution.
std::span<const embedded_file> solver_compact_single_file();

// The task solved in doubles (double_solution.cpp and its header): a wrong answer.
std::span<const embedded_file> double_solution_sources();
// The same as one file, double.cpp.
std::span<const embedded_file> double_solution_single_file();

// The checker and the validator as one file each in testlib's form (check.cpp and
// validator.cpp, from their own sources and a main for testlib), and testlib.h, which
// they are written against.
std::span<const embedded_file> checker_testlib_form();
std::span<const embedded_file> validator_testlib_form();
std::span<const embedded_file> testlib_header();

}  // namespace organiser
