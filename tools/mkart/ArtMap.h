// Reading the text pixel maps of art/ and encoding them as the game's BMP and ICO files.
//
// A map names its output, its size and its palette (one character per colour), then lists its
// pixels row by row, top row first:
//
//     # a comment
//     output bmp data/Tame.bmp        (or: output ico forms/images/gerapon.ico)
//     size 97 102
//     colour . 255 255 255 background
//     colour K 40 32 40 outline
//     pixels
//     .....KK....
//
// Palette indices follow the order of the colour lines. BMPs are 8-bit with a 256-entry palette;
// the icon is a single 32 x 32, 16-colour image. An icon map may add `transparent C` after its
// colours: pixels of colour C are masked out (C must be black, since Windows draws a masked
// pixel as the screen XOR its colour); every other pixel is opaque. Every byte written depends
// only on the map, so encoding twice gives identical files.
#pragma once

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace artmap {

struct Rgb {
    std::uint8_t r, g, b;
};

enum class Kind { Bmp, Ico };

struct Picture {
    Kind kind = Kind::Bmp;
    std::string output; // relative to the output root
    int width = 0;
    int height = 0;
    std::vector<Rgb> palette;
    std::vector<std::uint8_t> pixels; // palette indices, top row first
    int transparent = -1;             // the icon's masked-out palette index, if any
};

constexpr int bmpPaletteSize = 256;
constexpr int icoPaletteSize = 16;
constexpr int icoSide = 32;
constexpr std::int32_t pixelsPerMetre = 3780; // 96 dpi

class MapError : public std::runtime_error {
public:
    MapError(const std::string& file, int line, const std::string& what)
        : std::runtime_error(file + ":" + std::to_string(line) + ": " + what) {}
};

inline int parseInt(const std::string& word, const std::string& file, int line) {
    std::size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(word, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != word.size() || word.empty())
        throw MapError(file, line, "not a number: " + word);
    return value;
}

inline Picture readMap(const std::string& file) {
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error(file + ": cannot open");

    Picture pic;
    std::map<char, std::uint8_t> index;
    std::string text;
    int line = 0;
    bool inPixels = false;
    int row = 0;
    while (std::getline(in, text)) {
        ++line;
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        if (inPixels) {
            if (row == pic.height)
                throw MapError(file, line, "more rows than the size says");
            if (static_cast<int>(text.size()) != pic.width)
                throw MapError(file, line,
                               "row is " + std::to_string(text.size()) + " wide, not " +
                                   std::to_string(pic.width));
            for (char c : text) {
                auto it = index.find(c);
                if (it == index.end())
                    throw MapError(file, line, std::string("colour not in the palette: ") + c);
                pic.pixels.push_back(it->second);
            }
            ++row;
            continue;
        }
        if (text.empty() || text[0] == '#')
            continue;
        std::istringstream words(text);
        std::string key;
        words >> key;
        if (key == "output") {
            std::string kind;
            words >> kind >> pic.output;
            if (kind == "bmp")
                pic.kind = Kind::Bmp;
            else if (kind == "ico")
                pic.kind = Kind::Ico;
            else
                throw MapError(file, line, "output kind must be bmp or ico: " + kind);
        } else if (key == "size") {
            std::string w, h;
            words >> w >> h;
            pic.width = parseInt(w, file, line);
            pic.height = parseInt(h, file, line);
            if (pic.width <= 0 || pic.height <= 0)
                throw MapError(file, line, "size must be positive");
        } else if (key == "colour") {
            // The character is taken from the raw text, so any printable one but '#' works.
            if (text.size() < 9 || text[6] != ' ' || text[8] != ' ')
                throw MapError(file, line, "expected: colour C R G B [name]");
            const char c = text[7];
            std::istringstream rest(text.substr(9));
            std::string r, g, b;
            rest >> r >> g >> b;
            const int rv = parseInt(r, file, line);
            const int gv = parseInt(g, file, line);
            const int bv = parseInt(b, file, line);
            for (int v : {rv, gv, bv})
                if (v < 0 || v > 255)
                    throw MapError(file, line, "colour component out of range");
            if (c == '#' || index.count(c))
                throw MapError(file, line, std::string("colour character used twice: ") + c);
            index[c] = static_cast<std::uint8_t>(pic.palette.size());
            pic.palette.push_back({static_cast<std::uint8_t>(rv), static_cast<std::uint8_t>(gv),
                                   static_cast<std::uint8_t>(bv)});
            if (pic.palette.size() > bmpPaletteSize)
                throw MapError(file, line, "more than 256 colours");
        } else if (key == "transparent") {
            std::string c;
            words >> c;
            if (c.size() != 1 || !index.count(c[0]))
                throw MapError(file, line, "transparent needs a colour of the palette: " + c);
            const int i = index[c[0]];
            const Rgb black{0, 0, 0};
            if (pic.palette[i].r != black.r || pic.palette[i].g != black.g ||
                pic.palette[i].b != black.b)
                throw MapError(file, line, "the transparent colour must be 0 0 0");
            pic.transparent = i;
        } else if (key == "pixels") {
            if (pic.output.empty() || pic.width == 0 || pic.palette.empty())
                throw MapError(file, line, "output, size and colours must come before pixels");
            inPixels = true;
        } else {
            throw MapError(file, line, "unknown line: " + key);
        }
    }
    if (!inPixels || row != pic.height)
        throw MapError(file, line,
                       "expected " + std::to_string(pic.height) + " rows, found " +
                           std::to_string(row));
    if (pic.kind == Kind::Ico) {
        if (pic.width != icoSide || pic.height != icoSide)
            throw MapError(file, line, "the icon must be 32 x 32");
        if (pic.palette.size() > icoPaletteSize)
            throw MapError(file, line, "the icon may have at most 16 colours");
    } else if (pic.transparent >= 0) {
        throw MapError(file, line, "only the icon can have a transparent colour");
    }
    return pic;
}

class Bytes {
public:
    void u8(std::uint32_t v) { data.push_back(static_cast<std::uint8_t>(v)); }
    void u16(std::uint32_t v) {
        u8(v & 0xff);
        u8((v >> 8) & 0xff);
    }
    void u32(std::uint32_t v) {
        u16(v & 0xffff);
        u16(v >> 16);
    }
    void zeros(std::size_t n) { data.insert(data.end(), n, 0); }
    std::size_t size() const { return data.size(); }

    std::vector<std::uint8_t> data;
};

// BITMAPINFOHEADER; an icon's image stores twice its height (colour rows, then mask rows).
inline void infoHeader(Bytes& out, int width, int storedHeight, int bits, std::uint32_t imageSize,
                       int colours) {
    out.u32(40);
    out.u32(static_cast<std::uint32_t>(width));
    out.u32(static_cast<std::uint32_t>(storedHeight));
    out.u16(1);
    out.u16(static_cast<std::uint32_t>(bits));
    out.u32(0); // BI_RGB
    out.u32(imageSize);
    out.u32(pixelsPerMetre);
    out.u32(pixelsPerMetre);
    out.u32(static_cast<std::uint32_t>(colours));
    out.u32(0);
}

inline void paletteEntries(Bytes& out, const std::vector<Rgb>& palette, int entries) {
    for (int i = 0; i < entries; ++i) {
        const Rgb c = i < static_cast<int>(palette.size()) ? palette[i] : Rgb{0, 0, 0};
        out.u8(c.b);
        out.u8(c.g);
        out.u8(c.r);
        out.u8(0);
    }
}

inline int strideOf(int width, int bits) {
    return (width * bits + 31) / 32 * 4;
}

inline Bytes encodeBmp(const Picture& pic) {
    const int stride = strideOf(pic.width, 8);
    const auto imageSize = static_cast<std::uint32_t>(stride * pic.height);
    const std::uint32_t offset = 14 + 40 + 4 * bmpPaletteSize;

    Bytes out;
    out.u8('B');
    out.u8('M');
    out.u32(offset + imageSize);
    out.u32(0);
    out.u32(offset);
    infoHeader(out, pic.width, pic.height, 8, imageSize, bmpPaletteSize);
    paletteEntries(out, pic.palette, bmpPaletteSize);
    for (int y = pic.height - 1; y >= 0; --y) {
        for (int x = 0; x < pic.width; ++x)
            out.u8(pic.pixels[static_cast<std::size_t>(y * pic.width + x)]);
        out.zeros(static_cast<std::size_t>(stride - pic.width));
    }
    return out;
}

inline Bytes encodeIco(const Picture& pic) {
    const int colourStride = strideOf(icoSide, 4);
    const int maskStride = strideOf(icoSide, 1);
    const auto imageSize = static_cast<std::uint32_t>((colourStride + maskStride) * icoSide);
    const std::uint32_t entrySize = 40 + 4 * icoPaletteSize + imageSize;

    Bytes out;
    // ICONDIR
    out.u16(0);
    out.u16(1); // icon
    out.u16(1); // one image
    // ICONDIRENTRY
    out.u8(icoSide);
    out.u8(icoSide);
    out.u8(icoPaletteSize);
    out.u8(0);
    out.u16(1); // planes
    out.u16(4); // bits per pixel
    out.u32(entrySize);
    out.u32(6 + 16);

    infoHeader(out, icoSide, 2 * icoSide, 4, imageSize, icoPaletteSize);
    paletteEntries(out, pic.palette, icoPaletteSize);
    for (int y = icoSide - 1; y >= 0; --y) {
        for (int x = 0; x < icoSide; x += 2) {
            const auto hi = pic.pixels[static_cast<std::size_t>(y * icoSide + x)];
            const auto lo = pic.pixels[static_cast<std::size_t>(y * icoSide + x + 1)];
            out.u8(static_cast<std::uint32_t>(hi << 4 | lo));
        }
    }
    // The mask, one bit a pixel: set where the picture lets the background through.
    for (int y = icoSide - 1; y >= 0; --y) {
        for (int x0 = 0; x0 < icoSide; x0 += 8) {
            std::uint32_t bits = 0;
            for (int x = x0; x < x0 + 8; ++x) {
                const int i = pic.pixels[static_cast<std::size_t>(y * icoSide + x)];
                bits = bits << 1 | (i == pic.transparent ? 1u : 0u);
            }
            out.u8(bits);
        }
        out.zeros(static_cast<std::size_t>(maskStride - icoSide / 8));
    }
    return out;
}

// The file's bytes, ready to be written.
inline std::vector<std::uint8_t> encode(const Picture& pic) {
    return (pic.kind == Kind::Bmp ? encodeBmp(pic) : encodeIco(pic)).data;
}

} // namespace artmap
