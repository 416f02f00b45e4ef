#include "gdi/objects.h"

namespace plat {

namespace {
// handle = generation | index | kind, never 0 and never a small integer.
constexpr uintptr_t kKindBits = 4;
constexpr uintptr_t kIndexBits = 16;

HGDIOBJ make_handle(size_t index, uint32_t generation, GdiKind kind) {
    const uintptr_t v = (((static_cast<uintptr_t>(generation) << kIndexBits) | (index + 1)) << kKindBits) |
                        static_cast<uintptr_t>(kind);
    return reinterpret_cast<HGDIOBJ>(v << 4);
}

struct Parts {
    size_t index;
    uint32_t generation;
    GdiKind kind;
};

bool split(HGDIOBJ h, Parts &out) {
    uintptr_t v = reinterpret_cast<uintptr_t>(h);
    if (v == 0 || (v & 0xF) != 0) return false;
    v >>= 4;
    out.kind = static_cast<GdiKind>(v & ((1u << kKindBits) - 1));
    v >>= kKindBits;
    const uintptr_t i = v & ((uintptr_t{1} << kIndexBits) - 1);
    if (i == 0) return false;
    out.index = i - 1;
    out.generation = static_cast<uint32_t>(v >> kIndexBits);
    return true;
}

GdiKind kind_of(const std::variant<Bitmap, Brush, Pen, DeviceContext> &o) {
    static constexpr GdiKind kinds[] = {GdiKind::Bitmap, GdiKind::Brush, GdiKind::Pen, GdiKind::DC};
    return kinds[o.index()];
}
}  // namespace

GdiTable::GdiTable() {
    auto brush = [&](int index, Pixel c, bool hollow = false) {
        stock_[index] = insert(Brush{c, hollow}, GdiKind::Brush, true);
    };
    brush(WHITE_BRUSH, kWhite);
    brush(LTGRAY_BRUSH, 0xC0C0C0);
    brush(GRAY_BRUSH, 0x808080);
    brush(DKGRAY_BRUSH, 0x404040);
    brush(BLACK_BRUSH, kBlack);
    brush(NULL_BRUSH, kBlack, true);
    stock_[WHITE_PEN] = insert(Pen{kWhite, false}, GdiKind::Pen, true);
    stock_[BLACK_PEN] = insert(Pen{kBlack, false}, GdiKind::Pen, true);
    stock_[NULL_PEN] = insert(Pen{kBlack, true}, GdiKind::Pen, true);
    // Every fresh memory context starts with this 1 x 1 monochrome bitmap, black.
    default_bitmap_ = static_cast<HBITMAP>(insert(Bitmap{Surface(1, 1, true, kBlack)}, GdiKind::Bitmap, true));
}

HGDIOBJ GdiTable::insert(Object object, GdiKind kind, bool stock) {
    size_t index = 0;
    while (index < slots_.size() && slots_[index].object) ++index;
    if (index == slots_.size()) slots_.emplace_back();
    Slot &s = slots_[index];
    s.generation = (s.generation + 1) & 0xFFFF;
    s.object = std::make_unique<Object>(std::move(object));
    s.stock = stock;
    return make_handle(index, s.generation, kind);
}

HGDIOBJ GdiTable::add(Bitmap bitmap) { return insert(std::move(bitmap), GdiKind::Bitmap); }
HGDIOBJ GdiTable::add(Brush brush) { return insert(brush, GdiKind::Brush); }
HGDIOBJ GdiTable::add(Pen pen) { return insert(pen, GdiKind::Pen); }
HGDIOBJ GdiTable::add(DeviceContext dc) { return insert(dc, GdiKind::DC); }

const GdiTable::Slot *GdiTable::slot(HGDIOBJ handle) const {
    Parts p;
    if (!split(handle, p) || p.index >= slots_.size()) return nullptr;
    const Slot &s = slots_[p.index];
    if (!s.object || s.generation != p.generation || kind_of(*s.object) != p.kind) return nullptr;
    return &s;
}

GdiTable::Slot *GdiTable::slot(HGDIOBJ handle, GdiKind kind) {
    const Slot *s = static_cast<const GdiTable *>(this)->slot(handle);
    if (!s || kind_of(*s->object) != kind) return nullptr;
    return const_cast<Slot *>(s);
}

bool GdiTable::remove(HGDIOBJ handle) {
    const Slot *s = slot(handle);
    if (!s || s->stock) return false;
    const_cast<Slot *>(s)->object.reset();
    return true;
}

GdiKind GdiTable::kind(HGDIOBJ handle) const {
    const Slot *s = slot(handle);
    return s ? kind_of(*s->object) : static_cast<GdiKind>(0);
}

bool GdiTable::is_stock(HGDIOBJ handle) const {
    const Slot *s = slot(handle);
    return s && s->stock;
}

Bitmap *GdiTable::bitmap(HGDIOBJ h) {
    Slot *s = slot(h, GdiKind::Bitmap);
    return s ? &std::get<Bitmap>(*s->object) : nullptr;
}
Brush *GdiTable::brush(HGDIOBJ h) {
    Slot *s = slot(h, GdiKind::Brush);
    return s ? &std::get<Brush>(*s->object) : nullptr;
}
Pen *GdiTable::pen(HGDIOBJ h) {
    Slot *s = slot(h, GdiKind::Pen);
    return s ? &std::get<Pen>(*s->object) : nullptr;
}
DeviceContext *GdiTable::dc(HGDIOBJ h) {
    Slot *s = slot(h, GdiKind::DC);
    return s ? &std::get<DeviceContext>(*s->object) : nullptr;
}

HGDIOBJ GdiTable::stock(int index) const {
    return (index >= 0 && index < static_cast<int>(stock_.size())) ? stock_[index] : nullptr;
}

int GdiTable::live(GdiKind kind) const {
    int n = 0;
    for (const Slot &s : slots_)
        if (s.object && !s.stock && kind_of(*s.object) == kind) ++n;
    return n;
}

std::vector<HDC> GdiTable::contexts_of(HWND window) const {
    std::vector<HDC> out;
    for (size_t i = 0; i < slots_.size(); ++i) {
        const Slot &s = slots_[i];
        if (!s.object || s.object->index() != 3) continue;
        if (std::get<DeviceContext>(*s.object).drawable.window == window)
            out.push_back(static_cast<HDC>(make_handle(i, s.generation, GdiKind::DC)));
    }
    return out;
}

}  // namespace plat
