// The driver as a Python module: `import zelmor; d = zelmor.Driver()`.
// Every property and method comes from the driver table, spelled as the driver spells it.
// Values are checked here, before the driver sees them: a value of the wrong type raises
// TypeError, one the property cannot hold ValueError, and nothing is sent.
#include "protocol/drivertable.h"
#include "protocol/innrnm.h"
#include "zelmor/zelmor.h"

#include <pybind11/eval.h>
#include <pybind11/pybind11.h>

#include <datetime.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <set>

namespace py = pybind11;
using zelmor::Currency;
using zelmor::MethodId;
using zelmor::PropId;
using zelmor::PropType;

namespace {

// Classes of the standard library the conversions use, looked up once.
struct PyTypes {
    py::object decimal;   // decimal.Decimal
    py::object driverError;
};

PyTypes& types()
{
    static PyTypes* t = new PyTypes; // never destroyed: the interpreter owns what it holds
    return *t;
}

// The embedded register runs parts of itself (its network listener) on threads with an event
// loop, which needs an application object. A program of its own Qt application creates that
// before its first Driver; otherwise the first Driver makes one, and the interpreter's exit ends it.
QCoreApplication* ownApplication = nullptr;

void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "python3";
    static char* argv[] = {name, nullptr};
    ownApplication = new QCoreApplication(argc, argv);
}

class Driver {
public:
    explicit Driver(bool check) : check(check)
    {
        ensureApplication();
        d = std::make_unique<zelmor::Zelmor>();
        std::lock_guard lock(liveMutex());
        live().insert(this);
    }
    ~Driver()
    {
        std::lock_guard lock(liveMutex());
        live().erase(this);
    }

    // A method of the table: the interpreter runs other threads meanwhile. The driver's lock
    // serialises the calls; this object's lock keeps a call and its description together, so
    // that the error raised names what this call got, not what another thread's call got.
    py::object call(MethodId id, const char* name)
    {
        int rc = 0;
        QString description;
        {
            InCall in(*this);
            py::gil_scoped_release nogil;
            // The driver runs its own dialogs without its lock; so do we.
            const bool dialog = id == MethodId::ShowProperties || id == MethodId::ShowTablesDlg;
            std::unique_lock lock(m_calls, std::defer_lock);
            if (!dialog)
                lock.lock();
            rc = d->invoke(id);
            if (rc != 0 && check)
                description = d->ResultCodeDescription();
        }
        if (rc != 0 && check)
            raiseDriverError(rc, description, name);
        return py::int_(rc);
    }

    // Property access takes the driver's lock for a moment; while another thread waits on the
    // register with it, wait without holding the interpreter.
    template <class F>
    auto touch(F&& f)
    {
        if (m_inCall.load(std::memory_order_acquire) > 0) {
            py::gil_scoped_release nogil;
            return f();
        }
        return f();
    }

    void set(PropId id, const QVariant& v)
    {
        const bool ok = touch([&] { return d->setProperty(id, v); });
        if (!ok)
            throw py::value_error(zelmor::propertyName(id).toStdString() + ": "
                                  + touch([&] { return d->ResultCodeDescription(); }).toStdString());
    }

    bool check;
    std::unique_ptr<zelmor::Zelmor> d;

    // Every driver still alive: the interpreter's exit leaves their registers as a program's exit
    // does (the embedded one keeps an open receipt only across a clean disconnect).
    static std::mutex& liveMutex()
    {
        static auto* m = new std::mutex;
        return *m;
    }
    static std::set<Driver*>& live()
    {
        static auto* s = new std::set<Driver*>;
        return *s;
    }

    [[noreturn]] static void raiseDriverError(int code, const QString& description, const char* method)
    {
        py::object e = types().driverError(code, description.toStdString(), method);
        PyErr_SetObject(e.get_type().ptr(), e.ptr());
        throw py::error_already_set();
    }

private:
    struct InCall {
        explicit InCall(Driver& d) : d(d) { d.m_inCall.fetch_add(1, std::memory_order_acq_rel); }
        ~InCall() { d.m_inCall.fetch_sub(1, std::memory_order_acq_rel); }
        Driver& d;
    };
    std::mutex m_calls;
    std::atomic<int> m_inCall{0};
};

