/*
 * Parses the service console's text commands and applies them to the simulated register. Each line
 * is split into words, and the first word, lowercased, picks a branch. The remaining words are
 * checked for count and range before anything changes. Bad arguments answer with the usage text,
 * an error note followed by the full help, while an unknown word is named back; most accepted
 * commands answer "ok". FN, OFD and marking commands go to two helpers that make their changes
 * inside device.control and report bad input through a flag set in the callback.
 */
#include "vkkt/server/console.h"
#include "vkkt/ofd/network.h"
#include "vkkt/ofd/ofd.h"
#include "vkkt/payments/provider.h"
#include "vkkt/core/device.h"
#include "vkkt/fn/fn.h"
#include "vkkt/fn/marking.h"
#include "vkkt/service/peripherals.h"

#include <QStringList>

namespace vkkt {

namespace {

// Hex is the default: a 0x prefix or an h suffix is only stripped, while # switches to decimal.
// Worked: "0x1F", "1Fh" and "1f" all give 31, "#31" gives 31, and plain "31" gives 49; leftover
// text fails through toInt's ok flag.
bool toCode(const QString& text, int& code)
{
    bool ok = false;
    QString t = text;
    int base = 16; // command and error codes are written in hex, as on the wire
    if (t.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive))
        t = t.mid(2);
    else if (t.endsWith(u'h', Qt::CaseInsensitive))
        t.chop(1);
    else if (t.startsWith(u'#')) {
        t = t.mid(1);
        base = 10;
    }
    code = t.toInt(&ok, base);
    return ok;
}

} // namespace

// The FN in the slot, the firmware, and the OFD's receipts.
static QString runFnCommand(Device& device, const QStringList& w, const QString& usage)
{
    // Only the command word and the first argument are lowercased; later words are compared as
    // typed, so fn osu accepts only the literal 0, 1 or 255, and "00" is refused.
    const QString cmd = w[0].toLower();
    const QString arg = w.size() > 1 ? w[1].toLower() : QString();
    // The answer stays "ok" unless a status query replaces it; when bad is set, the usage text
    // wins over it once the callback returns.
    QString answer = QStringLiteral("ok");
    bool bad = false;
    device.control([&](Device& d) {
        FiscalStorage* fn = d.module<FiscalStorage>();
        if (cmd == u"fn" && arg.isEmpty()) {
            // The life phase prints as two hex digits, so 3 shows as "03h".
            answer = QStringLiteral("ФН %1 (%2), фаза жизни %3h, документов %4, не подтверждено ОФД %5, смена %6 %7")
                         .arg(fn->serial(), fn->debug() ? QStringLiteral("отладочный") : QStringLiteral("серийный"))
                         .arg(fn->lifeState(), 2, 16, QChar(u'0'))
                         .arg(fn->lastDocumentNumber())
                         .arg(fn->unconfirmedCount())
                         .arg(fn->sessionNumber())
                         .arg(fn->sessionOpen() ? QStringLiteral("открыта") : QStringLiteral("закрыта"));
        } else if (cmd == u"fn" && arg == u"replace" && (w.size() == 2 || (w.size() == 3 && w[2].toLower() == u"serial"))) {
            // While the state shows an open session, replacement is refused with a message rather
            // than usage. Otherwise the new FN is a debug one unless the third word is serial,
            // which replace receives as false.
            if (d.state().sessionOpen)
                answer = QStringLiteral("Смена открыта: сначала закройте её");
            else
                fn->replace(!(w.size() == 3 && w[2].toLower() == u"serial"));
        } else if (cmd == u"fn" && arg == u"osu" && w.size() == 3 && (w[2] == u"0" || w[2] == u"1" || w[2] == u"255")) {
            fn->osuStatus = w[2].toInt();
        } else if (cmd == u"firmware" && (arg == u"old" || arg == u"new")) {
            // "old" sets the flag and "new" clears it.
            fn->oldFirmware = arg == u"old";
        } else if (cmd == u"ofd") {
            OfdModel* ofd = d.module<OfdModel>();
            bool ok = false;
            if (arg.isEmpty()) {
                answer = QStringLiteral("ОФД: связь %1, задержка %2 мс, %3; не подтверждено %4")
                             .arg(ofd->linkUp() ? QStringLiteral("есть") : QStringLiteral("нет"))
                             .arg(ofd->delayMs())
                             .arg(ofd->refusal() ? QStringLiteral("отказ с кодом %1").arg(ofd->refusal()) : QStringLiteral("квитанции выдаются"))
                             .arg(fn->unconfirmedCount());
            } else if (arg == u"delay" && w.size() == 3) {
                // The delay must be a non-negative integer; a negative or non-numeric value sets
                // bad and leaves the delay unchanged.
                const int ms = w[2].toInt(&ok);
                if (ok && ms >= 0)
                    ofd->setDelayMs(ms);
                else
                    bad = true;
            } else if (arg == u"link" && w.size() == 3 && (w[2].toLower() == u"on" || w[2].toLower() == u"off")) {
                ofd->setLinkUp(w[2].toLower() == u"on");
            } else if (arg == u"refuse" && w.size() == 3) {
                // Any code from 0 to 255 is accepted here, wider than the range the help text
                // lists.
                const int code = w[2].toInt(&ok);
                if (ok && code >= 0 && code <= 255)
                    ofd->setRefusal(code);
                else
                    bad = true;
            } else if (arg == u"confirm" && w.size() <= 3) {
                // Without N, ok is already true and upTo is the FN's last document number, so
                // everything is confirmed. With N, ok comes from toUInt, so text or a sign fails.
                ok = w.size() == 2;
                const quint32 upTo = w.size() == 3 ? w[2].toUInt(&ok) : fn->lastDocumentNumber();
                if (ok)
                    ofd->confirm(upTo);
                else
                    bad = true;
            } else {
                // Any other ofd form, such as link with a word other than on or off, gives usage.
                bad = true;
            }
        } else {
            bad = true;
        }
    });
    return bad ? usage : answer;
}

