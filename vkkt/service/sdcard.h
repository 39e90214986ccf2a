#pragma once
// The register's SD card: the loader (file type 0) and the firmware (1) written in numbered
// blocks of up to 128 bytes, an empty block closing the file; a format command empties the card.
// The card's files live in the register's folder ("sdcard-0.bin", "sdcard-1.bin").
#include "vkkt/core/device.h"

#include <array>

namespace vkkt {

class SdCard : public DeviceModule {
public:
    static constexpr qint64 Capacity = 4 * 1024 * 1024;
    static constexpr int BlockSize = 128;
    static constexpr int FileTypes = 2;

    explicit SdCard(Device& device) : m_device(device) {}
    QString key() const override { return QStringLiteral("sdcard"); }
    void reset(const ModelProfile& profile) override;
    QJsonValue save() const override;
    void load(const QJsonValue& value) override;
    QString loadError() const override { return m_loadError; }
    bool writeFiles(const QString& dataDir) override;

    // The device's code; the file changes only when it is 0.
    int writeBlock(int type, int number, const QByteArray& data);
    void format();

    bool present = true;
    std::array<QByteArray, FileTypes> files;
    std::array<bool, FileTypes> closed{}; // the closing block came
    int transferType = -1;                // the file being written, -1 none
    int nextBlock = 0;

private:
    static QString fileName(int type) { return QStringLiteral("sdcard-%1.bin").arg(type); }
    Device& m_device;
    QString m_loadError;
    std::array<qint64, FileTypes> m_onDisk{}; // bytes of each file already written out
    std::array<bool, FileTypes> m_rewrite{};
};

void registerSdCardCommands(Device& d);

// Control hooks (tests, the console).
void setSdCardPresent(Device& d, bool present);
QByteArray sdCardFile(Device& d, int type, bool* closed = nullptr);

} // namespace vkkt
