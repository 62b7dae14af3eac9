#pragma once
// The organiser's words in a package: the task's short name, which becomes a key and
// a directory name in a judging system, and its title and statement, which are text
// placed into YAML and LaTeX files and escaped as each file needs.

#include <string>
#include <string_view>

namespace organiser {

inline constexpr std::string_view DEFAULT_NAME = "derivative";
inline constexpr std::string_view DEFAULT_TITLE = "Derivative";
inline constexpr size_t NAME_MAX_LENGTH = 64;
inline constexpr size_t TITLE_MAX_LENGTH = 200;

// Empty for a short name of 1 to 64 letters, digits, '-' and '_' (ASCII); else why not.
std::string short_name_fault(std::string_view name);
// Empty for a title of 1 to 200 bytes of UTF-8 on one line (no control character);
// else why not.
std::string title_fault(std::string_view title);

// Empty for a Kattis problem's short name as problemtools takes it: 1 to 64 of the
// letters a-z and the digits 0-9; else why not.
std::string kattis_short_name_fault(std::string_view name);
// The short name of a Kattis package at `path`: its file name, without ".zip".
std::string kattis_short_name(std::string_view path);
// Empty for text that a statement can hold: UTF-8 with no control character but tab,
// line ends and form feed; else why not, and where.
std::string statement_text_fault(std::string_view text);

// The text as a YAML double-quoted scalar, quotes included: it stays a string
// whatever it holds ("yes", "123", "a: b").
std::string yaml_quoted(std::string_view text);

// The text with every character that LaTeX gives a meaning written so that it
// prints as itself.
std::string latex_escaped(std::string_view text);

}  // namespace organiser
