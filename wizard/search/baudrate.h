#pragma once
// The driver's BaudRate codes. Here an unknown speed is code 6 and an unknown code 115200.
class TZelmorBaudrate {
public:
    static int BaudrateToCode(int baudrate);
    static int CodeToBaudrate(int code);
};