// The goods-tracking server and the marking codes the FN finds wrong.
static QString runMarkingCommand(Device& device, const QStringList& w, const QString& usage)
{
    // Only the second word is lowercased; the marking code in fail or pass keeps its case.
    const QString arg = w.size() > 1 ? w[1].toLower() : QString();
    bool bad = false;
    device.control([&](Device& d) {
        MarkingStore* m = d.module<MarkingStore>();
        if (arg == u"server" && w.size() == 3 && (w[2].toLower() == u"on" || w[2].toLower() == u"off")) {
            m->serverOn = w[2].toLower() == u"on";
        } else if (arg == u"refuse" && w.size() == 3) {
            bool ok = false;
            const int reason = w[2].toInt(&ok);
            if (ok && reason >= 0 && reason <= 255)
                m->serverRefusal = reason;
            else
                bad = true;
        } else if ((arg == u"fail" || arg == u"pass") && w.size() == 3) {
            // The code as the scanner gives it, with <0x1D> for the group separator.
            const QByteArray code = UnescapeGS(w[2]).toLatin1();
            // fail adds the code to the failing set, and pass removes it, so the code passes
            // again.
            if (arg == u"fail")
                m->failingCodes.insert(code);
            else
                m->failingCodes.remove(code);
        } else {
            bad = true;
        }
    });
    return bad ? usage : QStringLiteral("ok");
}

QString consoleHelp()
{
    // The payments module's own help is appended after these lines.
    return QStringLiteral(
        "Команды (коды в шестнадцатеричном виде, #N - десятичное число):\n"
        "  inject CMD ERR [N]   ответить на команду CMD ошибкой ERR N раз (N=-1: всегда; ERR=0 снимает)\n"
        "  busy ERR [N]         отвечать ошибкой ERR (4B или 50) на любую команду N раз; busy 0 - снять\n"
        "  clear                снять все подмены ответов\n"
        "  clock [SECONDS]      сдвиг часов ККТ относительно часов компьютера, в секундах (даты 2000-2099)\n"
        "  delay MS             задержка ответа, мс\n"
        "  silent MS            обрыв связи: ККТ не слышит команд MS мс, память сохраняется; silent 0 - связь есть\n"
        "  log                  журнал команд\n"
        "  tape [N]             последние N строк чековой ленты\n"
        "  profile [NAME]       модель (fn, fn254, fm, kiosk, fn20, fn19, core); смена модели сбрасывает таблицы\n"
        "  mode N               режим ККТ (9 - разрешение технологического обнуления)\n"
        "  paper on|off         чековая лента заправлена или кончилась\n"
        "  lid open|close       крышка корпуса поднята или закрыта\n"
        "  drawer close         закрыть денежный ящик\n"
        "  keys R S             итог обновления ключей (модель 254): код R и статус S, десятичные\n"
        "  fn                   состояние ФН\n"
        "  fn replace [serial]  установить новый ФН (отладочный; serial - серийный); смена должна быть закрыта\n"
        "  fn osu 0|1|255       поддержка ОСУ в ФН: поддерживается, активна, не поддерживается\n"
        "  firmware old|new     прошивка без новых команд ФН (они отвечают 55) или с ними\n"
        "  ofd                  состояние связи с ОФД\n"
        "  ofd confirm [N]      ОФД подтвердил документы по N включительно (без N - все)\n"
        "  ofd delay MS         через сколько ОФД подтверждает документ (при заданном сервере ОФД)\n"
        "  ofd link on|off      связь с ОФД есть или нет\n"
        "  ofd refuse N         ОФД отвечает ошибкой N (1-6) и не подтверждает; ofd refuse 0 - снять\n"
        "  km server on|off     сервер проверки КМ (ОИСМ) отвечает или нет\n"
        "  km refuse N          сервер отвечает отказом с причиной N (0 - без отказа)\n"
        "  km fail|pass КОД     КМ (<0x1D> - разделитель групп) не проходит или проходит проверку в ФН\n"
        "  reboot               перезагрузить ККТ: вступают в силу сетевые настройки (таблицы 16, 21, 22)\n"
        "  dhcp MS|never        через сколько после перезагрузки DHCP выдает адрес, или никогда\n"
        "  help                 эта справка\n")
        + payments::PaymentBook::consoleHelp();
}

