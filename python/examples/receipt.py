"""A day on the register: register the FN, open a shift, sell two items at two VAT rates and
give change, read the receipt's fiscal document back from the FN as TLV, close the shift."""
from decimal import Decimal

import zelmor

INN = "7700000009"


def tlv_items(data):
    """The (tag, value) pairs of a TLV block: tag and length two bytes each, little-endian."""
    i = 0
    while i + 4 <= len(data):
        tag = int.from_bytes(data[i:i + 2], "little")
        length = int.from_bytes(data[i + 2:i + 4], "little")
        yield tag, data[i + 4:i + 4 + length]
        i += 4 + length


def rubles(value):
    """An amount of the fiscal data (kopecks, little-endian) as a Decimal."""
    return Decimal(int.from_bytes(value, "little")).scaleb(-2)


def day(d):
    d.Password = 30  # the system administrator's password
    d.FNGetStatus()
    if d.FNLifeState == 1:  # a fresh FN, ready for registration
        d.ReadSerialNumber()
        d.INN = INN
        d.KKTRegistrationNumber = zelmor.make_rnm("1", INN, d.SerialNumber)
        d.TaxType = 1  # the general tax system
        d.WorkMode = 0
        d.FNBuildRegistrationReport()
        print("registered: document", d.DocumentNumber)

    d.OpenSession()
    d.FNGetCurrentSessionParams()
    print("shift", d.SessionNumber, "open")

    d.CheckType = 0  # a sale
    d.OpenCheck()
    for name, price, quantity, vat in [("Хлеб", Decimal("45.50"), 2, 1),     # VAT rate 1
                                       ("Молоко", Decimal("89.90"), 1, 2)]:  # VAT rate 2
        d.CheckType = 1
        d.StringForPrinting = name
        d.Price = price
        d.Quantity = quantity
        d.Tax1 = vat
        d.Department = 1
        d.PaymentTypeSign = 4  # full payment
        d.PaymentItemSign = 1  # goods
        d.Summ1Enabled = False  # the register works the sum out
        d.TaxValueEnabled = False
        d.FNOperation()
    d.CheckSubTotal()
    total = d.Summ1
    d.Summ1 = Decimal("200.00")  # cash
    d.TaxType = 1
    d.StringForPrinting = ""
    d.FNCloseCheckEx()
    number = d.DocumentNumber
    print(f"receipt: document {number}, total {total:.2f}, cash 200.00, change {d.Change:.2f}")

    # The document as the FN keeps it, block by block until code 8: no more data.
    d.DocumentNumber = number
    d.FNRequestFiscalDocumentTLV()
    tlv = b""
    while True:
        try:
            d.FNReadFiscalDocumentTLV()
        except zelmor.DriverError as e:
            if e.code == 8:  # the end of the document
                break
            raise
        tlv += d.TLVData
    fields = dict(tlv_items(tlv))
    print(f"document {number}: {len(tlv)} bytes of TLV, total (1020) {rubles(fields[1020])}, "
          f"VAT (1102) {rubles(fields[1102])}, VAT (1103) {rubles(fields[1103])}")

    d.PrintReportWithCleaning()  # closes the shift
    print("shift", d.SessionNumber, "closed")


if __name__ == "__main__":
    with zelmor.Driver(check=True) as driver:  # a refused command raises zelmor.DriverError
        day(driver)
