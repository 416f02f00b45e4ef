// The drawing objects of one program behind typed handles: device contexts,
// bitmaps, brushes and pens. Stock objects live as long as the table.
#pragma once

#include <array>
#include <variant>
#include <vector>

#include <windows.h>

#include "core/handle_table.h"
#include "core/surface.h"
#include "gdi/drawable.h"
#include "gdi/raster.h"
#include "gdi/rop2.h"

namespace plat {

// None is what a bad handle is.
enum class GdiKind : uint8_t { None, DC, Bitmap, Brush, Pen, Palette, Font };

// An object deleted while selected (`doomed`) goes when it is deselected.
struct Bitmap {
    static constexpr GdiKind kKind = GdiKind::Bitmap;
    Surface surface;
    HDC selected_into = nullptr;
    bool doomed = false;
};

struct Brush {
    static constexpr GdiKind kKind = GdiKind::Brush;
    Pixel colour = kWhite;
    bool hollow = false;
    int selections = 0;
    bool doomed = false;
};

struct Pen {
    static constexpr GdiKind kKind = GdiKind::Pen;
    Pixel colour = kBlack;
    bool hollow = false;
    int selections = 0;
    bool doomed = false;
    int width = 1;
    PenStyle style = PenStyle::Solid;
};

// Stock only: what a context has selected from the start and the layer
// never draws with (it keeps no palettes, and its text is the popups' own).
struct Palette {
    static constexpr GdiKind kKind = GdiKind::Palette;
};

struct Font {
    static constexpr GdiKind kKind = GdiKind::Font;
};

struct DeviceContext {
    static constexpr GdiKind kKind = GdiKind::DC;
    Drawable drawable;         // its window null for a memory context
    HBITMAP bitmap = nullptr;  // what a memory context draws on
    HBRUSH brush = nullptr;
    HPEN pen = nullptr;
    Rop2 rop2 = Rop2::CopyPen;
    // The colours as the program set them, flags and all: what the setters
    // hand back, and what drawing takes its pixels from.
    COLORREF text = 0x000000;
    COLORREF background = 0xFFFFFF;
};

class GdiTable {
public:
    GdiTable();

    // Null when the table is full.
    HGDIOBJ add(Bitmap bitmap) { return insert(std::move(bitmap)); }
    HGDIOBJ add(Brush brush) { return insert(brush); }
    HGDIOBJ add(Pen pen) { return insert(pen); }
    HGDIOBJ add(DeviceContext dc) { return insert(dc); }
    // Frees a non-stock object; false for stock objects and bad handles.
    bool remove(HGDIOBJ handle);

    GdiKind kind(HGDIOBJ handle) const;
    bool is_stock(HGDIOBJ handle) const;
    Bitmap *bitmap(HGDIOBJ handle) { return get<Bitmap>(handle); }
    Brush *brush(HGDIOBJ handle) { return get<Brush>(handle); }
    Pen *pen(HGDIOBJ handle) { return get<Pen>(handle); }
    DeviceContext *dc(HGDIOBJ handle) { return get<DeviceContext>(handle); }

    HGDIOBJ stock(int index) const;  // GetStockObject's table; null when unknown
    HBITMAP default_bitmap() const { return default_bitmap_; }

    // Objects alive now that a program made, by kind; stock ones not counted.
    int live(GdiKind kind) const;
    std::vector<HDC> contexts_of(HWND window) const;

private:
    using Value = std::variant<Bitmap, Brush, Pen, DeviceContext, Palette, Font>;
    struct Object {
        Value value;
        bool stock = false;
    };
    HGDIOBJ insert(Value value, bool stock = false) { return objects_.add({std::move(value), stock}); }
    template <typename T>
    T *get(HGDIOBJ handle) {
        Object *o = objects_.find(handle);
        return o ? std::get_if<T>(&o->value) : nullptr;
    }

    HandleTable<Object, HGDIOBJ, HandleSpace::GdiObject> objects_;
    std::array<HGDIOBJ, DEFAULT_GUI_FONT + 1> stock_{};
    HBITMAP default_bitmap_ = nullptr;
};

}  // namespace plat
