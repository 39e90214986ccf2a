/*
 * Runs the command-line front end against a Zelmor driver by walking the argument words once, in
 * order. The words set, call and get switch the mode, and each following word is handled in that
 * mode. wait pauses and then clears the mode. propertyText turns property values into the text
 * printed by get. The exit status is 0 when all went well, 1 once a called method fails, and 2 for
 * usage errors, refused values or unknown properties.
 */
#include "apps/zelmorctl/zelmorctl.h"
#include "apps/common/infooptions.h"
#include "zelmor/zelmor.h"

#include <QThread>

namespace zelmor {

namespace {

const char Usage[] =
    "usage: zelmorctl [set NAME=VALUE ...] [call METHOD ...] [get NAME ...] [wait MS]\n"
    "       zelmorctl --help | --version\n"
    "  Words are processed in order; a failed set stops the run before any later call.\n"
    "  Exit status: 0 all went well, 1 a called method failed, 2 a usage error or a refused value.\n"
    "  call PropertySupported NAME, call MethodSupported NAME and call GetPortNames print their answer.\n"
    "  wait MS pauses (0 to 600000 ms), e.g. to hold a port locked for a while.\n"
    "  Examples:\n"
    "    zelmorctl set Password=30 call Beep get ResultCode ResultCodeDescription\n"
    "    zelmorctl set ConnectionType=6 IPAddress=127.0.0.1 TCPPort=7778 call GetShortECRStatus get ECRModeDescription\n"
    "    zelmorctl set TableNumber=18 RowNumber=1 FieldNumber=2 call ReadTable get ValueOfFieldString\n"
    "    zelmorctl set ComNumber=3 call LockPort wait 5000 call UnlockPort\n";

} // namespace

// An unknown name sets ok false and yields an empty string. Booleans print as "1"/"0" rather than
// "true"/"false", and so do Variant properties holding a bool. An invalid date-time prints as
// nothing.
QString propertyText(const Zelmor& driver, const QString& name, bool* ok)
{
    const auto id = findProperty(name);
    if (ok)
        *ok = id.has_value();
    if (!id)
        return {};
    const QVariant v = driver.property(*id);
    switch (propertyInfo(*id).type) {
    case PropType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case PropType::DateTime: {
        const QDateTime dt = v.toDateTime();
        return dt.isValid() ? dt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")) : QString();
    }
    case PropType::Variant:
        if (v.typeId() == QMetaType::Bool)
            return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        return v.toString();
    default:
        return v.toString();
    }
}

int runZelmorctl(Zelmor& driver, const QStringList& args, QTextStream& out, QTextStream& err)
{
    enum class Mode { None, Set, Call, Get } mode = Mode::None;
    int status = 0;
    // --version is looked for anywhere in the words before help, so "--help --version" prints the
    // version. Help asked for goes to stdout with 0; no words at all print the usage to stderr
    // with 2.
    if (args.contains(QStringLiteral("--version"))) {
        out << versionLine(QStringLiteral("zelmorctl")) << "\n";
        return 0;
    }
    if (args.isEmpty() || args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        (args.isEmpty() ? err : out) << Usage;
        return args.isEmpty() ? 2 : 0;
    }
    for (int i = 0; i < args.size(); ++i) {
        const QString& word = args[i];
        if (word == u"set") {
            mode = Mode::Set;
            continue;
        }
        if (word == u"call") {
            mode = Mode::Call;
            continue;
        }
        if (word == u"get") {
            mode = Mode::Get;
            continue;
        }
        if (word == u"wait") {
            bool ok = false;
            // wait consumes the next word as its count. A missing or non-numeric word leaves ok
            // false and is a usage error. Clearing the mode afterwards means the next word needs
            // set, call or get again.
            const int ms = i + 1 < args.size() ? args[i + 1].toInt(&ok) : 0;
            if (!ok || ms < 0 || ms > 600000) {
                err << "zelmorctl: wait needs milliseconds from 0 to 600000\n";
                return 2;
            }
            ++i;
            QThread::msleep(ulong(ms));
            mode = Mode::None;
            continue;
        }
        switch (mode) {
        case Mode::None:
            err << "zelmorctl: expected set, call or get before \"" << word << "\"\n" << Usage;
            return 2;
        case Mode::Set: {
            const int eq = word.indexOf(u'=');
            // eq is -1 when there is no '=' and 0 when the name is empty, so both are rejected.
            // "Password=" is accepted and sets an empty value.
            if (eq <= 0) {
                err << "zelmorctl: expected NAME=VALUE, got \"" << word << "\"\n";
                return 2;
            }
            // Whatever comes next was meant with this value: nothing runs with the old one.
            if (!driver.setProperty(QStringView(word).left(eq), word.mid(eq + 1))) {
                err << "set " << word << ": " << driver.ResultCode() << ", " << driver.ResultCodeDescription() << "\n";
                return 2;
            }
            break;
        }
        case Mode::Call: {
            const auto method = findMethod(word);
            // These two consume the following word as the name. Their 1/0 answer is printed and
            // never changes the status.
            if (method == MethodId::PropertySupported || method == MethodId::MethodSupported) {
                if (i + 1 >= args.size()) {
                    err << "zelmorctl: " << word << " needs a name after it\n";
                    return 2;
                }
                const QString name = args[++i];
                const bool yes = method == MethodId::PropertySupported ? driver.PropertySupported(name) : driver.MethodSupported(name);
                out << word << " " << name << ": " << (yes ? 1 : 0) << "\n";
                break;
            }
            if (method == MethodId::GetPortNames) {
                out << word << ": " << driver.GetPortNames() << "\n";
                break;
            }
            // Later calls still run after a failure. The status check keeps 1 from replacing an
            // earlier 2, while an unknown property in get sets 2 whatever the status was.
            const int rc = driver.invoke(word);
            out << word << ": " << rc << ", " << driver.ResultCodeDescription() << "\n";
            if (rc != 0 && status == 0)
                status = 1;
            break;
        }
        case Mode::Get: {
            bool ok = false;
            const QString text = propertyText(driver, word, &ok);
            // An unknown property is reported but does not stop the run.
            if (!ok) {
                err << "get " << word << ": неизвестное свойство\n";
                status = 2;
                break;
            }
            out << word << "=" << text << "\n";
            break;
        }
        }
        // Flushing after every word makes output appear before a following wait. Words that only
        // switch the mode skip this flush through continue.
        out.flush();
    }
    return status;
}

} // namespace zelmor
