/*
 * Lays a picture out as rows of red, green and blue bytes, compresses them and frames the result
 * as a PNG. encodePng drives the rest: the rows go through deflate, gain a zlib header and
 * checksum, and chunk wraps each part with its length and CRC. Within deflate, literals and
 * matches pass through one BitWriter that carries an unfinished byte from call to call, so the
 * order of the writes is the format itself. Binary data travels in std::string by length, zero
 * bytes included.
 */
#include <quorvane/graphics/PngEncoder.h>

#include <cstdint>
#include <vector>

namespace qv {

namespace {

// Fills each byte from its lowest bit up, as deflate wants, and appends it when the eighth bit
// arrives. The output string must outlive the writer.
class BitWriter {
public:
    explicit BitWriter(std::string& output) : out(output) {}
    // The low count bits of value, first bit first.
    void bits(unsigned value, int count) {
        for (int i = 0; i < count; ++i) {
            pending |= ((value >> i) & 1u) << filled;
            if (++filled == 8) {
                out += static_cast<char>(pending);
                pending = 0;
                filled = 0;
            }
        }
    }
    // A Huffman code, its first bit the highest.
    void code(unsigned value, int length) {
        // Since bits() starts at the low end, a code goes in bit by bit from its top: 0x30 in 8
        // bits enters as 0, 0, 1, 1, 0, 0, 0, 0.
        for (int i = length - 1; i >= 0; --i) {
            bits((value >> i) & 1u, 1);
        }
    }
    void end() {
        // The unused high bits of the last byte stay zero. This is called once, after the last
        // symbol, because pending is not reset.
        if (filled > 0) {
            out += static_cast<char>(pending);
        }
    }

private:
    std::string& out;
    unsigned pending = 0;
    int filled = 0;
};

// A literal or length symbol in the fixed Huffman code.
void fixedSymbol(BitWriter& bits, unsigned symbol) {
    // The lengths and starting codes are fixed by deflate, so no table is sent. Symbol 65 becomes
    // 0x71 in 8 bits, symbol 200 becomes 0x1c8 in 9.
    if (symbol < 144) {
        bits.code(0x30 + symbol, 8);
    } else if (symbol < 256) {
        bits.code(0x190 + symbol - 144, 9);
    } else if (symbol < 280) {
        bits.code(symbol - 256, 7);
    } else {
        bits.code(0xc0 + symbol - 280, 8);
    }
}

// One fixed-code deflate block: greedy matches found through a table of
// where each three bytes were last seen. Screens of cells repeat a lot.
std::string deflate(const std::string& data) {
    static const unsigned short lengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const unsigned char lengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static const unsigned short distanceBase[] = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                                  33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                                  1025, 1537, 2049, 3073, 4097, 6145,  8193,  12289, 16385, 24577};
    static const unsigned char distanceExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                  6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    constexpr std::size_t WINDOW = 32768;
    constexpr std::size_t LONGEST = 258;
    std::string out;
    BitWriter bits(out);
    bits.bits(1, 1);  // the last block
    bits.bits(1, 2);  // fixed codes
    // One slot for each value hash() can give; -1 means no position yet.
    std::vector<long> seen(1 << 16, -1);
    const auto hash = [&data](std::size_t at) {
        const auto byte = [&data](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(data[i])); };
        return ((byte(at) << 10) ^ (byte(at + 1) << 5) ^ byte(at + 2)) & 0xffffu;
    };
    std::size_t at = 0;
    while (at < data.size()) {
        std::size_t length = 0;
        std::size_t distance = 0;
        if (at + 3 <= data.size()) {
            const unsigned h = hash(at);
            const long earlier = seen[h];
            seen[h] = static_cast<long>(at);
            if (earlier >= 0 && at - static_cast<std::size_t>(earlier) <= WINDOW) {
                const std::size_t from = static_cast<std::size_t>(earlier);
                // Different bytes can share a hash, so the match is counted from its first byte.
                // It may run past at into itself: a run of equal bytes matches at distance 1,
                // which a decoder copies byte by byte.
                while (length < LONGEST && at + length < data.size() && data[from + length] == data[at + length]) {
                    ++length;
                }
                distance = at - from;
            }
        }
        // Also taken for the last one or two bytes, which are too few to hash.
        if (length < 3) {
            fixedSymbol(bits, static_cast<unsigned char>(data[at]));
            ++at;
            continue;
        }
        // The largest base not above the length is chosen, and the rest goes into extra bits.
        // Length 20 takes base 19 at index 12: symbol 269, then 1 in 2 bits.
        int l = 28;
        while (lengthBase[l] > length) {
            --l;
        }
        fixedSymbol(bits, 257 + static_cast<unsigned>(l));
        bits.bits(static_cast<unsigned>(length - lengthBase[l]), lengthExtra[l]);
        // Distances work the same way, but with plain 5-bit codes: 100 takes base 97 at index 13,
        // then 3 in 5 bits.
        int d = 29;
        while (distanceBase[d] > distance) {
            --d;
        }
        bits.code(static_cast<unsigned>(d), 5);
        bits.bits(static_cast<unsigned>(distance - distanceBase[d]), distanceExtra[d]);
        // Positions inside the match are entered too, so that later data can match from the middle
        // of it.
        for (std::size_t next = at + 1; next < at + length && next + 3 <= data.size(); ++next) {
            seen[hash(next)] = static_cast<long>(next);
        }
        at += length;
    }
    fixedSymbol(bits, 256);
    bits.end();
    return out;
}

