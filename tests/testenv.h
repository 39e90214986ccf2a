#pragma once
// Points the driver's settings and the virtual register's data at a private temporary folder,
// so tests never touch the user's own. Call before the first driver object is created.
#include <QSettings>
#include <QTemporaryDir>
#include <QtGlobal>

namespace testenv {

inline QTemporaryDir& isolate()
{
    static QTemporaryDir dir;
    static const bool done = [] {
        qputenv("XDG_DATA_HOME", (dir.path() + QStringLiteral("/data")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toLocal8Bit());
        qputenv("TMPDIR", (dir.path()).toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", (dir.path()).toLocal8Bit());
        // The embedded register answers at once: tests measure behaviour, not a wire's speed.
        QSettings ini(dir.path() + QStringLiteral("/config/VARNOK/Zelmor.ini"), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Embedded/LineSpeedModel"), false);
        // Many tests compare the commands a page sent; the tests of the receipt database turn
        // the keeping on themselves.
        ini.setValue(QStringLiteral("Database/KeepDocuments"), false);
        return true;
    }();
    Q_UNUSED(done);
    return dir;
}

} // namespace testenv
