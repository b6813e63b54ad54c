#pragma once

#include <QString>

// Whether `text` is a dotted IPv4 address as units and site files write it: four numbers 0 to
// 255 of one to three ASCII digits, nothing else.
bool isDottedAddress(const QString& text);
