// What the simulated battery reads: the device's scripted timeline, or a
// recorded trace played from the moment the scenario loaded it. Whichever
// was chosen last, at or before the time asked, answers.
#pragma once

#include <memory>
#include <vector>

#include "power/power_source.h"
#include "power/timeline.h"

namespace sim {

using plat::Millis;

class BatteryFeed {
public:
    explicit BatteryFeed(plat::PowerTimeline &scripted) : scripted_(scripted) {}

    // From `from` on the scripted timeline answers.
    void use_scripted(Millis from);
    // From `from` on `trace` answers, its time 0 at `from`.
    void play(Millis from, std::unique_ptr<plat::PowerTimeline> trace);

    // From `from` until `to` every reading is `delta_mv` off (never below 0),
    // whichever source answers.
    void offset(Millis from, Millis to, int32_t delta_mv);

    bool read(SYSTEM_POWER_STATUS_EX2 &out, Millis now);

private:
    struct Segment {
        Millis from = 0;
        plat::PowerTimeline *source = nullptr;  // null: the scripted timeline
    };
    void add(Segment s);

    plat::PowerTimeline &scripted_;
    std::vector<Segment> segments_;  // by time, one per time
    std::vector<std::unique_ptr<plat::PowerTimeline>> traces_;
    struct Offset {
        Millis from = 0, to = 0;
        int32_t delta_mv = 0;
    };
    std::vector<Offset> offsets_;
};

// The feed as the program's power source.
class FeedSource final : public plat::PowerSource {
public:
    explicit FeedSource(BatteryFeed &feed) : feed_(feed) {}
    bool read(SYSTEM_POWER_STATUS_EX2 &out, Millis now) override { return feed_.read(out, now); }

private:
    BatteryFeed &feed_;
};

}  // namespace sim
