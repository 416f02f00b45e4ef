// One thread's message queue. Only posted and input messages are stored;
// paints and timer messages are made up when the queue has nothing else.
#pragma once

#include <deque>

#include <windows.h>

namespace plat {

class MessageQueue {
public:
    void post(const MSG &msg) { posted_.push_back(msg); }
    void post_input(const MSG &msg) { input_.push_back(msg); }
    void post_quit(int code) {
        quit_ = true;
        quit_code_ = code;
    }

    std::deque<MSG> &posted() { return posted_; }
    std::deque<MSG> &input() { return input_; }
    bool quit_pending() const { return quit_; }
    bool take_quit(int &code) {
        if (!quit_) return false;
        quit_ = false;
        code = quit_code_;
        return true;
    }

private:
    std::deque<MSG> posted_;
    std::deque<MSG> input_;
    bool quit_ = false;
    int quit_code_ = 0;
};

}  // namespace plat
