// "Агент": the agent sign, the list fields, the tags of both modes as the FN stored them, and
// the mode's rule for the supplier's fields after an operation.
#include "pages/receipt/fnagent.h"

#include "receipttest.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

using namespace receipttest;

// Each test function gets a new TfmFNAgent from init and loses it in cleanup, while the device
// lease and the error handler from initTestCase last for the whole run; any message the handler
// gathers fails the test in cleanup.
class TstFNAgent : public QObject {
    Q_OBJECT
    std::unique_ptr<vkkt::DeviceLease> lease;
    // Filled by the error handler set in initTestCase instead of a message box; cleanup requires
    // it empty, so a test that expects a message has to clear it.
    QStringList errors;
    // Rebuilt in init, so each test starts from the form's defaults that the defaults test checks.
    std::unique_ptr<TfmFNAgent> page;

    QLineEdit* edit(const char* name) const { return child<QLineEdit>(page.get(), name); }
    QCheckBox* box(const char* name) const { return child<QCheckBox>(page.get(), name); }
    // QVERIFY2 inside this helper returns only from the helper: the failure is recorded, but the
    // calling test goes on with its next step.
    void ok(const char* name)
    {
        click(page.get(), name);
        QVERIFY2(Driver().ResultCode() == 0, qPrintable(QString::fromLatin1(name) + u' ' + Driver().ResultCodeDescription()));
    }
    // Only the given fields ticked, with their texts.
    void fill(const QList<std::pair<const char*, QString>>& fields)
    {
        // The defaults tick all ten chkUse boxes, so they are all cleared first; otherwise
        // untouched defaults would also be sent.
        for (QCheckBox* c : page->findChildren<QCheckBox*>())
            if (c->objectName().startsWith(QLatin1String("chkUse")))
                c->setChecked(false);
        for (const auto& [tag, text] : fields) {
            // The box and the edit share the tag in their names: "1075" fills edt1075 and ticks
            // chkUse1075.
            edit((QByteArray("edt") + tag).constData())->setText(text);
            box((QByteArray("chkUse") + tag).constData())->setChecked(true);
        }
    }
    // An open receipt with one item; its tags after the page's buttons, closed.
    void openWithItem()
    {
        registerAndOpenShift();
        TDriver& D = Driver();
        // The receipt is opened with type 0, then CheckType is set again for the operation's own
        // fields.
        D.setCheckType(0);
        QCOMPARE(D.OpenCheck(), 0);
        D.setCheckType(1);
        // Price 10 at quantity 1 gives an item of 10 units, which the Summ1 of 10 in closeAndRead
        // pays exactly.
        D.setPrice(zelmor::Currency::fromUnits(10));
        D.setQuantity(1);
        D.setTax1(4);
        D.setPaymentTypeSign(4);
        D.setPaymentItemSign(1);
        D.setStringForPrinting(QStringLiteral("Товар"));
        QCOMPARE(D.FNOperation(), 0);
        // registerAndOpenShift already emptied the log, but opening the receipt and adding the
        // item log calls again; clearing here leaves sent() with only the page's calls.
        device()->clearCommandLog();
    }
    QStringList closeAndRead(std::initializer_list<int> tags)
    {
        TDriver& D = Driver();
        D.setSumm1(zelmor::Currency::fromUnits(10));
        D.setTaxType(1);
        // QCOMPARE ends with a plain return, which cannot compile in a function returning
        // QStringList; the void lambda gives it one. On failure the lambda returns but reading
        // still follows.
        [&] { QCOMPARE(D.FNCloseCheckEx(), 0); }();
        // The number the driver holds after the close is used to read back the receipt just
        // closed.
        return only(documentTags(D.DocumentNumber()), tags);
    }

private Q_SLOTS:
    void initTestCase()
    {
        lease = holdDevice();
        // The messages are collected instead of shown, so a test never waits on a dialog.
        SetErrorHandler([this](QWidget*, const QString& m) { errors << m; });
    }
    void init()
    {
        freshState(errors);
        device()->setProfile(QStringLiteral("fn"));
        device()->clearCommandLog();
        // The log is cleared before the page is built, so anything its constructor sent would
        // appear in sent(); nothingToSend expects nothing there.
        page = std::make_unique<TfmFNAgent>();
    }
    void cleanup()
    {
        // The page is destroyed before errors are checked, so a message raised while it closes is
        // counted too.
        page.reset();
        QVERIFY2(errors.isEmpty(), qPrintable(errors.join(u'\n')));
    }
    void cleanupTestCase() { FreeDriver(); }

