// The run's log: a line a person reads for each event, and with it the
// same event as a JSON object on a line of its own. Ticks with nothing
// between them come out as one run ("ticks 2..3600").
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "core/geometry.h"
#include "driver/driver.h"

namespace sim {

using plat::Millis;

// The fields of one JSON line, in the order added.
class JsonFields {
public:
    JsonFields &add(std::string_view key, int64_t value);
    JsonFields &add(std::string_view key, bool value);
    JsonFields &add(std::string_view key, std::string_view value);
    JsonFields &add(std::string_view key, const char *value) { return add(key, std::string_view(value)); }
    JsonFields &add(std::string_view key, const std::vector<std::string> &values);
    JsonFields &add(std::string_view key, const std::vector<int> &values);
    JsonFields &add_all(const JsonFields &more) {
        text_ += more.text_;
        return *this;
    }
    const std::string &text() const { return text_; }

private:
    void key(std::string_view k);
    std::string text_;
};

std::string json_string(std::string_view s);
// "190 4 46 24": left, top, width, height, as scenarios write areas.
std::string rect_text(const plat::Rect &r);

class EventLog {
public:
    // Either may be null: that form is not written.
    EventLog(std::FILE *text, std::FILE *json) : text_(text), json_(json) {}
    ~EventLog() { flush(); }

    // A scenario line as it starts (line > 0), or an event (line 0).
    void write(Millis t, int line, std::string_view event, std::string_view human, const JsonFields &fields = {});
    void tick(Millis t, int64_t number);
    void flush();

private:
    void emit(Millis t, int line, std::string_view event, std::string_view human, const std::string &fields);

    std::FILE *text_;
    std::FILE *json_;
    struct Run {
        int64_t first = 0, last = 0;
        Millis first_t = 0, last_t = 0;
    };
    bool run_open_ = false;
    Run run_;
};

}  // namespace sim
