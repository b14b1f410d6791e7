// Reading the text pixel maps of art/ and encoding them as the game's BMP, ICO and PNG files.
//
// A map names its outputs, its size and its palette (one character per colour), then lists its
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
// the icon is a single 32 x 32, 16-colour image. A map that writes no BMP may add `transparent C`
// after its colours: pixels of colour C are see-through, every other pixel is opaque. In an ICO
// they are masked out, and C must then be black, since Windows draws a masked pixel as the
// screen XOR its colour.
//
// A map may have several output lines. `output png PATH SCALE [crop N]` writes an 8-bit RGBA PNG
// (the see-through colour gets alpha 0, every other pixel alpha 255) with each map pixel as a
// SCALE x SCALE block, so the picture stays sharp at any whole-number size. `crop N` first leaves
// N pixels off each edge; those must all be see-through. The PNG's data is stored, not compressed
// (no zlib needed). Every byte written depends only on the map, so encoding twice gives
// identical files.
#pragma once

#include <algorithm>
#include <array>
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

enum class Kind { Bmp, Ico, Png };

struct Output {
    Kind kind = Kind::Bmp;
    std::string path; // relative to the output root
    int scale = 1;    // PNG only: the side of the block each map pixel becomes
    int crop = 0;     // PNG only: map pixels left off each edge before scaling
};

struct Picture {
    std::vector<Output> outputs;
    int width = 0;
    int height = 0;
    std::vector<Rgb> palette;
    std::vector<std::uint8_t> pixels; // palette indices, top row first
    int transparent = -1;             // the see-through palette index, if any

    bool writes(Kind kind) const {
        for (const Output& o : outputs)
            if (o.kind == kind)
                return true;
        return false;
    }
    int at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

constexpr int bmpPaletteSize = 256;
constexpr int icoPaletteSize = 16;
constexpr int icoSide = 32;
constexpr std::int32_t pixelsPerMetre = 3780; // 96 dpi
constexpr int maxPngScale = 64;
constexpr int maxPngSide = 1024;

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
            Output out;
            std::string kind, extra;
            words >> kind >> out.path;
            if (out.path.empty())
                throw MapError(file, line, "output needs a kind and a path");
            if (kind == "bmp" || kind == "ico") {
                out.kind = kind == "bmp" ? Kind::Bmp : Kind::Ico;
            } else if (kind == "png") {
                out.kind = Kind::Png;
                std::string scale;
                words >> scale;
                out.scale = parseInt(scale, file, line);
                if (out.scale < 1 || out.scale > maxPngScale)
                    throw MapError(file, line,
                                   "png scale must be 1 to " + std::to_string(maxPngScale));
                std::string word, n;
                if (words >> word) {
                    if (word != "crop" || !(words >> n))
                        throw MapError(file, line, "expected: output png PATH SCALE [crop N]");
                    out.crop = parseInt(n, file, line);
                    if (out.crop < 0)
                        throw MapError(file, line, "crop must not be negative");
                }
            } else {
                throw MapError(file, line, "output kind must be bmp, ico or png: " + kind);
            }
            if (words >> extra)
                throw MapError(file, line, "unexpected after the output: " + extra);
            for (const Output& o : pic.outputs)
                if (o.path == out.path)
                    throw MapError(file, line, "output named twice: " + out.path);
            pic.outputs.push_back(out);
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
            pic.transparent = index[c[0]];
        } else if (key == "pixels") {
            if (pic.outputs.empty() || pic.width == 0 || pic.palette.empty())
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
    if (pic.writes(Kind::Ico)) {
        if (pic.width != icoSide || pic.height != icoSide)
            throw MapError(file, line, "the icon must be 32 x 32");
        if (pic.palette.size() > icoPaletteSize)
            throw MapError(file, line, "the icon may have at most 16 colours");
        if (pic.transparent >= 0) {
            const Rgb c = pic.palette[static_cast<std::size_t>(pic.transparent)];
            if (c.r != 0 || c.g != 0 || c.b != 0)
                throw MapError(file, line, "the icon's transparent colour must be 0 0 0");
        }
    }
    if (pic.writes(Kind::Bmp) && pic.transparent >= 0)
        throw MapError(file, line, "a BMP cannot have a transparent colour");
    for (const Output& o : pic.outputs) {
        if (o.kind != Kind::Png)
            continue;
        const int w = pic.width - 2 * o.crop, h = pic.height - 2 * o.crop;
        if (w <= 0 || h <= 0)
            throw MapError(file, line, "crop leaves nothing of " + o.path);
        if (w * o.scale > maxPngSide || h * o.scale > maxPngSide)
            throw MapError(file, line,
                           o.path + " would be over " + std::to_string(maxPngSide) +
                               " pixels a side");
        // Only see-through pixels may be cropped away.
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < pic.width; ++x) {
                const bool inside =
                    x >= o.crop && x < pic.width - o.crop && y >= o.crop && y < pic.height - o.crop;
                if (!inside && pic.at(x, y) != pic.transparent)
                    throw MapError(file, line,
                                   "crop of " + o.path + " would cut off the pixel at " +
                                       std::to_string(x) + ", " + std::to_string(y));
            }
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
    // PNG's numbers are big-endian.
    void be32(std::uint32_t v) {
        u8(v >> 24);
        u8((v >> 16) & 0xff);
        u8((v >> 8) & 0xff);
        u8(v & 0xff);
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

// CRC-32 of ISO 3309 (reflected polynomial 0xedb88320), over bytes [from, to): PNG's chunk check.
inline std::uint32_t crc32(const std::vector<std::uint8_t>& data, std::size_t from,
                           std::size_t to) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xffffffffu;
    for (std::size_t i = from; i < to; ++i)
        c = table[(c ^ data[i]) & 0xff] ^ (c >> 8);
    return c ^ 0xffffffffu;
}

// Adler-32 (RFC 1950): the zlib stream's check of the uncompressed data.
inline std::uint32_t adler32(const std::vector<std::uint8_t>& data) {
    constexpr std::uint32_t base = 65521;
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t v : data) {
        a = (a + v) % base;
        b = (b + a) % base;
    }
    return b << 16 | a;
}

