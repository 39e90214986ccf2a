"""Every property and method of the driver table, by its own name and of its own type; values the
driver cannot hold are refused before anything is sent."""
import datetime
from decimal import Decimal

import pytest
import zelmor
from conftest import driver_table

PROPERTIES, METHODS = driver_table()

PYTHON_TYPES = {
    "Int": int, "Int64": int, "Bool": bool, "Double": float, "Currency": Decimal,
    "DateTime": (datetime.datetime, type(None)), "String": str, "Bytes": bytes,
    "Variant": (type(None), bool, int, float, str),
}
SAMPLES = {
    "Int": -1234567, "Int64": 2**40 + 5, "Double": 2.5, "Currency": Decimal("-1234.5678"),
    "DateTime": datetime.datetime(2024, 5, 17, 13, 45, 30, 123000),
    "String": "Проверка ✓ \"кавычки\"\n", "Bytes": bytes(range(256)), "Variant": "значение",
}
# The driver knows two link types: 0 serial (and the embedded register), 6 TCP.
SAMPLE_OF = {"ConnectionType": 6}
# The firmware update reports its own state whatever was written: idle here.
OWN_VALUE = {"UpdateFirmwareStatus": 0, "UpdateFirmwareStatusMessage": ""}


@pytest.fixture
def d():
    with zelmor.Driver() as driver:
        yield driver


def test_every_name_of_the_table_is_there():
    assert len(PROPERTIES) > 300 and len(METHODS) > 200  # the table was read
    for name in PROPERTIES:
        assert isinstance(getattr(zelmor.Driver, name), property), name
    for name in METHODS:
        assert callable(getattr(zelmor.Driver, name)), name


@pytest.mark.parametrize("name", sorted(PROPERTIES))
def test_property_reads_and_writes_its_type(d, name):
    kind = PROPERTIES[name]
    value = getattr(d, name)
    assert isinstance(value, PYTHON_TYPES[kind]), (name, value)
    if kind in ("Int", "Int64"):
        assert not isinstance(value, bool)
    new = SAMPLE_OF.get(name, (not value) if kind == "Bool" else SAMPLES[kind])
    setattr(d, name, new)
    expected = OWN_VALUE.get(name, new)
    got = getattr(d, name)
    assert got == expected and type(got) is type(expected), (name, got)


BAD_VALUES = [
    ("Password", "30", TypeError),
    ("Password", 30.0, TypeError),
    ("Password", True, TypeError),
    ("Password", 2**31, ValueError),
    ("Password", -2**31 - 1, ValueError),
    ("DocumentNumber", 2**63, ValueError),
    ("UseReceiptRibbon", 1, TypeError),
    ("Quantity", "1", TypeError),
    ("Quantity", float("nan"), ValueError),
    ("Summ1", 1.5, TypeError),  # money is never a float
    ("Summ1", "1.50", TypeError),
    ("Summ1", Decimal("0.00001"), ValueError),  # more decimals than the driver keeps
    ("Summ1", Decimal("Infinity"), ValueError),
    ("Summ1", Decimal("1e16"), ValueError),
    ("Summ1", 10**15, ValueError),
    ("Date", "2024-05-17", TypeError),
    ("Date", 1715950000, TypeError),
    ("StringForPrinting", b"text", TypeError),
    ("StringForPrinting", "\ud800", ValueError),  # a lone surrogate is no text
    ("TLVData", "text", TypeError),
    ("ModelParamValue", b"x", TypeError),
    ("ConnectionType", 5, ValueError),
]


@pytest.mark.parametrize("name,value,error", BAD_VALUES)
def test_a_bad_value_is_refused_before_anything_is_sent(d, name, value, error):
    assert d.GetShortECRStatus() == 0
    sent = d.ECRInput
    before = getattr(d, name)
    with pytest.raises(error, match=name):
        setattr(d, name, value)
    assert getattr(d, name) == before
    assert d.ECRInput == sent


def test_unknown_names_are_refused(d):
    with pytest.raises(AttributeError, match="did you mean 'Password'"):
        d.password
    with pytest.raises(AttributeError, match="did you mean 'Beep'"):
        d.beep()
    with pytest.raises(AttributeError):
        d.NoSuchProperty
    with pytest.raises(AttributeError):
        d.password = 30  # no attribute of its own either
    with pytest.raises(AttributeError):
        d.Beep = 1
    for wrong in ({"password": 30}, {"Beep": 1}, {"NoSuchProperty": 1}):
        with pytest.raises(AttributeError):
            zelmor.Driver(**wrong)
    with pytest.raises(TypeError):
        zelmor.Driver(Password="30")
    assert not hasattr(d, "password")


def test_money_is_exact(d):
    d.Summ1 = Decimal("0.1") + Decimal("0.2")
    assert d.Summ1 == Decimal("0.3")
    d.Summ1 = Decimal("12.340000")  # trailing zeros are no extra precision
    assert str(d.Summ1) == "12.34"
    d.Summ1 = 7
    assert d.Summ1 == Decimal(7)
    d.Summ1 = Decimal("-0.0001")
    assert d.Summ1 == Decimal("-0.0001")
    d.Summ1 = Decimal("922337203685.4775")
    assert d.Summ1 == Decimal("922337203685.4775")


def test_times_and_bytes_take_their_kin(d):
    aware = datetime.datetime(2024, 5, 17, 10, 0, tzinfo=datetime.timezone.utc)
    d.Date = aware
    assert d.Date == aware.astimezone().replace(tzinfo=None)  # the register keeps local time
    d.Date = datetime.date(2024, 5, 17)
    assert d.Date == datetime.datetime(2024, 5, 17)
    d.Time = datetime.time(13, 45, 30)
    assert d.Time.time() == datetime.time(13, 45, 30)
    d.Date = None
    assert d.Date is None
    d.TLVData = bytearray(b"\x00\xff")
    assert d.TLVData == b"\x00\xff"
    d.TLVData = memoryview(b"\x01\x02")
    assert d.TLVData == b"\x01\x02"


def test_methods_of_their_own_signature(d):
    assert d.PropertySupported("summ1") is True
    assert d.PropertySupported("Summ21") is False
    assert d.MethodSupported("fngetstatus") is True
    assert "COM99" in d.GetPortNames().split(",")  # the embedded register's port


def test_keywords_set_properties_in_order():
    d = zelmor.Driver(ConnectionType=6, IPAddress="127.0.0.1", TCPPort=1234, Summ1=Decimal("1.5"))
    assert (d.ConnectionType, d.IPAddress, d.TCPPort, d.Summ1) == (6, "127.0.0.1", 1234, Decimal("1.5"))
    assert d.check is False
    assert zelmor.Driver(check=True).check is True