QString runConsoleCommand(Device& device, const QString& line)
{
    // simplified collapses runs of whitespace, so a blank line gives no words and an empty answer.
    const QStringList w = line.simplified().split(u' ', Qt::SkipEmptyParts);
    if (w.isEmpty())
        return {};
    const QString cmd = w[0].toLower();
    // A lambda, so the help text is built only when a branch fails; the km, fn, firmware and ofd
    // branches call it up front and pass the text on.
    auto usage = [&] { return QStringLiteral("Неверные параметры. ") + consoleHelp(); };
    if (cmd == u"help" || cmd == u"?")
        return consoleHelp();
    if (cmd == u"inject") {
        int code, error, times = 1;
        // Codes go through toCode (hex unless #), while the count is plain decimal. Example:
        // "inject 10 #5 2" sets command 16, error 5, twice.
        if (w.size() < 3 || !toCode(w[1], code) || !toCode(w[2], error) || code < 0 || code > 0xFFFF || error < 0 || error > 255)
            return usage();
        if (w.size() > 3) {
            bool ok = false;
            times = w[3].toInt(&ok);
            if (!ok)
                return usage();
        }
        device.injectResult(std::uint16_t(code), error, times);
        return QStringLiteral("ok");
    }
    if (cmd == u"busy") {
        // Without N, times stays -1, unlike inject's default of 1.
        int error, times = -1;
        if (w.size() < 2 || !toCode(w[1], error) || error < 0 || error > 255)
            return usage();
        if (w.size() > 2) {
            bool ok = false;
            times = w[2].toInt(&ok);
            if (!ok)
                return usage();
        }
        device.setBusy(error, times);
        return QStringLiteral("ok");
    }
    if (cmd == u"clear") {
        device.clearInjections();
        return QStringLiteral("ok");
    }
    if (cmd == u"clock") {
        bool ok = false;
        // With no argument, the size check below fires first and reports the current offset, which
        // is kept in ms and shown in seconds.
        const qint64 s = w.size() > 1 ? w[1].toLongLong(&ok) : 0;
        if (w.size() == 1)
            return QStringLiteral("Сдвиг часов: %1 с").arg(device.clockOffset() / 1000);
        // Seconds beyond any range the clock has are refused before they are turned into ms.
        constexpr qint64 MaxSeconds = 200LL * 366 * 24 * 3600;
        // A non-integer or extra words get their own message rather than usage.
        if (!ok || w.size() > 2)
            return QStringLiteral("Неверный сдвиг часов: %1 (нужно целое число секунд)").arg(w.mid(1).join(u' '));
        // MaxSeconds is about 6.3e9 s. Both an out-of-range value and a refusal from
        // setClockOffset give the same year-range message.
        if (s < -MaxSeconds || s > MaxSeconds || !device.setClockOffset(s * 1000))
            return QStringLiteral("Сдвиг часов %1 с не принят: часы ККТ показывают даты только с %2 по %3 год")
                .arg(s)
                .arg(vkkt::Device::FirstYear)
                .arg(vkkt::Device::LastYear);
        return QStringLiteral("ok");
    }
    if (cmd == u"delay") {
        bool ok = false;
        const int ms = w.size() > 1 ? w[1].toInt(&ok) : 0;
        // A missing argument leaves ok false, so "delay" alone is usage.
        if (!ok || ms < 0)
            return usage();
        device.setLinkDelay(ms);
        return QStringLiteral("ok");
    }
    if (cmd == u"silent") {
        bool ok = false;
        const int ms = w.size() == 2 ? w[1].toInt(&ok) : -1;
        // Exactly one argument, from 0 up to 600000 ms (ten minutes).
        if (!ok || ms < 0 || ms > 10 * 60 * 1000)
            return usage();
        device.setSilent(ms);
        return QStringLiteral("ok");
    }
    if (cmd == u"log")
        return device.commandLog().join(u'\n');
    // reboot with extra words matches no branch and ends as an unknown command; the same holds for
    // dhcp with other than one argument.
    if (cmd == u"reboot" && w.size() == 1) {
        device.control([](Device& d) { d.module<NetworkModel>()->restart(d); });
        return QStringLiteral("ok");
    }
    if (cmd == u"dhcp" && w.size() == 2) {
        bool ok = false;
        const int ms = w[1].toInt(&ok);
        // "never" fails toInt but passes through the never flag, and is sent as 0 ms with never
        // set.
        const bool never = w[1].toLower() == u"never";
        if (!never && (!ok || ms < 0))
            return usage();
        device.control([&](Device& d) { d.module<NetworkModel>()->setDhcp(never ? 0 : ms, never); });
        return QStringLiteral("ok");
    }
    if (cmd == u"tape") {
        bool ok = false;
        // N defaults to 40, and a non-numeric or non-positive N also gives 40. Example: with 25
        // lines kept and N 40, qMax clamps the start to 0 and all 25 return.
        const int n = w.size() > 1 ? w[1].toInt(&ok) : 40;
        const QStringList tape = device.printTape();
        return tape.mid(qMax(0, int(tape.size()) - (ok && n > 0 ? n : 40))).join(u'\n');
    }
    if (cmd == u"mode") {
        bool ok = false;
        // Only modes 0 to 15 are accepted; a missing argument leaves ok false.
        const int mode = w.size() > 1 ? w[1].toInt(&ok) : -1;
        if (!ok || mode < 0 || mode > 15)
            return usage();
        device.setMode(mode);
        return QStringLiteral("ok");
    }
    // The hand of the user and the key service.
    if (cmd == u"paper" || cmd == u"lid") {
        // paper takes on or off, lid takes open or close, and each needs exactly one argument.
        const QString arg = w.size() == 2 ? w[1].toLower() : QString();
        const QString yes = cmd == u"paper" ? QStringLiteral("on") : QStringLiteral("open");
        const QString no = cmd == u"paper" ? QStringLiteral("off") : QStringLiteral("close");
        if (arg != yes && arg != no)
            return usage();
        if (cmd == u"paper")
            setReceiptPaper(device, arg == yes);
        else
            setLidOpen(device, arg == yes);
        return QStringLiteral("ok");
    }
    if (cmd == u"drawer") {
        // Only "drawer close" is accepted.
        if (w.size() != 2 || w[1].toLower() != u"close")
            return usage();
        closeDrawer(device);
        return QStringLiteral("ok");
    }
    if (cmd == u"keys") {
        bool ok1 = false, ok2 = false;
        // Both values are decimal and both must be present: result 0..255, status 0..0xFFFF.
        const int result = w.size() == 3 ? w[1].toInt(&ok1) : -1;
        const int status = w.size() == 3 ? w[2].toInt(&ok2) : -1;
        if (!ok1 || !ok2 || result < 0 || result > 255 || status < 0 || status > 0xFFFF)
            return usage();
        setKeyUpdate(device, result, status);
        return QStringLiteral("ok");
    }
    // usage() is evaluated here, before the helper runs.
    if (cmd == u"km")
        return runMarkingCommand(device, w, usage());
    if (cmd == u"fn" || cmd == u"firmware" || cmd == u"ofd")
        return runFnCommand(device, w, usage());
    if (cmd == u"profile") {
        if (w.size() == 1)
            return device.profile().name;
        // The name is matched case-sensitively against profileNames, and an unknown one lists the
        // available names.
        if (!profileNames().contains(w[1]))
            return QStringLiteral("Неизвестная модель: %1 (есть: %2)").arg(w[1], profileNames().join(QStringLiteral(", ")));
        device.setProfile(w[1]);
        return QStringLiteral("ok");
    }
    // Reached by an unknown word and also by reboot or dhcp given the wrong number of words.
    return QStringLiteral("Неизвестная команда: %1. Введите help.").arg(w[0]);
}

} // namespace vkkt
