#include "text/font.h"

#include <malloc.h>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <unordered_map>

#include "crt/wstr.h"
#include "face.h"
#include "font_file.h"
#include "libraries.h"

namespace plat {

namespace {

// Past this a single glyph's bitmap stops being a menu's business.
constexpr int kMaxPixelSize = 1024;
// Any size a face must serve will do to tell a font from another file.
constexpr int kProbePixelSize = 12;

void say(const std::string &message) { std::fprintf(stderr, "voltrim: text: %s\n", message.c_str()); }

int clamp_int(long long v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

}  // namespace

struct Font::State {
    enum class Status { kUnloaded, kReady, kNone };

    int pixel_size;
    Status status = Status::kUnloaded;
    Face face;
    // Per code point, so a menu redrawn on every paint is rasterised once.
    std::unordered_map<char32_t, Glyph> glyphs;
    // What fontconfig found, kept when the face is released: asking it
    // again would cost more than the face itself.
    std::optional<FontFile> system_font;

    explicit State(int size) : pixel_size(size) {}

    bool ready() {
        if (status == Status::kUnloaded) status = load() ? Status::kReady : Status::kNone;
        return status == Status::kReady;
    }

    // Every outcome says at most one line, whatever went wrong on the way.
    bool load() {
        if (pixel_size < 1 || pixel_size > kMaxPixelSize) {
            say("a font of " + std::to_string(pixel_size) + " px was asked for (1.." + std::to_string(kMaxPixelSize) +
                " are usable); its text will not be drawn");
            return false;
        }
        std::string override_trouble;
        const char *chosen = std::getenv("VOLTRIM_FONT");
        if (chosen && *chosen) {
            const std::string why = face.open(chosen, 0, pixel_size);
            if (why.empty()) return true;
            override_trouble = std::string("VOLTRIM_FONT=") + chosen + ": cannot load it (" + why + ")";
        }
        std::string why;
        if (!system_font) system_font = find_system_font(why);
        if (const std::optional<FontFile> &file = system_font) {
            why = face.open(file->path, file->index, pixel_size);
            if (why.empty()) {
                if (!override_trouble.empty()) say(override_trouble + "; using " + file->path + " instead");
                return true;
            }
            why = file->path + ": " + why;
        }
        say("no font, so no text will be drawn: " + (override_trouble.empty() ? "" : override_trouble + "; ") + why +
            "; VOLTRIM_FONT can name a font file");
        return false;
    }

    const Glyph &glyph(char32_t code) {
        auto it = glyphs.find(code);
        if (it == glyphs.end()) it = glyphs.emplace(code, face.rasterise(code)).first;
        return it->second;
    }
};

Font::Font(int pixel_size) : state_(std::make_unique<State>(pixel_size)) {}
int Font::pixel_size() const { return state_->pixel_size; }
Font::~Font() = default;
Font::Font(Font &&) noexcept = default;
Font &Font::operator=(Font &&) noexcept = default;

bool Font::available() { return state_->ready(); }

void Font::release() {
    // Only a face goes: a font that found none has said so once, and stays so.
    if (state_->status != State::Status::kReady) return;
    auto fresh = std::make_unique<State>(state_->pixel_size);
    fresh->system_font = std::move(state_->system_font);
    state_ = std::move(fresh);
    if (Face::open_count() > 0) return;
    unload_fontconfig();
    unload_freetype();
    // What they and the glyphs took goes back to the system, not only to
    // the heap's free lists.
    ::malloc_trim(0);
}

int Font::ascent() {
    if (!available()) return std::max(0, state_->pixel_size) * 4 / 5;
    return state_->face.ascent();
}

int Font::line_height() {
    if (!available()) return std::max(0, state_->pixel_size);
    return state_->face.line_height();
}

int Font::measure(std::u16string_view text) {
    if (!available()) return 0;
    long long width = 0;
    for (size_t i = 0; i < text.size();) width += state_->glyph(next_code_point(text, i)).advance;
    return clamp_int(width);
}

int Font::draw(Surface &dst, Point at, const Rect &clip, std::u16string_view text, Pixel colour) {
    if (!available()) return 0;
    const long long baseline = static_cast<long long>(at.y) + state_->face.ascent();
    long long pen = at.x;
    for (size_t i = 0; i < text.size();) {
        const Glyph &g = state_->glyph(next_code_point(text, i));
        glyph_draw(dst, pen, baseline, clip, g, colour);
        pen += g.advance;
    }
    return clamp_int(pen - at.x);
}

std::string font_file_trouble(const std::string &path) {
    std::string why;
    {
        Face face;
        why = face.open(path, 0, kProbePixelSize);
    }
    if (Face::open_count() == 0) unload_freetype();
    return why;
}

}  // namespace plat
