/*
 * Parses the text of a supply's uevent or attribute files into SupplyValues. Both ways end in
 * SupplyValues::set, which trims the text and converts it by kind; parse_uevent first finds the
 * attribute through a table of keys grouped by length, built at compile time. Text a converter
 * does not understand leaves its field empty but is still marked as seen.
 */
#include "sysfs_values.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace plat {

namespace {

// The keys by their length: a line is compared only with the few keys of its
// own length (at most four share one).
struct SameLength {
    uint8_t count = 0;
    Prop props[4] = {};
};
// Four keys have this length, VOLTAGE_MIN_DESIGN among them. A longer key, or a fifth of one
// length, would index past an array while the table is built, which stops compilation.
constexpr size_t kLongestKey = 18;
constexpr auto kByLength = [] {
    std::array<SameLength, kLongestKey + 1> table{};
    for (int i = 0; i < kPropCount; ++i) {
        SameLength &same = table[kPropNames[i].key.size()];
        same.props[same.count++] = static_cast<Prop>(i);
    }
    return table;
}();

std::string_view trim(std::string_view s) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

std::optional<int64_t> number(std::string_view s) {
    int64_t v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text has to be the number: 12x, +5 and a value beyond 64 bits all give nothing.
    if (s.empty() || ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return v;
}

std::optional<SupplyType> supply_type(std::string_view s) {
    if (s == "Battery") return SupplyType::Battery;
    // USB comes in many variants over the kernel's history (USB_DCP, USB_C,
    // USB_PD, USB_HVDCP...): all of them are a charger cable.
    if (s == "Mains" || s == "Wireless" || s.starts_with("USB")) return SupplyType::External;
    // An empty type stays absent, so SysfsTree::collect still reads the type file; an unfamiliar
    // one becomes Other and settles the matter.
    if (s.empty()) return std::nullopt;
    return SupplyType::Other;
}

std::optional<ChargeStatus> charge_status(std::string_view s) {
    if (s == "Charging") return ChargeStatus::Charging;
    if (s == "Discharging") return ChargeStatus::Discharging;
    if (s == "Not charging") return ChargeStatus::NotCharging;
    if (s == "Full") return ChargeStatus::Full;
    return std::nullopt;
}

std::optional<Technology> technology(std::string_view s) {
    if (s == "Li-ion") return Technology::LiIon;
    if (s == "Li-poly") return Technology::LiPoly;
    if (s == "LiFe") return Technology::LiFe;
    if (s == "LiMn") return Technology::LiMn;
    if (s == "NiMH") return Technology::NiMH;
    if (s == "NiCd") return Technology::NiCd;
    return std::nullopt;
}

}  // namespace

void SupplyValues::set(Prop p, std::string_view text) {
    const std::string_view v = trim(text);
    // Marked whether or not the value is understood, so a garbled one still counts toward what
    // parse_uevent waits for and does not keep it reading to the end.
    seen |= bit(p);
    switch (p) {
    case Prop::Type: type = supply_type(v); break;
    case Prop::Scope: device_scope = v == "Device"; break;
    case Prop::Present: present = number(v); break;
    case Prop::Online: online = number(v); break;
    case Prop::Status: status = charge_status(v); break;
    case Prop::Capacity: capacity = number(v); break;
    case Prop::VoltageNow: voltage_now = number(v); break;
    case Prop::VoltageAvg: voltage_avg = number(v); break;
    case Prop::VoltageOcv: voltage_ocv = number(v); break;
    case Prop::VoltageMinDesign: voltage_min_design = number(v); break;
    case Prop::VoltageMaxDesign: voltage_max_design = number(v); break;
    case Prop::Temp: temp = number(v); break;
    case Prop::CurrentNow: current_now = number(v); break;
    case Prop::Technology: technology = plat::technology(v); break;
    case Prop::EnergyFullDesign: energy_full_design = number(v); break;
    case Prop::ChargeFullDesign: charge_full_design = number(v); break;
    }
}

bool parse_uevent(std::string_view text, SupplyValues &out, PropSet enough) {
    constexpr std::string_view kPrefix = "POWER_SUPPLY_";
    bool named = false;
    while (!text.empty() && !(named && (out.seen & enough) == enough)) {
        // Without a newline find gives npos, cut here to the text's length; the same limit below
        // keeps remove_prefix within the text.
        const size_t nl = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, nl);
        text.remove_prefix(std::min(nl + 1, text.size()));
        if (!line.starts_with(kPrefix)) continue;
        line.remove_prefix(kPrefix.size());
        const size_t eq = line.find('=');
        // The length also indexes kByLength, so a longer key has to be dropped first. STATUS=Full
        // has eq 6 and is compared with ONLINE and STATUS alone.
        if (eq == std::string_view::npos || eq > kLongestKey) continue;
        const std::string_view key = line.substr(0, eq);
        if (key == "NAME") named = true;
        const SameLength &same = kByLength[eq];
        for (int i = 0; i < same.count; ++i)
            if (key == kPropNames[static_cast<int>(same.props[i])].key) {
                out.set(same.props[i], line.substr(eq + 1));
                break;
            }
    }
    return named;
}

}  // namespace plat
