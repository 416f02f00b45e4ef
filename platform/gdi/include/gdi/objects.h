// The drawing objects of one program behind typed handles: device contexts,
// bitmaps, brushes and pens. Stock objects live as long as the table.
#pragma once

#include <array>
#include <memory>
#include <variant>
#include <vector>

#include <windows.h>

#include "core/surface.h"
#include "gdi/drawable.h"

namespace plat {

enum class GdiKind : uint8_t { DC = 1, Bitmap, Brush, Pen };

// An object deleted while selected (`doomed`) goes when it is deselected.
struct Bitmap {
    Surface surface;
    HDC selected_into = nullptr;
    bool doomed = false;
};

struct Brush {
    Pixel colour = kWhite;
    bool hollow = false;
    int selections = 0;
    bool doomed = false;
};

struct Pen {
    Pixel colour = kBlack;
    bool hollow = false;
    int selections = 0;
    bool doomed = false;
    int width = 1;
};

struct DeviceContext {
    Drawable drawable;          // its window null for a memory context
    HBITMAP bitmap = nullptr;   // what a memory context draws on
    HBRUSH brush = nullptr;
    HPEN pen = nullptr;
    int rop2 = R2_COPYPEN;
    Pixel text = kBlack;
    Pixel background = kWhite;
};

class GdiTable {
public:
    GdiTable();

    HGDIOBJ add(Bitmap bitmap);
    HGDIOBJ add(Brush brush);
    HGDIOBJ add(Pen pen);
    HGDIOBJ add(DeviceContext dc);
    // Frees a non-stock object; false for stock objects and bad handles.
    bool remove(HGDIOBJ handle);

    GdiKind kind(HGDIOBJ handle) const;  // 0 cast to GdiKind for a bad handle
    bool is_stock(HGDIOBJ handle) const;
    Bitmap *bitmap(HGDIOBJ handle);
    Brush *brush(HGDIOBJ handle);
    Pen *pen(HGDIOBJ handle);
    DeviceContext *dc(HGDIOBJ handle);

    HGDIOBJ stock(int index) const;  // GetStockObject's table; null when unknown
    HBITMAP default_bitmap() const { return default_bitmap_; }

    // Objects alive now that a program made, by kind; stock ones not counted.
    int live(GdiKind kind) const;
    std::vector<HDC> contexts_of(HWND window) const;

private:
    using Object = std::variant<Bitmap, Brush, Pen, DeviceContext>;
    struct Slot {
        std::unique_ptr<Object> object;
        uint32_t generation = 0;
        bool stock = false;
    };
    HGDIOBJ insert(Object object, GdiKind kind, bool stock = false);
    Slot *slot(HGDIOBJ handle, GdiKind kind);
    const Slot *slot(HGDIOBJ handle) const;

    std::vector<Slot> slots_;
    std::array<HGDIOBJ, NULL_PEN + 1> stock_{};
    HBITMAP default_bitmap_ = nullptr;
};

}  // namespace plat
