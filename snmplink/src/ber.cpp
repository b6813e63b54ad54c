#include "ber.h"

namespace snmplink::ber {

namespace {

// Writes the decimal digits of v at `out`; returns the count.
int putDecimal(uint32_t v, char* out) {
    char tmp[10];
    int n = 0;
    do {
        tmp[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    for (int i = 0; i < n; ++i)
        out[i] = tmp[n - 1 - i];
    return n;
}

int decimalWidth(uint32_t v) {
    int n = 1;
    while (v >= 10) {
        v /= 10;
        ++n;
    }
    return n;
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
    for (int i = count - 1; i >= 0; --i) {
        uint32_t v = subids[i];
        byte(uint8_t(v & 0x7F));
        v >>= 7;
        while (v) {
            byte(uint8_t(0x80 | (v & 0x7F)));
            v >>= 7;
        }
    }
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
    const char* end = static_cast<const char*>(std::memchr(text, 0, maxText));
    if (!end)
        end = text + maxText;
    // Numbers as written, then the first two folded together.
    int count = 0;
    const char* p = text;
    while (p < end) {
        const char* dot = static_cast<const char*>(std::memchr(p, '.', size_t(end - p)));
        const char* pieceEnd = dot ? dot : end;
        if (pieceEnd > p) {
            // One spare slot: the first two numbers become one subidentifier.
            if (count == maxSubids + 1)
                return -1;
            subids[count++] = pieceValue(p, pieceEnd);
        }
        if (!dot)
            break;
        p = dot + 1;
    }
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

int oidText(const uint8_t* content, size_t n, char* text, size_t maxText) {
    size_t len = 0;
    bool first = true;
    size_t i = 0;
    if (n == 0) {
        if (maxText < 3)
            return -1;
        if (text)
            std::memcpy(text, "0.0", 4);
        return 3;
    }
    while (i < n) {
        uint32_t v = 0;
        while (i < n) {
            uint8_t b = content[i++];
            v = (v << 7) | (b & 0x7F);
            if (!(b & 0x80))
                break;
        }
        if (first) {
            uint32_t x = v / 40, y = v % 40;
            size_t need = size_t(decimalWidth(x)) + 1 + size_t(decimalWidth(y));
            if (len + need > maxText)
                return -1;
            if (text) {
                len += size_t(putDecimal(x, text + len));
                text[len++] = '.';
                len += size_t(putDecimal(y, text + len));
            } else {
                len += need;
            }
            first = false;
        } else {
            size_t need = 1 + size_t(decimalWidth(v));
            if (len + need > maxText)
                return -1;
            if (text) {
                text[len++] = '.';
                len += size_t(putDecimal(v, text + len));
            } else {
                len += need;
            }
        }
    }
    if (text)
        text[len] = 0;
    return int(len);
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
    int len = 0;
    for (int i = 0; i < 4; ++i) {
        if (i)
            text[len++] = '.';
        len += putDecimal(in[i], text + len);
    }
    text[len] = 0;
    return len;
}

} // namespace snmplink::ber
