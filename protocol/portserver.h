#pragma once
// Commands a port server in front of a register answers itself (a vkkt server for its register):
// the port lock of drivers in remote mode. They never reach the register, which knows none of
// them. Each answer is one byte, one of the codes below.
//
// Holding the register keeps everybody else out, so it takes a password the register accepts,
// as any command of the register does (an operator's or the administrator's, four bytes, low
// first, right after the code); breaking another client's lock takes the administrator's.
// Giving back one's own lock and waiting for a free port take none.
#include <QByteArray>

#include <cstdint>

namespace zelmor::portserver {

// Lock, the password, then how long to wait for another client's lock (milliseconds, four
// bytes, low first): answered once the lock is ours, or Busy when the time is up.
constexpr std::uint16_t Lock = 0xFEC0;
// Gives our lock back: Ok, or NotLocked when we hold none.
constexpr std::uint16_t Unlock = 0xFEC1;
// The administrator's, with his password: whoever holds the lock loses it, and the next waiting gets it.
constexpr std::uint16_t AdminUnlock = 0xFEC2;
// Waits (milliseconds, four bytes) until no other client holds the lock: Ok, or Busy.
constexpr std::uint16_t WaitFree = 0xFEC3;

constexpr char Ok = 0;
constexpr char Busy = 1;
constexpr char NotLocked = 2;
// The password is missing or the register does not take it: nothing changed.
constexpr char WrongPassword = 3;

inline bool isServerCommand(std::uint16_t code) { return code >= Lock && code <= WaitFree; }

// The answer to a register command of a client while another holds the lock: a busy code
// followed by a mark no register answer has (an error answer is a single byte).
inline QByteArray lockedAnswer() { return QByteArray("\x50\xFE\xF4", 3); }

} // namespace zelmor::portserver
