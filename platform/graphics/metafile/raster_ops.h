#pragma once

#include <cstdint>

namespace metafile {

// Ternary raster operations of block transfers, the ones drawing tells apart.
enum RasterOp : std::uint32_t {
    kRopBlackness = 0x00000042,
    kRopNotSrcErase = 0x001100A6,
    kRopNotSrcCopy = 0x00330008,
    kRopSrcErase = 0x00440328,
    kRopDstInvert = 0x00550009,
    kRopPatInvert = 0x005A0049,
    kRopSrcInvert = 0x00660046,
    kRopSrcAnd = 0x008800C6,
    kRopNop = 0x00AA0029,
    kRopMergePaint = 0x00BB0226,
    kRopMergeCopy = 0x00C000CA,
    kRopSrcCopy = 0x00CC0020,
    kRopSrcPaint = 0x00EE0086,
    kRopPatCopy = 0x00F00021,
    kRopPatPaint = 0x00FB0A09,
    kRopWhiteness = 0x00FF0062,
};

// The ternary operation of a boolean function index (the truth table a code keeps in its third
// byte), as quaternary operations give them; only the table counts in drawing.
inline std::uint32_t ternaryRop(std::uint32_t index)
{
    for (const std::uint32_t rop :
         {kRopBlackness, kRopNotSrcErase, kRopNotSrcCopy, kRopSrcErase, kRopDstInvert, kRopPatInvert,
          kRopSrcInvert, kRopSrcAnd, kRopNop, kRopMergePaint, kRopMergeCopy, kRopSrcCopy, kRopSrcPaint,
          kRopPatCopy, kRopPatPaint, kRopWhiteness})
        if (rop >> 16 == index) return rop;
    return index << 16;
}

// Whether the operation's result depends on the source bitmap (its truth table differs between
// source 0 and 1).
inline bool ropUsesSource(std::uint32_t rop)
{
    const std::uint32_t table = rop >> 16 & 0xFF;
    return ((table >> 2) ^ table) & 0x33;
}

} // namespace metafile
