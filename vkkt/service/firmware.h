#pragma once
// The register's program: the version it runs (the factory's until an update installs another)
// and the image being received. An image is taken only whole: its length and CRC checked once
// the last block is in, then the register restarts into it. Until then the old program runs;
// a transfer cut short (the host gone, the link lost, the register restarted) leaves nothing.
#include "vkkt/core/device.h"
#include "protocol/firmwarefile.h"

#include <QDate>

namespace vkkt {

struct RunningFirmware {
    QString version;
    int build = 0;
    QDate date;
};

class FirmwareStore : public DeviceModule {
public:
    QString key() const override { return QStringLiteral("firmware"); }
    void reset(const ModelProfile& profile) override;
    QJsonValue save() const override;
    void load(const QJsonValue& value) override;
    void restarted() override { download = Download(); }

    struct Installed {
        QString version; // empty: the factory's program
        int build = 0;
        QDate date;
        quint32 size = 0;
        quint32 crc = 0;
    } installed;
    // In memory only: what a restart of the register loses anyway.
    struct Download {
        bool active = false;
        int method = 0; // 0 DFU, 1 XMODEM
        firmware::Header header;
        QByteArray body;
        int next = 0; // the block expected next
    } download;
};

// The boot loader: the factory's, never replaced by a firmware update.
RunningFirmware bootLoader();
// What runs now: the boot loader while it waits for an image, the installed program otherwise.
RunningFirmware runningFirmware(const Device& d);
void registerFirmwareCommands(Device& d);

} // namespace vkkt
