#include "ber.h"

#include <algorithm>

namespace snmplink::ber {

namespace {

// Length of the common start of two texts of known lengths, eight octets at a time.
size_t commonPrefix(const char* a, const char* b, size_t n) {
    size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) {
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
            // The lowest differing bit lies in the first differing octet.
            return i + size_t(__builtin_ctzll(x ^ y) / 8);
#else
            break;
#endif
        }
    }
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

constexpr char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930"
                               "31323334353637383940414243444546474849505152535455565758596061"
                               "62636465666768697071727374757677787980818283848586878889909192"
                               "939495969798"
                               "99";

// Writes the decimal digits of v ending just before `end`; returns where they start.
char* decimalBackwards(uint32_t v, char* end) {
    while (v >= 100) {
        const uint32_t pair = (v % 100) * 2;
        v /= 100;
        *--end = kDigitPairs[pair + 1];
        *--end = kDigitPairs[pair];
    }
    if (v >= 10) {
        *--end = kDigitPairs[v * 2 + 1];
        *--end = kDigitPairs[v * 2];
    } else {
        *--end = char('0' + v);
    }
    return end;
}

// One piece of dotted text: leading blanks, an optional sign, digits up to the first non-digit,
// kept modulo 2^32 the way a 32-bit atoi would wrap.
uint32_t pieceValue(const char* p, const char* end) {
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }
    uint32_t v = 0;
    while (p < end && *p >= '0' && *p <= '9') {
        v = v * 10u + uint32_t(*p - '0');
        ++p;
    }
    return negative ? 0u - v : v;
}

// Appends ".v" (or "v" when `dot` is false) at text + len if it stays within maxText.
bool appendNumber(char* text, size_t& len, size_t maxText, uint32_t v, bool dot) {
    char digits[12];
    char* end = digits + sizeof digits;
    char* start = decimalBackwards(v, end);
    if (dot)
        *--start = '.';
    const size_t n = size_t(end - start);
    if (len + n > maxText)
        return false;
    if (text) // a few octets: a plain loop beats a call to memcpy
        for (size_t i = 0; i < n; ++i)
            text[len + i] = start[i];
    len += n;
    return true;
}

} // namespace

void Writer::signedInteger(uint8_t tag, int32_t value) {
    const uint8_t* contentEnd = p_;
    uint32_t u = uint32_t(value);
    // Minimal two's complement: drop leading octets that only repeat the sign.
    int octets = 4;
    while (octets > 1) {
        uint32_t top9 = (u >> (8 * octets - 9)) & 0x1FF;
        if (top9 != 0 && top9 != 0x1FF)
            break;
        --octets;
    }
    for (int i = 0; i < octets; ++i)
        byte(uint8_t(u >> (8 * i)));
    header(tag, contentEnd);
}

void Writer::unsignedInteger(uint8_t tag, uint32_t value) {
    const uint8_t* contentEnd = p_;
    do {
        byte(uint8_t(value));
        value >>= 8;
    } while (value);
    // A leading zero keeps a set top bit from reading as a sign.
    if (p_ < contentEnd && (*p_ & 0x80))
        byte(0x00);
    header(tag, contentEnd);
}

void Writer::oidContent(const uint32_t* subids, int count) {
    if (!ok_)
        return;
    uint8_t* p = p_;
    for (int i = count - 1; i >= 0; --i) {
        uint32_t v = subids[i];
        // A subidentifier takes at most five octets; near the buffer's start, count first.
        if (p - begin_ < 5) {
            const size_t need = v < (1u << 7)    ? 1
                                : v < (1u << 14) ? 2
                                : v < (1u << 21) ? 3
                                : v < (1u << 28) ? 4
                                                 : 5;
            if (size_t(p - begin_) < need) {
                ok_ = false;
                return;
            }
        }
        *--p = uint8_t(v & 0x7F);
        while (v >>= 7)
            *--p = uint8_t(0x80 | (v & 0x7F));
    }
    p_ = p;
}

bool Reader::length(size_t& n) {
    if (p_ == end_)
        return false;
    uint8_t first = *p_++;
    if (first < 0x80) {
        n = first;
    } else {
        size_t count = first & 0x7F;
        if (count == 0 || count > remaining())
            return false; // indefinite form is not BER we speak
        size_t v = 0;
        for (size_t i = 0; i < count; ++i) {
            if (v > (SIZE_MAX >> 8))
                return false;
            v = (v << 8) | *p_++;
        }
        n = v;
    }
    return n <= remaining();
}

bool Reader::skipLength() {
    if (p_ == end_)
        return false;
    const uint8_t first = *p_++;
    return first < 0x80 || skip(first & 0x7F);
}

