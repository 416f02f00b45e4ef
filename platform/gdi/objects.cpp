/*
 * Fills the handle table with stock brushes, pens, fonts, a palette and a default bitmap, then
 * answers questions about what a handle names. What the constructor inserts carries a stock flag:
 * remove() refuses such an object and live() leaves it out of its count, so a fresh table counts
 * zero. Lookups by handle go through objects_, lookups by stock number through stock_.
 */
#include "gdi/objects.h"

namespace plat {

namespace {
// Each object type names its own kind.
template <typename Value>
GdiKind kind_of(const Value &v) {
    return std::visit([](const auto &o) { return o.kKind; }, v);
}
}  // namespace

GdiTable::GdiTable() {
    auto brush = [&](int index, Pixel c, bool hollow = false) { stock_[index] = insert(Brush{c, hollow}, true); };
    brush(WHITE_BRUSH, kWhite);
    brush(LTGRAY_BRUSH, 0xC0C0C0);
    brush(GRAY_BRUSH, 0x808080);
    brush(DKGRAY_BRUSH, 0x404040);
    brush(BLACK_BRUSH, kBlack);
    brush(NULL_BRUSH, kBlack, true);
    stock_[WHITE_PEN] = insert(Pen{kWhite, false}, true);
    stock_[BLACK_PEN] = insert(Pen{kBlack, false}, true);
    stock_[NULL_PEN] = insert(Pen{kBlack, true}, true);
    for (int font : {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT,
                     SYSTEM_FIXED_FONT, DEFAULT_GUI_FONT})
        stock_[font] = insert(Font{}, true);
    stock_[DEFAULT_PALETTE] = insert(Palette{}, true);
    // Every fresh memory context starts with this 1 x 1 monochrome bitmap, black.
    default_bitmap_ = static_cast<HBITMAP>(insert(Bitmap{Surface(1, 1, true, kBlack)}, true));
}

// False for an unknown handle as well as for a stock one; the object has to be found first because
// the flag is kept in it.
bool GdiTable::remove(HGDIOBJ handle) {
    const Object *o = objects_.find(handle);
    return o && !o->stock && objects_.remove(handle);
}

GdiKind GdiTable::kind(HGDIOBJ handle) const {
    const Object *o = objects_.find(handle);
    return o ? kind_of(o->value) : GdiKind::None;
}

bool GdiTable::is_stock(HGDIOBJ handle) const {
    const Object *o = objects_.find(handle);
    return o && o->stock;
}

HGDIOBJ GdiTable::stock(int index) const {
    return (index >= 0 && index < static_cast<int>(stock_.size())) ? stock_[index] : nullptr;
}

int GdiTable::live(GdiKind kind) const {
    int n = 0;
    objects_.each([&](HGDIOBJ, const Object &o) {
        if (!o.stock && kind_of(o.value) == kind) ++n;
    });
    return n;
}

// Matches by plain equality, so a null window picks the contexts whose drawable has a null window.
std::vector<HDC> GdiTable::contexts_of(HWND window) const {
    std::vector<HDC> out;
    objects_.each([&](HGDIOBJ h, const Object &o) {
        const auto *dc = std::get_if<DeviceContext>(&o.value);
        if (dc && dc->drawable.window == window) out.push_back(static_cast<HDC>(h));
    });
    return out;
}

}  // namespace plat
