/*
 * Merges consecutive ticks into runs and writes each event as a readable line, a JSON object, or
 * both. Events enter through write() and ticks through tick(); a tick only extends or replaces the
 * open run, which flush() prints. write() flushes first, so the log stays in the order things
 * happened. emit() does the output, and JsonFields builds the tail of the JSON object it splices
 * in.
 */
#include "event_log.h"

#include "quantities.h"

namespace sim {

std::string json_string(std::string_view s) {
    std::string out = "\"";
    for (const char c : s) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        default:
            if (u < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", u);
                out += buf;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string rect_text(const plat::Rect &r) {
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.width()) + " " +
           std::to_string(r.height());
}

// Each field brings its own leading comma, so the text can go straight after the "event" member,
// and add_all() can join two lists by appending.
void JsonFields::key(std::string_view k) {
    text_ += ',';
    text_ += json_string(k);
    text_ += ':';
}

JsonFields &JsonFields::add(std::string_view k, int64_t value) {
    key(k);
    text_ += std::to_string(value);
    return *this;
}

// String literals would pick this overload over the string_view one, hence the const char *
// overload in the header.
JsonFields &JsonFields::add(std::string_view k, bool value) {
    key(k);
    text_ += value ? "true" : "false";
    return *this;
}

JsonFields &JsonFields::add(std::string_view k, std::string_view value) {
    key(k);
    text_ += json_string(value);
    return *this;
}

JsonFields &JsonFields::add(std::string_view k, const std::vector<std::string> &values) {
    key(k);
    text_ += '[';
    for (size_t i = 0; i < values.size(); ++i) text_ += (i ? "," : "") + json_string(values[i]);
    text_ += ']';
    return *this;
}

JsonFields &JsonFields::add(std::string_view k, const std::vector<int> &values) {
    key(k);
    text_ += '[';
    for (size_t i = 0; i < values.size(); ++i) text_ += (i ? "," : "") + std::to_string(values[i]);
    text_ += ']';
    return *this;
}

void EventLog::emit(Millis t, int line, std::string_view event, std::string_view human, const std::string &fields) {
    if (text_) {
        const std::string stamp = clock_text(t);
        if (line > 0)
            std::fprintf(text_, "%s  line %d: %.*s\n", stamp.c_str(), line, static_cast<int>(human.size()),
                         human.data());
        else std::fprintf(text_, "%s      %.*s\n", stamp.c_str(), static_cast<int>(human.size()), human.data());
    }
    if (json_) {
        std::string out = "{\"t\":" + std::to_string(t);
        if (line > 0) out += ",\"line\":" + std::to_string(line);
        out += ",\"event\":" + json_string(event) + fields + "}\n";
        std::fputs(out.c_str(), json_);
    }
}

void EventLog::write(Millis t, int line, std::string_view event, std::string_view human, const JsonFields &fields) {
    flush();
    emit(t, line, event, human, fields.text());
}

void EventLog::tick(Millis t, int64_t number) {
    // With a run of 2..4 open, tick 5 only moves its end; tick 7 would close it and start another.
    if (run_open_ && number == run_.last + 1) {
        run_.last = number;
        run_.last_t = t;
        return;
    }
    flush();
    run_open_ = true;
    run_ = {number, number, t, t};
}

void EventLog::flush() {
    if (run_open_) {
        run_open_ = false;
        const std::string human = run_.first == run_.last
                                      ? "tick " + std::to_string(run_.first)
                                      : "ticks " + std::to_string(run_.first) + ".." + std::to_string(run_.last) +
                                            ", to " + clock_text(run_.last_t);
        // Calls emit() and not write(), which would come back here. The run is stamped with its
        // first tick's time; "until" holds the last one's.
        emit(run_.first_t, 0, "ticks", human,
             JsonFields().add("first", run_.first).add("last", run_.last).add("until", run_.last_t).text());
    }
    if (text_) std::fflush(text_);
    if (json_) std::fflush(json_);
}

}  // namespace sim
