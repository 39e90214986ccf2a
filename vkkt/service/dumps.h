#pragma once
// Memory dumps: the service centre reads an area of the register's memory block by block. A
// request takes a snapshot of the area and answers its block count; each read gives the next
// block; an interruption (or a new request) ends the stream.
#include "vkkt/core/device.h"

#include <QByteArray>
#include <QString>

namespace vkkt {

namespace dump {
constexpr int BlockSize = 128;
// Area codes, as the service programs number them.
constexpr int FmCheck = 0x00, Fm1 = 0x01, Fm2 = 0x02, Clock = 0x03, Eeprom = 0x04, FmProgram = 0x05, Program = 0x06,
              Ram = 0x07, FileSystem = 0x08, Kernel = 0x09, Executable = 0x0A, SecureProgram = 0x86;
constexpr qsizetype ProgramSize = 0x78000;   // the main processor's flash: a firmware file's size
constexpr qsizetype FmProgramSize = 0x10000; // the fiscal memory's processor
} // namespace dump

// "06h Память программ" and the like; empty for a code no register has.
QString dumpAreaName(int code);

// The firmware a profile's register runs, byte for byte as its file: a header with the version,
// build and date, the code, and a CRC-32 of all before it in the last four bytes. The same
// image is the reference a dump of the program memory is compared with.
QByteArray firmwareImage(const ModelProfile& profile);
// The program of the fiscal memory's own processor (registers with fiscal memory).
QByteArray fmFirmwareImage(const ModelProfile& profile);

// The area as the register holds it now; false for an area this register does not have.
bool readDumpArea(Device& d, int code, QByteArray& image);

void registerDumpCommands(Device& d);

} // namespace vkkt
