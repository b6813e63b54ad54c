#pragma once

#include <QString>

#include <optional>

// A dotted seed or mask text as a 32-bit number: the parts between the dots are decimal numbers,
// the first one the most significant octet, each giving its low 8 bits. An empty text is 0.
struct DottedNumber {
    quint32 value = 0;
    // When a part is not a decimal number (or there is a fifth part), the invalid-integer
    // message naming it; empty when the text converted.
    QString error;
};
DottedNumber dottedNumber(const QString& text);

// The check of one configured seed with its mask, as OK runs it before anything is saved: the
// error message to show, or nothing when the pair may be walked. In order: the mask's shape
// (bits 0 to 30 a run of zeros under a run of ones, bit 0 a zero, at least one one; bit 31 is
// not looked at), the seed (a network address: first octet not 0, 127 or multicast, last octet
// 0), class A masks (unsupported), and seed octets under the mask's host part.
std::optional<QString> seedCheckError(const QString& seed, const QString& mask);
