#pragma once
// A verdict's message in the forms that judging systems read besides a plain line:
// the XML report of testlib-style checkers (checker-testlib ... report_file -appes)
// and CMS's line for its administrators (checker-cms).

#include <string>
#include <string_view>

#include "judgement.h"

namespace checker {

// <?xml version="1.0" encoding="windows-1251"?><result outcome = "OUTCOME">MESSAGE</result>
// and a line end; OUTCOME is accepted, wrong-answer or fail. In MESSAGE, & < > and "
// are written as entities and every byte below 20h as '.'.
std::string appes_report(outcome result, std::string_view message);

// "ADMIN_MESSAGE: " and MESSAGE with every byte outside printable ASCII (20h to 7Eh)
// written as '.', without a line end. CMS refuses such a line when it holds a control
// byte or a byte from 7Fh to BFh; the bytes from C0h on, which it would take, begin
// characters whose continuation bytes (80h to BFh) it refuses, so they go too.
std::string admin_message(std::string_view message);

}  // namespace checker
