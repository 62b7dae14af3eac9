/*
 * Builds each form byte by byte, replacing what would break the format around the message.
 */
#include "report_text.h"

namespace checker {

namespace {

const char* outcome_name(outcome result) {
    switch (result) {
        case outcome::accepted: return "accepted";
        case outcome::wrong_answer: return "wrong-answer";
        // Leaves the switch for the shared return, which also serves a value outside the
        // enumeration.
        case outcome::judge_error: break;
    }
    return "fail";
}

}  // namespace

std::string appes_report(outcome result, std::string_view message) {
    std::string report = R"(<?xml version="1.0" encoding="windows-1251"?><result outcome = ")";
    report += outcome_name(result);
    report += "\">";
    for (const char c : message) {
        switch (c) {
            case '&': report += "&amp;"; break;
            case '<': report += "&lt;"; break;
            case '>': report += "&gt;"; break;
            case '"': report += "&quot;"; break;
            // Without the cast, a signed char such as E9h would be negative, hence below 20h, and
            // become a dot.
            default: report += static_cast<unsigned char>(c) < 0x20 ? '.' : c;
        }
    }
    report += "</result>\n";
    return report;
}

std::string admin_message(std::string_view message) {
    std::string line = "ADMIN_MESSAGE: ";
    for (const char c : message) {
        const auto byte = static_cast<unsigned char>(c);
        // Replaced byte for byte: a two-byte UTF-8 character such as C3h A9h becomes two dots.
        line += byte >= 0x20 && byte <= 0x7E ? c : '.';
    }
    return line;
}

}  // namespace checker
