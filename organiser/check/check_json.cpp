/*
 * Writes the report of a checked set as one JSON document and rebuilds a report from such a text.
 * The two directions share their key names, so a key renamed in one must be renamed in the other.
 * The overall verdict is no field of the report: the writer computes it with all_valid, and the
 * reader computes it again from the tests it has read and refuses the text when the two differ.
 */
#include "check/check_json.h"

#include <nlohmann/json.hpp>

namespace organiser {

namespace {

// Keys in the order written, so that the document reads as the table does.
using json = nlohmann::ordered_json;

}  // namespace

std::string report_json(const set_report& report) {
    // Created as an explicit array or object each, so that a report without tests or classes
    // writes [] or {} and not null, which the reader's loops and a script can rely on.
    json tests = json::array(), bounds = json::array(), classes = json::object(), absent = json::array();
    for (const checked_test& t : report.tests)
        tests.push_back({{"name", t.name},
                         {"x", t.x},
                         {"n", t.n},
                         {"valid", t.valid},
                         {"reason", t.reason},
                         {"answer", t.answer},
                         {"candidates", t.candidates},
                         {"literal_seconds", t.literal_seconds},
                         {"class", t.test_class}});
    for (const bound_summary& b : report.bounds)
        bounds.push_back({{"quantity", b.quantity},
                          {"least", b.least},
                          {"greatest", b.greatest},
                          {"allowed_least", b.allowed_least},
                          {"allowed_greatest", b.allowed_greatest},
                          {"least_reached", b.least_reached},
                          {"greatest_reached", b.greatest_reached}});
    for (const auto& [name, count] : report.classes) classes[name] = count;
    for (const std::string& name : report.classes_absent) absent.push_back(name);
    const json document = {{"seconds_per_candidate", report.seconds_per_candidate},
                           {"tests", tests},
                           {"bounds", bounds},
                           {"classes", classes},
                           {"classes_absent", absent},
                           {"all_valid", all_valid(report)}};
    // Bytes that are not UTF-8 (a test's name) are replaced, never a reason to fail.
    return document.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

std::string report_from_json(std::string_view text, set_report& report) {
    try {
        const json document = json::parse(text);
        // Cleared only after the parse succeeds: text that is not JSON leaves the caller's report
        // as it was, while a missing key further on leaves it partly filled.
        report = {};
        report.seconds_per_candidate = document.at("seconds_per_candidate").get<double>();
        // The values are passed by position, so their order must follow the fields of
        // checked_test; two strings swapped here would still compile. A missing key or a value of
        // the wrong type throws and ends in the handler below.
        for (const json& t : document.at("tests"))
            report.tests.push_back({t.at("name").get<std::string>(), t.at("x").get<std::string>(),
                                    t.at("n").get<std::string>(), t.at("valid").get<bool>(),
                                    t.at("reason").get<std::string>(), t.at("answer").get<std::string>(),
                                    t.at("candidates").get<uint64_t>(), t.at("literal_seconds").get<double>(),
                                    t.at("class").get<std::string>()});
        for (const json& b : document.at("bounds"))
            report.bounds.push_back({b.at("quantity").get<std::string>(), b.at("least").get<std::string>(),
                                     b.at("greatest").get<std::string>(), b.at("allowed_least").get<std::string>(),
                                     b.at("allowed_greatest").get<std::string>(), b.at("least_reached").get<bool>(),
                                     b.at("greatest_reached").get<bool>()});
        // The ordered document yields the classes in the order written, which keeps the report's
        // own order.
        for (const auto& [name, count] : document.at("classes").items()) report.classes.emplace_back(name, count.get<int>());
        for (const json& name : document.at("classes_absent")) report.classes_absent.push_back(name.get<std::string>());
        if (document.at("all_valid").get<bool>() != all_valid(report)) return "all_valid does not match the tests";
    } catch (const json::exception& e) {
        // Parse, key and type errors of the library share this base class, so one handler covers
        // them all.
        return std::string("not a report of derivative-judge check: ") + e.what();
    }
    return "";
}

}  // namespace organiser