// A zlib stream (RFC 1950) of stored deflate blocks (RFC 1951), each at most 65535 bytes.
inline std::vector<std::uint8_t> zlibStored(const std::vector<std::uint8_t>& raw) {
    constexpr std::size_t maxBlock = 65535;
    Bytes z;
    z.u8(0x78); // deflate, 32 KiB window
    z.u8(0x01); // no dictionary; makes the header a multiple of 31
    std::size_t pos = 0;
    do {
        const std::size_t n = std::min(maxBlock, raw.size() - pos);
        const bool last = pos + n == raw.size();
        z.u8(last ? 1 : 0); // BFINAL, then BTYPE 00: stored
        z.u16(static_cast<std::uint32_t>(n));
        z.u16(static_cast<std::uint32_t>(~n & 0xffff));
        z.data.insert(z.data.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                      raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
    } while (pos < raw.size());
    z.be32(adler32(raw));
    return z.data;
}

inline void pngChunk(Bytes& out, const char* type, const std::vector<std::uint8_t>& body) {
    out.be32(static_cast<std::uint32_t>(body.size()));
    const std::size_t start = out.size();
    for (int i = 0; i < 4; ++i)
        out.u8(static_cast<std::uint8_t>(type[i]));
    out.data.insert(out.data.end(), body.begin(), body.end());
    out.be32(crc32(out.data, start, out.size()));
}

inline Bytes encodePng(const Picture& pic, const Output& o) {
    const int width = (pic.width - 2 * o.crop) * o.scale;
    const int height = (pic.height - 2 * o.crop) * o.scale;

    Bytes header;
    header.be32(static_cast<std::uint32_t>(width));
    header.be32(static_cast<std::uint32_t>(height));
    header.u8(8); // bits per sample
    header.u8(6); // RGBA
    header.u8(0); // deflate
    header.u8(0); // filter method 0; each row below starts with filter type 0: none
    header.u8(0); // not interlaced

    std::vector<std::uint8_t> raw;
    raw.reserve(static_cast<std::size_t>(height) * (1 + 4 * static_cast<std::size_t>(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < width; ++x) {
            const int i = pic.at(o.crop + x / o.scale, o.crop + y / o.scale);
            const bool clear = i == pic.transparent;
            const Rgb c = clear ? Rgb{0, 0, 0} : pic.palette[static_cast<std::size_t>(i)];
            raw.insert(raw.end(), {c.r, c.g, c.b, std::uint8_t(clear ? 0 : 255)});
        }
    }

    Bytes out;
    const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    for (std::uint8_t b : signature)
        out.u8(b);
    pngChunk(out, "IHDR", header.data);
    pngChunk(out, "IDAT", zlibStored(raw));
    pngChunk(out, "IEND", {});
    return out;
}

// The bytes of one of the map's files, ready to be written.
inline std::vector<std::uint8_t> encode(const Picture& pic, const Output& o) {
    switch (o.kind) {
    case Kind::Bmp:
        return encodeBmp(pic).data;
    case Kind::Ico:
        return encodeIco(pic).data;
    case Kind::Png:
        return encodePng(pic, o).data;
    }
    throw std::logic_error("unknown output kind");
}

} // namespace artmap
