// The load generator's receipts per second on the embedded register. Prints figures; never fails
// a build. A register it cannot set up, or a run stopped by an error, ends it with status 1.
//   bench_generator [--shifts N] [--receipts N] [--items N]
// Runs N shifts of N receipts of N items with random attributes and cycling departments, each
// shift closed with its report, as the "Тестовые чеки" page does.
#include "driver/untdriver.h"
#include "pages/receipt/receiptgenerator.h"
#include "protocol/innrnm.h"
#include "../tests/userdata.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char** argv)
{
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", (dir.path() + QStringLiteral("/data")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (dir.path() + QStringLiteral("/config")).toLocal8Bit());
    // The driver's own rate: the embedded register answers without a wire's delay.
    QSettings(dir.path() + QStringLiteral("/config/VARNOK/Zelmor.ini"), QSettings::IniFormat)
        .setValue(QStringLiteral("Embedded/LineSpeedModel"), false);
    qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    auto option = [&](const char* name, int fallback) {
        const int idx = args.indexOf(QString::fromLatin1(name));
        return idx > 0 && idx + 1 < args.size() ? qMax(1, args[idx + 1].toInt()) : fallback;
    };
    QTextStream out(stdout);

    TDriver& d = Driver();
    d.setPassword(30);
    d.ReadSerialNumber();
    d.setINN(QStringLiteral("7700000009"));
    d.setKKTRegistrationNumber(MakeRNM(QStringLiteral("1"), d.INN(), d.SerialNumber()));
    d.setTaxType(0x3F);
    d.setWorkMode(0);
    const auto setupFailed = [&](const char* step) {
        QTextStream(stderr) << QStringLiteral("bench_generator: %1 failed: %2, %3\n")
                                   .arg(QLatin1String(step)).arg(d.ResultCode()).arg(d.ResultCodeDescription());
        FreeDriver();
        return 1;
    };
    if (userdata::write(d) != 0)
        return setupFailed("WriteTable");
    if (d.FNBuildRegistrationReport() != 0)
        return setupFailed("FNBuildRegistrationReport");
    try {
        d.WriteTableInt(13, 1, 11, 0); // returns and purchases pay out cash the drawer may not hold
    } catch (const std::exception&) {
        return setupFailed("WriteTable");
    }

    TTestReceiptParams p;
    p.PositionName = QStringLiteral("Товар");
    p.ReceiptTypeApplyType = p.SNOApplyType = p.TaxApplyType = p.ItemTypeApplyType = p.ItemSignApplyType = p.PaymentApplyType = atRandom;
    p.RandomPrice = p.RandomQuantity = true;
    p.DepartmentApplyType = atCycle;
    p.Department = 15;
    p.CloseDay = true;
    p.DayCount = option("--shifts", 3);
    p.ReceiptCount = option("--receipts", 50);
    p.OperationCount = option("--items", 5);

    TReceiptTestState state;
    TReceiptGenerator generator(d, p, 1, [](int) { return true; });
    QElapsedTimer t;
    t.start();
    QString failure;
    try {
        generator.Run(state);
    } catch (const std::exception&) {
        failure = QStringLiteral(" (stopped by %1 %2)").arg(d.ResultCode()).arg(d.ResultCodeDescription());
    }
    const double seconds = qMax<qint64>(1, t.elapsed()) / 1000.0;
    out << QStringLiteral("embedded   generator, %1 items a receipt: %2 receipts/s, %3 items/s (%4 shifts, %5 receipts in %6 s)%7\n")
               .arg(p.OperationCount)
               .arg(state.RecCount / seconds, 0, 'f', 1)
               .arg(state.RecCount * p.OperationCount / seconds, 0, 'f', 0)
               .arg(state.DayCount)
               .arg(state.RecCount)
               .arg(seconds, 0, 'f', 2)
               .arg(failure);
    FreeDriver();
    return failure.isEmpty() ? 0 : 1;
}