// ---- driver values to Python ----

py::object toPython(int v) { return py::int_(v); }
py::object toPython(qint64 v) { return py::int_(static_cast<long long>(v)); }
py::object toPython(bool v) { return py::bool_(v); }
py::object toPython(double v) { return py::float_(v); }
py::object toPython(const QString& v)
{
    const QByteArray utf8 = v.toUtf8();
    return py::reinterpret_steal<py::object>(PyUnicode_DecodeUTF8(utf8.constData(), utf8.size(), "replace"));
}
py::object toPython(const QByteArray& v) { return py::bytes(v.constData(), size_t(v.size())); }
// Money: the exact decimal, "12.34" rather than 12.3400.
py::object toPython(Currency v) { return types().decimal(v.toString().toStdString()); }
// Local time, as the register keeps it; no value yet is None.
py::object toPython(const QDateTime& v)
{
    if (!v.isValid())
        return py::none();
    const QDate date = v.date();
    const QTime time = v.time();
    if (date.year() < 1 || date.year() > 9999)
        return py::none();
    PyObject* o = PyDateTime_FromDateAndTime(date.year(), date.month(), date.day(), time.hour(), time.minute(),
                                             time.second(), time.msec() * 1000);
    if (!o)
        throw py::error_already_set();
    return py::reinterpret_steal<py::object>(o);
}
py::object toPython(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType:
        return py::none();
    case QMetaType::Bool:
        return py::bool_(v.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
        return py::int_(static_cast<long long>(v.toLongLong()));
    case QMetaType::ULongLong:
        return py::int_(static_cast<unsigned long long>(v.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return py::float_(v.toDouble());
    case QMetaType::QByteArray:
        return toPython(v.toByteArray());
    case QMetaType::QDateTime:
        return toPython(v.toDateTime());
    default:
        return toPython(v.toString());
    }
}

// ---- Python values to the driver ----

[[noreturn]] void wrongType(const char* name, const char* wanted, py::handle v)
{
    throw py::type_error(std::string(name) + ": " + wanted + " expected, not " + std::string(py::str(py::type::handle_of(v).attr("__name__"))));
}

[[noreturn]] void outOfRange(const char* name, py::handle v, const std::string& range)
{
    throw py::value_error(std::string(name) + ": " + std::string(py::repr(v)) + " is out of range (" + range + ")");
}

bool isInteger(py::handle v) { return PyLong_Check(v.ptr()) && !PyBool_Check(v.ptr()); }
bool isDecimal(py::handle v) { return py::isinstance(v, types().decimal); }

long long integer(const char* name, py::handle v, long long lo, long long hi)
{
    if (!isInteger(v))
        wrongType(name, "int", v);
    int overflow = 0;
    const long long n = PyLong_AsLongLongAndOverflow(v.ptr(), &overflow);
    if (n == -1 && PyErr_Occurred())
        throw py::error_already_set();
    if (overflow != 0 || n < lo || n > hi)
        outOfRange(name, v, std::to_string(lo) + ".." + std::to_string(hi));
    return n;
}

// Money exactly: a Decimal of at most four decimals, or whole units as int; never a float.
Currency money(const char* name, py::handle v)
{
    constexpr long long Max = std::numeric_limits<qint64>::max();
    if (isInteger(v))
        return Currency::fromUnits(integer(name, v, -Max / Currency::Scale, Max / Currency::Scale));
    if (!isDecimal(v))
        wrongType(name, "decimal.Decimal or int (money is never a float)", v);
    py::object d = py::reinterpret_borrow<py::object>(v);
    if (!d.attr("is_finite")().cast<bool>())
        outOfRange(name, v, "a finite amount");
    py::object raw = d.attr("scaleb")(4);
    if (!raw.equal(raw.attr("to_integral_value")()))
        outOfRange(name, v, "at most four decimals");
    py::object n = py::int_(raw);
    int overflow = 0;
    const long long r = PyLong_AsLongLongAndOverflow(n.ptr(), &overflow);
    if (overflow != 0)
        outOfRange(name, v, "at most 922337203685477.5807 either way");
    return Currency::fromRaw(r);
}

QDateTime dateTime(const char* name, py::handle v)
{
    if (v.is_none())
        return QDateTime();
    PyObject* o = v.ptr();
    if (PyDateTime_Check(o)) {
        py::object local = py::reinterpret_borrow<py::object>(v);
        if (!py::reinterpret_borrow<py::object>(PyDateTime_DATE_GET_TZINFO(o)).is_none())
            local = local.attr("astimezone")(); // the register keeps local time
        PyObject* l = local.ptr();
        return QDateTime(QDate(PyDateTime_GET_YEAR(l), PyDateTime_GET_MONTH(l), PyDateTime_GET_DAY(l)),
                         QTime(PyDateTime_DATE_GET_HOUR(l), PyDateTime_DATE_GET_MINUTE(l), PyDateTime_DATE_GET_SECOND(l),
                               PyDateTime_DATE_GET_MICROSECOND(l) / 1000));
    }
    if (PyDate_Check(o))
        return QDateTime(QDate(PyDateTime_GET_YEAR(o), PyDateTime_GET_MONTH(o), PyDateTime_GET_DAY(o)), QTime(0, 0));
    // A time of day alone, as the driver keeps one: on the day its dates count from.
    if (PyTime_Check(o))
        return QDateTime(QDate(1899, 12, 30), QTime(PyDateTime_TIME_GET_HOUR(o), PyDateTime_TIME_GET_MINUTE(o),
                                                    PyDateTime_TIME_GET_SECOND(o), PyDateTime_TIME_GET_MICROSECOND(o) / 1000));
    wrongType(name, "datetime.datetime, datetime.date, datetime.time or None", v);
}

QString text(const char* name, py::handle v)
{
    if (!PyUnicode_Check(v.ptr()))
        wrongType(name, "str", v);
    Py_ssize_t size = 0;
    const char* utf8 = PyUnicode_AsUTF8AndSize(v.ptr(), &size);
    if (!utf8) { // a lone surrogate
        py::error_already_set e;
        throw py::value_error(std::string(name) + ": " + e.what());
    }
    return QString::fromUtf8(utf8, size);
}

QByteArray bytes(const char* name, py::handle v)
{
    if (PyUnicode_Check(v.ptr()) || !PyObject_CheckBuffer(v.ptr()))
        wrongType(name, "bytes, bytearray or memoryview", v);
    Py_buffer view;
    if (PyObject_GetBuffer(v.ptr(), &view, PyBUF_CONTIG_RO) != 0)
        throw py::error_already_set();
    QByteArray b(static_cast<const char*>(view.buf), view.len);
    PyBuffer_Release(&view);
    return b;
}

double number(const char* name, py::handle v)
{
    double d = 0;
    if (PyFloat_Check(v.ptr()))
        d = PyFloat_AS_DOUBLE(v.ptr());
    else if (isInteger(v) || isDecimal(v))
        d = py::float_(py::reinterpret_borrow<py::object>(v));
    else
        wrongType(name, "float, int or decimal.Decimal", v);
    if (!std::isfinite(d))
        outOfRange(name, v, "a finite number");
    return d;
}

// The value in the form the driver stores for a property of type t.
QVariant fromPython(const char* name, PropType t, py::handle v)
{
    switch (t) {
    case PropType::Int:
        return qlonglong(integer(name, v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
    case PropType::Int64:
        return qlonglong(integer(name, v, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()));
    case PropType::Bool:
        if (!PyBool_Check(v.ptr()))
            wrongType(name, "bool", v);
        return v.ptr() == Py_True;
    case PropType::Double:
        return number(name, v);
    case PropType::Currency:
        return money(name, v).toString(); // the driver reads the exact text back
    case PropType::DateTime:
        return dateTime(name, v);
    case PropType::String:
        return text(name, v);
    case PropType::Bytes:
        return bytes(name, v);
    case PropType::Variant:
        if (v.is_none())
            return QVariant();
        if (PyBool_Check(v.ptr()))
            return v.ptr() == Py_True;
        if (isInteger(v))
            return qlonglong(integer(name, v, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max()));
        if (PyFloat_Check(v.ptr()))
            return number(name, v);
        if (PyUnicode_Check(v.ptr()))
            return text(name, v);
        wrongType(name, "None, bool, int, float or str", v);
    }
    wrongType(name, "a value", v);
}

const char* pythonType(PropType t)
{
    switch (t) {
    case PropType::Int:
        return "int (32-bit)";
    case PropType::Int64:
        return "int (64-bit)";
    case PropType::Bool:
        return "bool";
    case PropType::Double:
        return "float";
    case PropType::Currency:
        return "decimal.Decimal (money, four decimals at most; int for whole units)";
    case PropType::DateTime:
        return "datetime.datetime (local time) or None";
    case PropType::String:
        return "str";
    case PropType::Bytes:
        return "bytes";
    case PropType::Variant:
        return "None, bool, int, float or str";
    }
    return "";
}

std::string propertyDoc(PropId id)
{
    const auto& p = zelmor::propertyInfo(id);
    return p.name.toStdString() + ": " + pythonType(p.type);
}

// Properties given as keywords to the constructor, set in their order.
void setByName(Driver& self, const std::string& name, py::handle value)
{
    const auto id = zelmor::findProperty(QString::fromStdString(name));
    if (!id || zelmor::propertyName(*id).toStdString() != name)
        throw py::attribute_error("Driver has no property '" + name + "'");
    self.set(*id, fromPython(name.c_str(), zelmor::propertyInfo(*id).type, value));
}

// Runs a method n times in C++ on this driver: the benchmark's baseline for the same call made
// from Python. Seconds taken.
double nativeCalls(Driver& self, const std::string& method, long long n)
{
    const auto id = zelmor::findMethod(QString::fromStdString(method));
    if (!id || zelmor::methodInfo(*id).kind == zelmor::MethodKind::Special)
        throw py::attribute_error("Driver has no method '" + method + "'");
    py::gil_scoped_release nogil;
    QElapsedTimer t;
    t.start();
    for (long long i = 0; i < n; ++i)
        self.d->invoke(*id);
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

PYBIND11_MODULE(zelmor, m)
{
    PyDateTime_IMPORT;
    if (!PyDateTimeAPI)
        throw py::error_already_set();
    m.doc() = "The Zelmor driver of fiscal cash registers: zelmor.Driver, its properties and methods by their names.";
    types().decimal = py::module_::import("decimal").attr("Decimal");

    py::dict scope = m.attr("__dict__");
    py::exec(R"(
class DriverError(Exception):
    """A driver method returned a non-zero result code (raised by Driver(check=True))."""

    def __init__(self, code, description, method):
        super().__init__(code, description, method)
        self.code = code
        self.description = description
        self.method = method

    def __str__(self):
        return f"{self.method}: {self.code}, {self.description}"
)",
             scope);
    types().driverError = m.attr("DriverError");

    py::class_<Driver> cls(m, "Driver", R"(The driver: every property of the driver table is an attribute of its type, every
method returns the result code (0 is success). Driver(check=True) raises DriverError instead
of returning a non-zero code. Keyword arguments set properties, in their order:
    zelmor.Driver(ConnectionType=6, IPAddress="127.0.0.1", TCPPort=7778)
By default the driver talks to the register of its settings: the embedded one, unless saved otherwise.)");
    cls.def(py::init([](bool check, py::kwargs properties) {
                auto self = std::make_unique<Driver>(check);
                for (auto item : properties)
                    setByName(*self, py::str(item.first), item.second);
                return self;
            }),
            py::kw_only(), py::arg("check") = false);
    cls.def_readwrite("check", &Driver::check, "Raise DriverError on a non-zero result code instead of returning it.");

    // Properties: typed getter, and a setter that checks the value before the driver sees it.
#define ZP(N, T, D)                                                                                                    \
    cls.def_property(                                                                                                  \
        #N, [](Driver& s) { return toPython(s.touch([&] { return s.d->N(); })); },                                     \
        [](Driver& s, py::handle v) { s.set(PropId::N, fromPython(#N, PropType::T, v)); }, propertyDoc(PropId::N).c_str());
#include "protocol/drivertable.def"
#undef ZP

    // Methods: each returns the result code, equal to ResultCode afterwards.
#define ZMPY_Device(N)                                                                                                 \
    cls.def(#N, [](Driver& s) { return s.call(MethodId::N, #N); }, #N "(): calls the driver method; returns the result code.");
#define ZMPY_DeviceNoPassword(N) ZMPY_Device(N)
#define ZMPY_Local(N) ZMPY_Device(N)
#define ZMPY_Special(N)
#define ZM(N, K, C, I, O) ZMPY_##K(N)
#include "protocol/drivertable.def"
#undef ZM
#undef ZMPY_Device
#undef ZMPY_DeviceNoPassword
#undef ZMPY_Local
#undef ZMPY_Special

    // The table's methods of their own signature.
    cls.def("PropertySupported", [](Driver& s, const std::string& name) { return s.d->PropertySupported(QString::fromStdString(name)); },
            py::arg("name"), "PropertySupported(name): whether the driver has this property (any case).");
    cls.def("MethodSupported", [](Driver& s, const std::string& name) { return s.d->MethodSupported(QString::fromStdString(name)); },
            py::arg("name"), "MethodSupported(name): whether the driver has this method (any case).");
    cls.def("GetPortNames", [](Driver& s) { return toPython(s.touch([&] { return s.d->GetPortNames(); })); },
            "GetPortNames(): the serial ports the driver knows, \"COM1,COM5,COM99\".");

    // A name of another case is a typo worth naming.
    cls.def("__getattr__", [](py::handle, const std::string& name) -> py::object {
        const QString n = QString::fromStdString(name);
        QString hint;
        if (const auto p = zelmor::findProperty(n))
            hint = zelmor::propertyName(*p);
        else if (const auto mt = zelmor::findMethod(n))
            hint = zelmor::methodName(*mt);
        std::string message = "Driver has no property or method '" + name + "'";
        if (!hint.isEmpty())
            message += " (did you mean '" + hint.toStdString() + "'?)";
        throw py::attribute_error(message);
    });
    cls.def("__enter__", [](py::object self) { return self; });
    // The end of a with block lets go of the register; an error there is the block's to raise.
    cls.def("__exit__", [](Driver& s, py::args) {
        py::gil_scoped_release nogil;
        s.d->Disconnect();
        return false;
    });

    m.def("make_rnm", [](const std::string& number, const std::string& inn, const std::string& serial) {
        return toPython(MakeRNM(QString::fromStdString(number), QString::fromStdString(inn), QString::fromStdString(serial)));
    }, py::arg("number"), py::arg("inn"), py::arg("serial"),
          "make_rnm(number, inn, serial): the register's registration number for an order number of up to 10 digits, "
          "the user's INN and the register's factory number.");
    m.def("_native_calls", &nativeCalls, py::arg("driver"), py::arg("method"), py::arg("count"));

    // At the interpreter's exit every driver still alive lets go of its register, as a program's
    // exit does, and the application made here ends as a program's does.
    py::module_::import("atexit").attr("register")(py::cpp_function([] {
        {
            std::lock_guard lock(Driver::liveMutex());
            for (Driver* d : Driver::live())
                d->d->Disconnect();
        }
        delete ownApplication;
        ownApplication = nullptr;
    }));
}
