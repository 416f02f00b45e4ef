/*
 * Reads the probe's printed log back into cases and sets two records of one case next to each
 * other. Lines are paired by position, so one missing line can make those after it differ too.
 */
#include "probe_log.h"

#include <algorithm>
#include <sstream>

namespace conformance {

ProbeLog parse_probe_log(const std::string &text) {
    ProbeLog log;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t colon = line.find(": ");
        const std::string name = colon == std::string::npos ? "?" : line.substr(0, colon);
        // Only the first ": " splits: "queue: pump: ended" gives the case "queue" and the text
        // "pump: ended".
        const std::string seen = colon == std::string::npos ? line : line.substr(colon + 2);
        // Must run before the line below, whose operator[] creates the entry.
        if (!log.lines.count(name)) log.cases.push_back(name);
        log.lines[name].push_back(seen);
    }
    return log;
}

std::string side_by_side(const std::vector<std::string> &expected, const std::vector<std::string> &actual) {
    std::ostringstream out;
    const size_t n = std::max(expected.size(), actual.size());
    for (size_t i = 0; i < n; ++i) {
        const std::string e = i < expected.size() ? expected[i] : "(nothing)";
        const std::string a = i < actual.size() ? actual[i] : "(nothing)";
        out << (e == a ? "   " : " ! ") << e;
        if (e != a) out << "   |   ours: " << a;
        out << "\n";
    }
    return out.str();
}

}  // namespace conformance
