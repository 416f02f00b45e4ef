// The conformance probe's log read back: its lines ("case: what was seen")
// grouped by case, in the order the cases came.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace conformance {

struct ProbeLog {
    std::vector<std::string> cases;                         // in order
    std::map<std::string, std::vector<std::string>> lines;  // what each case saw
};

// Lines without "case: " are kept under the case "?", so they still count
// as a difference.
ProbeLog parse_probe_log(const std::string &text);

// The two sides of one case, line by line, for a person reading a failure.
std::string side_by_side(const std::vector<std::string> &expected, const std::vector<std::string> &actual);

}  // namespace conformance
