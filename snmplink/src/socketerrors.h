// Socket and look-up errors as the library reports them: a number in the classic Berkeley+10000
// numbering (11001..11004 for name look-up), a fixed text and a library error code.
#pragma once

#include <cstdint>

namespace snmplink {

struct ErrorReport {
    int32_t code;
    const char* text;
};

// The library's own failures (codes and texts callers see).
namespace errors {
inline constexpr ErrorReport kNotConnected{9, "Send attempted with closed connection"};
inline constexpr ErrorReport kNoMemoryForPacket{7, "Insufficient memory to buffer packet"};
inline constexpr ErrorReport kNoMemory{7, "Insufficient Memory"};
inline constexpr ErrorReport kShortSend{7, "Could not send requested number of bytes"};
inline constexpr ErrorReport kNoPacketBuffer{7, "Could not allocate packet buffer"};
inline constexpr ErrorReport kNoEventSink{7, "Could not create hWnd"};
inline constexpr ErrorReport kBadVersion{2, "SNMP packet received: Version not supported."};
inline constexpr ErrorReport kNoDecodeMemory{7,
                                             "Could not allocate memory to decode received packet"};
inline constexpr ErrorReport kMessageTooLong{2, "Message Too Long"};
inline constexpr ErrorReport kBadBinding{12, "Binding could not be encoded"};
} // namespace errors

// Code and text for a socket-layer error number; unknown numbers give code 2 "Error not defined".
ErrorReport socketError(int number);

// Linux errno mapped by meaning onto the socket-layer numbering.
int socketErrorNumber(int linuxErrno);

// getaddrinfo()-style failures: 11001 host not found, 11002 try again, 11003 non-recoverable,
// 11004 no address of the requested family.
inline constexpr int kHostNotFound = 11001;
inline constexpr int kTryAgain = 11002;
inline constexpr int kNoRecovery = 11003;
inline constexpr int kNoData = 11004;

} // namespace snmplink