bool Reader::integer(uint32_t& value) {
    if (remaining() < 2)
        return false;
    ++p_; // tag
    size_t n = *p_++;
    if (n > remaining())
        return false;
    if (n == 0) {
        value = 0;
        return true;
    }
    uint32_t v = (*p_ & 0x80) ? 0xFFFFFFFFu : 0u;
    for (size_t i = 0; i < n; ++i)
        v = (v << 8) | *p_++;
    value = v;
    return true;
}

int parseDottedOid(const char* text, size_t maxText, uint32_t* subids, int maxSubids) {
    if (!text || !*text) {
        subids[0] = 0;
        return 1;
    }
    int count = 0;
    // Nearly every text is plain "1.3.6.1...": numbers and single dots. Those are read in one
    // tight loop; anything else goes the general way below.
    {
        uint32_t value = 0;
        bool digits = false;
        for (size_t i = 0;; ++i) {
            if (i == maxText)
                goto general;
            const char c = text[i];
            const unsigned d = unsigned(c) - unsigned('0');
            if (d < 10) {
                value = value * 10u + d;
                digits = true;
            } else if ((c == '.' || c == 0) && digits) {
                if (count == maxSubids + 1)
                    return -1;
                subids[count++] = value;
                if (c == 0)
                    goto fold;
                value = 0;
                digits = false;
            } else {
                goto general;
            }
        }
    }
general:
    count = 0;
    {
        // Each piece is blanks, an optional sign, digits; anything after the digits up to the next
        // dot is ignored. Values wrap modulo 2^32 as a 32-bit atoi would.
        enum { Blanks, Digits, Rest } state = Blanks;
        uint32_t value = 0;
        bool negative = false;
        bool inPiece = false;
        for (size_t i = 0; i < maxText; ++i) {
            const char c = text[i];
            if (c == 0)
                break;
            if (c == '.') {
                if (inPiece) {
                    if (count == maxSubids + 1)
                        return -1;
                    subids[count++] = negative ? 0u - value : value;
                }
                state = Blanks;
                value = 0;
                negative = false;
                inPiece = false;
                continue;
            }
            inPiece = true;
            if (c >= '0' && c <= '9') {
                if (state != Rest) {
                    value = value * 10u + uint32_t(c - '0');
                    state = Digits;
                }
            } else if (state == Blanks && (c == ' ' || c == '\t')) {
            } else if (state == Blanks && (c == '+' || c == '-')) {
                negative = c == '-';
                state = Digits;
            } else {
                state = Rest;
            }
        }
        if (inPiece) {
            if (count == maxSubids + 1)
                return -1;
            subids[count++] = negative ? 0u - value : value;
        }
    }
fold:
    if (count == 0) {
        subids[0] = 0;
        return 1;
    }
    if (count == 1) {
        subids[0] *= 40u;
        return 1;
    }
    subids[0] = subids[0] * 40u + subids[1];
    for (int i = 2; i < count; ++i)
        subids[i - 1] = subids[i];
    return count - 1;
}

namespace {

// Base-128 form of one subidentifier at `out`, most significant group first.
uint8_t* putSubid(uint8_t* out, uint32_t v) {
    if (v < 0x80) {
        *out++ = uint8_t(v);
        return out;
    }
    int groups = v < (1u << 14) ? 2 : v < (1u << 21) ? 3 : v < (1u << 28) ? 4 : 5;
    while (--groups > 0)
        *out++ = uint8_t(0x80 | ((v >> (7 * groups)) & 0x7F));
    *out++ = uint8_t(v & 0x7F);
    return out;
}

} // namespace

int encodeDottedOid(const char* text, size_t maxText, uint8_t* out, int maxSubids,
                    OidPrefixCache* cache) {
    uint8_t* o = out;
    const size_t length = text ? strnlen(text, maxText) : 0;
    if (length > 0 && length < maxText) {
        // Plain "1.3.6.1..." text: numbers and single dots, read and encoded in one pass. The
        // text ends in a NUL within the limit, which also ends every digit run.
        const char* p = text;
        uint32_t first = 0;
        int count = 0;
        // Texts of one request mostly share a long start with the previous one: the
        // subidentifiers of the shared whole pieces are taken over as they were encoded.
        if (cache && cache->pieces >= 2 && cache->out == out) {
            const size_t shared = commonPrefix(text, cache->text, std::min(length, cache->length));
            // The last whole piece whose closing dot both texts share.
            int k = cache->pieces - 2;
            while (k >= 1 && cache->dotAt[k] >= shared)
                --k;
            if (k >= 1) {
                first = cache->first;
                count = k + 1;
                o = out + cache->encodedAt[k];
                p = text + cache->dotAt[k] + 1;
            }
        }
        if (cache) {
            cache->pieces = 0; // valid again only once this text has been read whole
            cache->out = out;
        }
        for (;;) {
            const char* start = p;
            uint32_t v = 0;
            for (unsigned d; (d = unsigned(uint8_t(*p)) - unsigned('0')) < 10; ++p)
                v = v * 10u + d;
            if (p == start || (*p != '.' && *p != 0))
                goto general;
            if (count == 0)
                first = v;
            else if (count <= maxSubids)
                o = putSubid(o, count == 1 ? first * 40u + v : v);
            else
                return -1;
            if (cache && count < OidPrefixCache::kPieces) {
                cache->dotAt[count] = uint16_t(p - text);
                cache->encodedAt[count] = uint16_t(o - out);
            }
            ++count;
            if (*p == 0)
                break;
            if (*++p == 0)
                goto general; // a trailing dot
        }
        if (count == 1)
            o = putSubid(o, first * 40u);
        if (cache && count <= OidPrefixCache::kPieces) {
            cache->text = text;
            cache->length = length;
            cache->first = first;
            cache->pieces = count;
        }
        return int(o - out);
    }
general:
    if (cache)
        cache->pieces = 0;
    uint32_t subids[512];
    const int n = parseDottedOid(text, maxText, subids, maxSubids);
    if (n < 0)
        return -1;
    o = out;
    for (int i = 0; i < n; ++i)
        o = putSubid(o, subids[i]);
    return int(o - out);
}

