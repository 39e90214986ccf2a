#pragma once
#include <QString>

namespace zelmor {

// Negative codes are the driver's and the link's own failures; positive codes are the device's.
enum ResultCodes : int {
    E_OK = 0,
    E_NOLINK = -1,           // no answer within the time-out
    E_PORTBUSY = -2,         // held by another program
    E_PORTOPEN = -3,         // cannot be opened / does not exist
    E_BADANSWER = -4,        // the answer does not parse
    E_BADPARAM = -5,         // a property value the call cannot use
    E_UNKNOWNNAME = -6,      // no such property or method
    E_NOTSUPPORTED = -7,     // the driver does not perform this method
    E_PORTNOTLOCKED = -8,
    E_CANCELLED = -9,
    E_TIMEOUT = -11,         // a wait did not end in time
    E_DOCNOTFOUND = -40,     // the receipt database has no such document
    E_NOMOREDOCS = -41,      // end of a receipt-database walk
    E_DBERROR = -42,         // the receipt database cannot be opened or read
    E_LDNOTFOUND = -50,      // no logical device of that number or index
    E_DEVICENOTFOUND = -51,  // a search found no register on any port
    E_PINGFAILED = -52,      // the host did not answer, or it cannot be pinged from here

    // Device codes the programs rely on, and those the register's model answers with.
    D_FNDATETIME = 0x07,     // the FN refuses a date before its last document
    D_NODATA = 8,
    D_BADPARAM = 51,
    D_NOBUFFEREDDATA = 0x34,
    D_SHIFTOVERFLOW = 0x3B,
    D_SHIFTOPEN = 0x3C,
    D_SHIFTCLOSED = 0x3D,
    D_NOTENOUGHCASH = 0x46,
    D_RECEIPTOPEN = 0x4A,
    D_SHIFTOVER24H = 0x4E,
    D_WRONGSTATE = 0x73,
    D_DATEMISMATCH = 0x7C,
    D_NOTSUPPORTED = 55,
    D_BUSYBUFFER = 75,
    D_WRONGPASSWORD = 79,
    D_BUSYPRINTING = 80,
    D_WAITCONTINUE = 0x57,   // paper loaded again: waiting for the command to go on printing
    D_NOTABLE = 93,
    D_NOPAPER = 0x6B,
    D_BADLENGTH = 0xC4,
    D_STORAGEFAILED = 0xD8, // the register could not keep what it did
};

// Russian description of any result code; device codes cover all of 0..255.
QString resultCodeDescription(int code);
// The device's own error text (0..255), as the register reports it.
QString deviceErrorDescription(int code);

} // namespace zelmor