void bigEndian(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out += static_cast<char>((value >> shift) & 0xffu);
    }
}

std::uint32_t crc32(const std::string& data, std::size_t from) {
    // Built on the first call and kept: the CRC step for each possible byte, lowest bit first.
    static const std::vector<std::uint32_t> table = [] {
        std::vector<std::uint32_t> entries(256);
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1u) != 0 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            }
            entries[n] = c;
        }
        return entries;
    }();
    std::uint32_t c = 0xffffffffu;
    for (std::size_t i = from; i < data.size(); ++i) {
        c = table[(c ^ static_cast<unsigned char>(data[i])) & 0xffu] ^ (c >> 8);
    }
    return c ^ 0xffffffffu;
}

void chunk(std::string& png, const char* type, const std::string& data) {
    bigEndian(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = png.size();
    png += type;
    png += data;
    // The CRC covers the type and the data but not the length before them, hence typeAt.
    bigEndian(png, crc32(png, typeAt));
}

}  // namespace

std::string encodePng(const sf::Image& picture) {
    const sf::Vector2u size = picture.getSize();
    const std::uint8_t* pixels = picture.getPixelsPtr();
    std::string rows;
    // Each row has one filter byte before its pixels: a 2 x 2 picture takes 2 * (2 * 3 + 1) = 14
    // bytes.
    rows.reserve(static_cast<std::size_t>(size.y) * (size.x * 3 + 1));
    for (unsigned y = 0; y < size.y; ++y) {
        rows += '\0';  // no filter
        for (unsigned x = 0; x < size.x; ++x) {
            const std::uint8_t* pixel = pixels + (static_cast<std::size_t>(y) * size.x + x) * 4;
            rows.append(reinterpret_cast<const char*>(pixel), 3);
        }
    }
    // The Adler-32 checksum that zlib puts after the data, taken over the rows before compression.
    // Both sums stay below 65521, so they fit in 16 bits each.
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const char c : rows) {
        a = (a + static_cast<unsigned char>(c)) % 65521u;
        b = (b + a) % 65521u;
    }
    std::string zlib = "\x78\x01";
    zlib += deflate(rows);
    bigEndian(zlib, (b << 16) | a);
    std::string header;
    bigEndian(header, size.x);
    bigEndian(header, size.y);
    // The explicit length keeps the zero bytes, at which a plain C string would end.
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB, deflate, no filter, no interlace
    std::string png = "\x89PNG\r\n\x1a\n";
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", zlib);
    chunk(png, "IEND", std::string());
    return png;
}

}  // namespace qv
