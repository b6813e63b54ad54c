// BER primitives for the codec: a writer that prepends into a buffer from its end, a bounded
// reader, and the text forms of OIDs and IPv4 addresses. Definite lengths, one-octet tags.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace snmplink::ber {

// Prepends into [begin, end); `p` walks down from `end`. Once a write does not fit, `ok` turns
// false and nothing more is written.
class Writer {
public:
    Writer(uint8_t* begin, uint8_t* end) : begin_(begin), end_(end), p_(end) {}

    bool ok() const { return ok_; }
    uint8_t* position() const { return p_; }
    size_t used() const { return size_t(end_ - p_); }
    void rewind(uint8_t* position) {
        p_ = position;
        ok_ = true;
    }

    void byte(uint8_t b) {
        if (!ok_ || p_ == begin_) {
            ok_ = false;
            return;
        }
        *--p_ = b;
    }
    void bytes(const void* data, size_t n) {
        if (!ok_ || size_t(p_ - begin_) < n) {
            ok_ = false;
            return;
        }
        p_ -= n;
        if (n)
            std::memcpy(p_, data, n);
    }
    // Length octets: short form below 128, else 0x80 + count and the fewest big-endian octets.
    void length(size_t n) {
        if (n < 0x80) {
            byte(uint8_t(n));
            return;
        }
        int count = 0;
        while (n) {
            byte(uint8_t(n & 0xFF));
            n >>= 8;
            ++count;
        }
        byte(uint8_t(0x80 | count));
    }
    // Closes an element whose content was written since `contentEnd` was the position.
    void header(uint8_t tag, const uint8_t* contentEnd) {
        length(size_t(contentEnd - p_));
        byte(tag);
    }
    void signedInteger(uint8_t tag, int32_t value);
    void unsignedInteger(uint8_t tag, uint32_t value);
    void null() {
        byte(0x00);
        byte(0x05);
    }
    // OBJECT IDENTIFIER content from subidentifiers already combined (first two as one).
    void oidContent(const uint32_t* subids, int count);

private:
    uint8_t* begin_;
    uint8_t* end_;
    uint8_t* p_;
    bool ok_ = true;
};

// Reads forward within [p, end). Every read fails (returns false) rather than passing `end`.
class Reader {
public:
    Reader(const uint8_t* p, const uint8_t* end) : p_(p), end_(end) {}

    const uint8_t* position() const { return p_; }
    const uint8_t* end() const { return end_; }
    size_t remaining() const { return size_t(end_ - p_); }

    bool tag(uint8_t& t) {
        if (p_ == end_)
            return false;
        t = *p_++;
        return true;
    }
    // Definite length in short or long form; the content must lie inside the reader.
    bool length(size_t& n);
    // A length that is read and not relied on: its octets must lie inside the reader, its
    // value is not used (any long form, 0x80 included).
    bool skipLength();
    // An integer with a one-octet length: sign-extended, low 32 bits kept.
    bool integer(uint32_t& value);
    // Tag, then a definite length whose content must lie inside the reader.
    bool element(uint8_t& t, const uint8_t*& content, size_t& n) {
        if (!tag(t) || !length(n))
            return false;
        content = p_;
        p_ += n;
        return true;
    }
    bool skip(size_t n) {
        if (remaining() < n)
            return false;
        p_ += n;
        return true;
    }

private:
    const uint8_t* p_;
    const uint8_t* end_;
};

// Dotted text to subidentifiers, the first two combined as X*40+Y. Reads at most `maxText`
// characters. `subids` holds maxSubids + 1 entries. Returns the count, or -1 when there would
// be more than `maxSubids`.
int parseDottedOid(const char* text, size_t maxText, uint32_t* subids, int maxSubids);

// What encodeDottedOid remembers of the last plain text it encoded into one output buffer, so
// the next text can take over the encoding of the whole pieces both start with.
struct OidPrefixCache {
    static constexpr int kPieces = 64;
    const char* text = nullptr; // must stay unchanged while the cache is used
    size_t length = 0;
    const uint8_t* out = nullptr;
    int pieces = 0;
    uint32_t first = 0;
    uint16_t dotAt[kPieces];     // where the dot ending piece k stands in the text
    uint16_t encodedAt[kPieces]; // encoded length once piece k is in (k >= 1)
};

// Dotted text straight to the BER content of an OBJECT IDENTIFIER at `out`, which holds
// 5 * maxSubids octets. Returns the content length, or -1 when there would be more than
// `maxSubids` subidentifiers (maxSubids at most 500). With a cache, successive calls that
// encode into the same `out` reuse the shared start of their texts.
int encodeDottedOid(const char* text, size_t maxText, uint8_t* out, int maxSubids,
                    OidPrefixCache* cache = nullptr);

// How many subidentifiers a dotted text makes, counting pieces without reading the numbers.
int countDottedOid(const char* text, size_t maxText);

// BER content of an OBJECT IDENTIFIER as dotted text. Returns the text length (no NUL written
// when `text` is null: used to measure), or -1 when it would exceed `maxText` characters.
int oidText(const uint8_t* content, size_t n, char* text, size_t maxText);

// Dotted quad of `n` characters into four octets. False when fewer than four pieces.
bool parseDottedQuad(const char* text, size_t n, uint8_t out[4]);

// The same for a name that follows `previous` (whose dotted text is `previousText`): the
// subidentifiers both start with are copied from the previous text, not converted again.
// `text` must not overlap `previousText`.
int oidTextAfter(const uint8_t* content, size_t n, const uint8_t* previous, size_t previousN,
                 const char* previousText, char* text, size_t maxText);

// Four octets as dotted quad text with a NUL; returns its length (7..15).
int quadText(const uint8_t in[4], char* text);

} // namespace snmplink::ber