int countDottedOid(const char* text, size_t maxText) {
    if (!text)
        return 1;
    int pieces = 0;
    bool inPiece = false;
    for (size_t i = 0; i < maxText && text[i]; ++i) {
        if (text[i] == '.') {
            inPiece = false;
        } else if (!inPiece) {
            inPiece = true;
            ++pieces;
        }
    }
    return pieces <= 1 ? 1 : pieces - 1;
}

namespace {

// Dotted text of content[i..n), appended at text + len; `first` tells that the first
// subidentifier (written as two numbers) is still to come.
int oidTextFrom(const uint8_t* content, size_t n, size_t i, bool first, char* text, size_t len,
                size_t maxText) {
    while (i < n) {
        uint32_t v = 0;
        while (i < n) {
            const uint8_t b = content[i++];
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80))
                break;
        }
        if (first) {
            if (!appendNumber(text, len, maxText, v / 40, false) ||
                !appendNumber(text, len, maxText, v % 40, true))
                return -1;
            first = false;
        } else if (!appendNumber(text, len, maxText, v, true)) {
            return -1;
        }
    }
    if (text)
        text[len] = 0;
    return int(len);
}

} // namespace

int oidText(const uint8_t* content, size_t n, char* text, size_t maxText) {
    if (n == 0) {
        if (maxText < 3)
            return -1;
        if (text)
            std::memcpy(text, "0.0", 4);
        return 3;
    }
    return oidTextFrom(content, n, 0, true, text, 0, maxText);
}

int oidTextAfter(const uint8_t* content, size_t n, const uint8_t* previous, size_t previousN,
                 const char* previousText, char* text, size_t maxText) {
    if (n == 0 || !previous || !previousText)
        return oidText(content, n, text, maxText);
    // The whole subidentifiers both contents start with...
    size_t shared = commonPrefix(reinterpret_cast<const char*>(content),
                                 reinterpret_cast<const char*>(previous), std::min(n, previousN));
    while (shared > 0 && (content[shared - 1] & 0x80))
        --shared;
    size_t subids = 0;
    for (size_t i = 0; i < shared; ++i)
        subids += (content[i] & 0x80) ? 0 : 1;
    if (subids == 0)
        return oidText(content, n, text, maxText);
    // ...are the previous text up to its (subids + 1)-th dot: the first one stands inside the
    // first subidentifier's "X.Y".
    size_t len = 0;
    for (size_t dots = 0; previousText[len]; ++len)
        if (previousText[len] == '.' && ++dots == subids + 1)
            break;
    if (len > maxText)
        return -1;
    std::memcpy(text, previousText, len);
    return oidTextFrom(content, n, shared, false, text, len, maxText);
}

bool parseDottedQuad(const char* text, size_t n, uint8_t out[4]) {
    if (!text)
        return false;
    const char* end = static_cast<const char*>(std::memchr(text, 0, n));
    if (!end)
        end = text + n;
    const char* p = text;
    int piece = 0;
    while (piece < 4) {
        const char* dot = static_cast<const char*>(std::memchr(p, '.', size_t(end - p)));
        const char* pieceEnd = dot ? dot : end;
        out[piece++] = uint8_t(pieceValue(p, pieceEnd));
        if (!dot)
            break;
        p = dot + 1;
    }
    return piece == 4;
}

int quadText(const uint8_t in[4], char* text) {
    size_t len = 0;
    for (int i = 0; i < 4; ++i)
        appendNumber(text, len, 15, in[i], i > 0);
    text[len] = 0;
    return int(len);
}

} // namespace snmplink::ber
