// The sixteen binary raster mixes by name, numbered as SetROP2 takes them.
#pragma once

#include <optional>

#include <windows.h>

namespace plat {

enum class Rop2 : int {
    Black = R2_BLACK,
    NotMergePen = R2_NOTMERGEPEN,
    MaskNotPen = R2_MASKNOTPEN,
    NotCopyPen = R2_NOTCOPYPEN,
    MaskPenNot = R2_MASKPENNOT,
    Not = R2_NOT,
    XorPen = R2_XORPEN,
    NotMaskPen = R2_NOTMASKPEN,
    MaskPen = R2_MASKPEN,
    NotXorPen = R2_NOTXORPEN,
    Nop = R2_NOP,
    MergeNotPen = R2_MERGENOTPEN,
    CopyPen = R2_COPYPEN,
    MergePenNot = R2_MERGEPENNOT,
    MergePen = R2_MERGEPEN,
    White = R2_WHITE,
};

// A program's code as a mix; none for a code outside R2_BLACK to R2_WHITE.
inline std::optional<Rop2> rop2_from_code(int code) {
    if (code < R2_BLACK || code > R2_WHITE) return std::nullopt;
    return static_cast<Rop2>(code);
}

}  // namespace plat