    void defaults()
    {
        // Seven agent boxes, chkAgent0 to chkAgent6, all unticked at first.
        for (int i = 0; i < 7; ++i)
            QVERIFY(!box(QByteArray("chkAgent" + QByteArray::number(i)).constData())->isChecked());
        for (int tag : {1075, 1044, 1073, 1074, 1026, 1005, 1016, 1171, 1225, 1226})
            QVERIFY(box(QByteArray("chkUse" + QByteArray::number(tag)).constData())->isChecked());
        QVERIFY(child<QRadioButton>(page.get(), "rbTagsPosition")->isChecked());
        QCOMPARE(edit("edt1044")->maxLength(), 24);
        QCOMPARE(edit("edtSupplierINN")->maxLength(), 12);
    }

    void agentSign()
    {
        box("chkAgent2")->setChecked(true);
        box("chkAgent5")->setChecked(true);
        // Each chkAgentN adds bit N: 1 << 2 plus 1 << 5 is 4 + 32 = 36.
        QCOMPARE(int(page->GetAgentSign()), 36);
    }

    // Commas alone separate the items: blanks inside a phone stay, empty items go.
    void splitList_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("one") << "+79001112233" << QStringList{"+79001112233"};
        QTest::newRow("blanks inside") << "+7 900 111-22-33" << QStringList{"+7 900 111-22-33"};
        QTest::newRow("two, trimmed") << " 111 , 222 " << QStringList{"111", "222"};
        QTest::newRow("empty items") << ",111,, ,222," << QStringList{"111", "222"};
        // Quotes give no grouping: the comma inside them still splits.
        QTest::newRow("quotes are text") << "\"1,2\"" << QStringList{"\"1", "2\""};
        QTest::newRow("nothing") << "" << QStringList();
    }
    void splitList()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, items);
        // SplitList is static, so no device or open receipt is needed.
        QCOMPARE(TfmFNAgent::SplitList(text), items);
    }

    // Bound to the item: the sign, the agent composite in the fields' order, the supplier's INN
    // and composite.
    void positionMode()
    {
        openWithItem();
        box("chkAgent2")->setChecked(true);
        box("chkAgent5")->setChecked(true);
        // fill unticks 1044, 1073, 1074, 1005 and 1226, so the agent composite gets only 1075,
        // 1026 and 1016, and the supplier composite only 1171 and 1225.
        fill({{"1075", "+7 900 111-22-33, 84950000000"}, {"1026", "Оператор"}, {"1016", "7700000002"}, {"1171", "89001234567"},
              {"1225", "Поставщик"}});
        // fill unticked chkUse1226; ticking it again lets btnSendSupplierINN send edtSupplierINN
        // as tag 1226.
        box("chkUse1226")->setChecked(true);
        edit("edtSupplierINN")->setText(QStringLiteral("7700000003"));
        ok("btnSendAgentSign");
        ok("btnSendAgentData");
        ok("btnSendSupplierINN");
        ok("btnSendSupplierData");
        // One tag for the sign; a composite of four children, since the two phones become two 1075
        // tags; one tag for the INN; a composite of 1171 and 1225.
        QCOMPARE(sent(), codes({MethodId::FNSendTagOperation, MethodId::FNBeginSTLVTag, MethodId::FNAddTag, MethodId::FNAddTag,
                                MethodId::FNAddTag, MethodId::FNAddTag, MethodId::FNSendSTLVTagOperation, MethodId::FNSendTagOperation,
                                MethodId::FNBeginSTLVTag, MethodId::FNAddTag, MethodId::FNAddTag, MethodId::FNSendSTLVTagOperation}));
        // The INNs at their twelve characters.
        QCOMPARE(closeAndRead({1222, 1223, 1224, 1226}),
                 (QStringList{"1222=36", "1223", "  1075=+7 900 111-22-33", "  1075=84950000000", "  1026=Оператор", "  1016=7700000002  ",
                              "1226=7700000003  ", "1224", "  1171=89001234567", "  1225=Поставщик"}));
    }

    // Into the document: 1057, separate tags, and of the supplier only the phones.
    void documentMode()
    {
        openWithItem();
        // Switching mode disables the supplier's name and INN fields, as documentModeRule checks.
        child<QRadioButton>(page.get(), "rbTagsDocument")->click();
        box("chkAgent6")->setChecked(true);
        // "111,222" splits into two items, so two separate 1073 tags are sent.
        fill({{"1073", "111,222"}, {"1044", "Перевод"}, {"1171", "333"}, {"1225", "Поставщик"}});
        ok("btnSendAgentSign");
        ok("btnSendAgentData");
        ok("btnSendSupplierData");
        // Five plain tags: 1057, 1044, 1073 twice and 1171. The name 1225 is not sent, and
        // closeAndRead finds none though 1225 is among its numbers.
        QCOMPARE(sent(), codes({MethodId::FNSendTag, MethodId::FNSendTag, MethodId::FNSendTag, MethodId::FNSendTag, MethodId::FNSendTag}));
        // chkAgent6 alone gives 1 << 6 = 64, stored as 1057 rather than 1222.
        QCOMPARE(closeAndRead({1057, 1044, 1073, 1171, 1225}), (QStringList{"1057=64", "1044=Перевод", "1073=111", "1073=222", "1171=333"}));
    }

    // Nothing to send is no error and no call.
    void nothingToSend_data()
    {
        QTest::addColumn<bool>("document");
        QTest::addColumn<QByteArray>("button");
        QTest::newRow("agent data, item") << false << QByteArray("btnSendAgentData");
        QTest::newRow("agent data, document") << true << QByteArray("btnSendAgentData");
        QTest::newRow("supplier data, item") << false << QByteArray("btnSendSupplierData");
        QTest::newRow("supplier data, document") << true << QByteArray("btnSendSupplierData");
        // Only item mode is tried for the INN, because document mode disables that button.
        QTest::newRow("supplier INN") << false << QByteArray("btnSendSupplierINN");
    }
    void nothingToSend()
    {
        QFETCH(bool, document);
        QFETCH(QByteArray, button);
        // No receipt is open, so any call that went out would appear in sent(); cleanup checks
        // that no message was raised.
        if (document)
            child<QRadioButton>(page.get(), "rbTagsDocument")->click();
        // Ticked but empty fields send nothing either.
        edit("edt1075")->setText(QStringLiteral(" , "));
        click(page.get(), button.constData());
        QCOMPARE(sent(), QStringList());
    }

    // Document mode keeps the supplier's name and INN out of use, after an operation too.
    void documentModeRule()
    {
        auto* inn = child<QPushButton>(page.get(), "btnSendSupplierINN");
        QVERIFY(inn->isEnabled() && edit("edt1225")->isEnabled());
        child<QRadioButton>(page.get(), "rbTagsDocument")->click();
        QVERIFY(!inn->isEnabled());
        QVERIFY(!edit("edt1225")->isEnabled() && !box("chkUse1225")->isEnabled() && !edit("edtSupplierINN")->isEnabled());
        // The click comes with no receipt open, so it fails; the checks after it show that a
        // failed operation leaves the mode's rule in place.
        click(page.get(), "btnSendAgentSign");
        QVERIFY(Driver().ResultCode() != 0); // no document open
        QVERIFY(!inn->isEnabled());
        // Only the supplier's controls are disabled; the agent's data stays sendable in document
        // mode.
        QVERIFY(child<QPushButton>(page.get(), "btnSendAgentData")->isEnabled());
        child<QRadioButton>(page.get(), "rbTagsPosition")->click();
        QVERIFY(inn->isEnabled() && edit("edt1225")->isEnabled());
    }
};

QTEST_MAIN(TstFNAgent)
#include "tst_fnagent.moc"
