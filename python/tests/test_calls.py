"""Methods from Python: a receipt end to end with its document read back, errors as exceptions for
those who ask for them, and bad values and names that never reach the register."""
import datetime
import socket
from decimal import Decimal

import pytest
import zelmor

INN = "7700000009"


def register(d):
    """Registers the FN of the register d is connected to, if it is fresh; opens a shift."""
    assert d.FNGetStatus() == 0
    if d.FNLifeState == 1:
        assert d.ReadSerialNumber() == 0
        d.INN = INN
        d.KKTRegistrationNumber = zelmor.make_rnm("1", INN, d.SerialNumber)
        d.TaxType = 1
        d.WorkMode = 0
        assert d.FNBuildRegistrationReport() == 0
        assert d.FNGetStatus() == 0
    assert d.FNLifeState == 3
    if d.FNSessionState == 0:
        assert d.OpenSession() == 0


def tlv(data):
    """{tag: [values]} of a TLV block (tag and length two bytes each, little-endian), STLVs opened."""
    out = {}
    i = 0
    while i < len(data):
        assert i + 4 <= len(data), "a TLV cut short"
        tag = int.from_bytes(data[i:i + 2], "little")
        length = int.from_bytes(data[i + 2:i + 4], "little")
        value = data[i + 4:i + 4 + length]
        assert len(value) == length, "a TLV cut short"
        out.setdefault(tag, []).append(value)
        if tag == 1059:  # an item: its own TLVs
            for t, vs in tlv(value).items():
                out.setdefault(t, []).extend(vs)
        i += 4 + length
    return out


def kopecks(value):
    return int.from_bytes(value, "little")


@pytest.fixture
def d():
    with zelmor.Driver() as driver:
        register(driver)
        yield driver


def sell(d, items, cash):
    d.CheckType = 0
    assert d.OpenCheck() == 0
    for name, price, quantity, vat in items:
        d.CheckType = 1
        d.StringForPrinting = name
        d.Price = price
        d.Quantity = quantity
        d.Tax1 = vat
        d.Department = 1
        d.PaymentTypeSign = 4
        d.PaymentItemSign = 1
        d.Summ1Enabled = False
        d.TaxValueEnabled = False
        assert d.FNOperation() == 0, d.ResultCodeDescription
    assert d.CheckSubTotal() == 0
    total = d.Summ1
    d.Summ1 = cash
    d.TaxType = 1
    d.StringForPrinting = ""
    return total, d.FNCloseCheckEx()


def test_receipt_end_to_end(d):
    before = datetime.datetime.now().replace(microsecond=0) - datetime.timedelta(minutes=1)
    total, rc = sell(d, [("Хлеб", Decimal("45.50"), 2, 1), ("Сыр", Decimal("100.10"), 1.5, 2)], Decimal("500"))
    assert rc == 0, d.ResultCodeDescription
    assert total == Decimal("241.15")  # 91.00 + 150.15
    assert d.Change == Decimal("258.85")
    number = d.DocumentNumber
    sign = d.FiscalSign

    d.DocumentNumber = number
    assert d.FNFindDocument() == 0
    assert (d.DocumentType, d.Summ1, d.FiscalSign) == (3, total, sign)
    assert d.Date >= before.replace(hour=0, minute=0, second=0)

    d.DocumentNumber = number
    assert d.FNRequestFiscalDocumentTLV() == 0
    assert d.DocumentType == 3
    length = d.DataLength
    data = b""
    while d.FNReadFiscalDocumentTLV() == 0:
        data += d.TLVData
    assert d.ResultCode == 8  # the end of the document
    assert len(data) == length
    fields = tlv(data)
    assert kopecks(fields[1020][0]) == 24115  # the total
    assert kopecks(fields[1031][0]) == 24115  # paid in cash: the receipt's worth, the rest was change
    assert kopecks(fields[1102][0]) > 0 and kopecks(fields[1103][0]) > 0  # both VAT rates
    assert kopecks(fields[1040][0]) == number
    assert "Хлеб".encode("cp866") in fields[1030] and "Сыр".encode("cp866") in fields[1030]


def test_check_raises_on_a_refused_command(d):
    d.check = True
    with pytest.raises(zelmor.DriverError) as refused:
        d.FNCloseCheckEx()  # no receipt is open
    e = refused.value
    assert (e.code, e.method) == (d.ResultCode, "FNCloseCheckEx") and e.code > 0
    assert e.description == d.ResultCodeDescription and e.description
    assert str(e) == f"FNCloseCheckEx: {e.code}, {e.description}"
    assert d.GetShortECRStatus() == 0  # success returns 0 as ever
    d.check = False
    assert d.FNCloseCheckEx() == e.code


def test_check_raises_on_a_link_failure():
    with socket.socket() as s:  # a port of this machine that nobody listens on
        s.bind(("127.0.0.1", 0))
        port = s.getsockname()[1]
    d = zelmor.Driver(check=True, ConnectionType=6, IPAddress="127.0.0.1", TCPPort=port, TCPConnectionTimeout=500)
    with pytest.raises(zelmor.DriverError) as refused:
        d.GetShortECRStatus()
    assert refused.value.code < 0 and refused.value.method == "GetShortECRStatus"
    assert refused.value.code == d.ResultCode


def test_a_refused_receipt_raises_with_its_code(d):
    d.check = True
    with pytest.raises(zelmor.DriverError) as refused:
        sell(d, [("Хлеб", Decimal("45.50"), 1, 1)], Decimal("10"))  # less than the receipt is worth
    assert refused.value.method == "FNCloseCheckEx"
    d.check = False
    assert d.CancelCheck() == 0


def test_bad_values_and_names_reach_no_register(server):
    d = zelmor.Driver(ConnectionType=6, IPAddress="127.0.0.1", TCPPort=server.port)
    assert d.Beep() == 0
    log = server.log()
    assert log[-1].startswith("13 ->")  # the log shows each command
    refusals = [
        (TypeError, lambda: d.Beep(1)),
        (AttributeError, lambda: d.beep()),
        (AttributeError, lambda: d.NoSuchMethod()),
        (TypeError, lambda: setattr(d, "Summ1", 0.1)),
        (ValueError, lambda: setattr(d, "Summ1", Decimal("0.00001"))),
        (TypeError, lambda: setattr(d, "CheckType", "0")),
        (ValueError, lambda: setattr(d, "Password", 2**32)),
        (AttributeError, lambda: setattr(d, "summ1", 1)),
        (TypeError, lambda: zelmor.Driver(ConnectionType=6, IPAddress="127.0.0.1", TCPPort=str(server.port))),
    ]
    for error, refused in refusals:
        with pytest.raises(error):
            refused()
    assert server.log() == log
    assert d.ECRInput.startswith("13")
