/*
 * Builds the page catalogue of the driver test bench as an ordered list of groups, each holding a
 * title, a flag and the page types shown under it. Each group is a braced triple: a title string,
 * a boolean, and a list of PageOf<T>() entries, one for each page form type. QT_TRANSLATE_NOOP
 * hands back its source text unchanged and only marks it for the "brentatest" translation context,
 * so the title is translated later, where it is displayed. The order of groups and of pages within
 * a group is the order of this list.
 */
#include "apps/brentatest/catalogue.h"
#include "pages/connect/cashcore.h"
#include "pages/connect/command.h"
#include "pages/connect/connection.h"
#include "pages/connect/connectiontest.h"
#include "pages/connect/devicestatus.h"
#include "pages/connect/extendedservice.h"
#include "pages/connect/finddevice.h"
#include "pages/connect/fullstatus.h"
#include "pages/connect/ibmprinter.h"
#include "pages/connect/logicdevice.h"
#include "pages/connect/presenter.h"
#include "pages/connect/payman.h"
#include "pages/connect/printserver.h"
#include "pages/connect/receipttest.h"
#include "pages/connect/zurezodeved.h"
#include "pages/db/db.h"
#include "pages/db/dbsession.h"
#include "pages/device/cashtotalizer.h"
#include "pages/device/font.h"
#include "pages/device/loader.h"
#include "pages/device/nonclearablesumm.h"
#include "pages/device/table.h"
#include "pages/device/totalizers.h"
#include "pages/device/wares.h"
#include "pages/device/worktotalizer.h"
#include "pages/fn/fn.h"
#include "pages/fn/fnarchive.h"
#include "pages/fn/fndata.h"
#include "pages/fn/fnofd.h"
#include "pages/fn/fnfiscalization.h"
#include "pages/fn/minimizeef.h"
#include "pages/fn/rnm.h"
#include "pages/print/pdf417.h"
#include "pages/print/print2dbarcode.h"
#include "pages/print/printattribute.h"
#include "pages/print/printbarcode.h"
#include "pages/print/printbarcodeprinter.h"
#include "pages/print/printbuffer.h"
#include "pages/print/printheader.h"
#include "pages/print/printimage.h"
#include "pages/print/printimage2.h"
#include "pages/print/printline.h"
#include "pages/print/printoperations.h"
#include "pages/print/printtest.h"
#include "pages/print/printtext.h"
#include "pages/print/testencoding.h"
#include "pages/print/reports.h"
#include "pages/service/authkey.h"
#include "pages/service/cashdrawer.h"
#include "pages/service/datetime.h"
#include "pages/service/firmwareupdate.h"
#include "pages/service/readdump.h"
#include "pages/service/reboot.h"
#include "pages/service/resetsettings.h"
#include "pages/service/sdcard.h"
#include "pages/service/taxofficer.h"
#include "pages/service/taxofficer2.h"
#include "pages/service/writeserial.h"
#include "pages/receipt/fnagent.h"
#include "pages/receipt/fncheckattributes.h"
#include "pages/receipt/fnoperation.h"
#include "pages/receipt/fnktn.h"
#include "pages/receipt/fnktn2.h"
#include "pages/receipt/fnoperation2.h"
#include "pages/receipt/fntag.h"
#include "pages/receipt/legacyreceipt.h"
#include "pages/receipt/printcheckattributeparams.h"
#include "pages/receipt/testmultireceipt.h"
#include "pages/receipt/testreceipt.h"

// The twelve groups in their order. Pages are added to their group, in place, as they are built.
QList<TCatalogueGroup> BrentatestCatalogue()
{
    // The braced list converts straight into QList<TCatalogueGroup>, one element per group. Adding
    // a page takes two steps: include its header above, then put PageOf<ItsType>() into the page
    // list of the group it belongs to. Moving the entry to another group or another position moves
    // the page in the same way. The flag is true for every group except the last one. That last
    // group's title is a plain literal rather than a QT_TRANSLATE_NOOP entry, so it is not
    // collected for translation under the "brentatest" context.
    return {
        {QT_TRANSLATE_NOOP("brentatest", "Состояние"), true, {PageOf<TfmDeviceStatus>(), PageOf<TfmFullStatus>()}},
        {QT_TRANSLATE_NOOP("brentatest", "ФН сервис"), true, {PageOf<TfmFN>(), PageOf<TfmFNFiscalization>(), PageOf<TfmFNData>(), PageOf<TfmFNOFD>(), PageOf<TfmFNArchive>(), PageOf<TfmRNM>()}},
        {QT_TRANSLATE_NOOP("brentatest", "ФН чеки (ФФД 1.05-1.2)"),
         true,
         {PageOf<TfmFNOperation>(), PageOf<TfmFNCheckAttributes>(), PageOf<TfmFNTag>(), PageOf<TfmFNOperation2>(), PageOf<TfmFNKTN>(), PageOf<TfmFNKTN2>(),
          PageOf<TfmFNAgent>()}},
        {QT_TRANSLATE_NOOP("brentatest", "Чеки (ФФД 1.0)"), true, {PageOf<TfmReceipt>(), PageOf<TfmTestReceipt>(), PageOf<TfmTestMultiReceipt>()}},
        {QT_TRANSLATE_NOOP("brentatest", "Отчеты"), true, {PageOf<TfmReports>()}},
        {QT_TRANSLATE_NOOP("brentatest", "Печать текста"),
         true,
         {PageOf<TfmPrintText>(), PageOf<TfmPrintHeader>(), PageOf<TfmPrintAttribute>(), PageOf<TfmPrintBuffer>(), PageOf<TfmPrintOperations>(), PageOf<TfmPrintTest>(),
          PageOf<TfmTestEncoding>()}},
        {QT_TRANSLATE_NOOP("brentatest", "Печать графики"), true, {PageOf<TfmPrintImage>(), PageOf<TfmPrintImage2>(), PageOf<TfmPrintBarcode>(), PageOf<TfmPrintBarcodePrinter>(), PageOf<TfmPrintLine>(),
          PageOf<Tfm2DBarcode>(), PageOf<TfmPDF417>()}},
        {QT_TRANSLATE_NOOP("brentatest", "Параметры устройства"), true, {PageOf<TfmTable>(), PageOf<TfmTotalizers>(), PageOf<TfmCashTotalizer>(), PageOf<TfmWorkTotalizer>(),
          PageOf<TfmFont>(), PageOf<TfmWares>(), PageOf<TfmLoader>(), PageOf<TfmNonClearableSumm>(), PageOf<TfmPrintCheckAttributeParams>(), PageOf<TfmMinimizeEF>()}},
        {QT_TRANSLATE_NOOP("brentatest", "Сервис"),
         true,
         {PageOf<TfmFirmwareUpdate>(), PageOf<TfmDateTime>(), PageOf<TfmWriteSerial>(), PageOf<TfmResetSettings>(), PageOf<TfmReadDump>(), PageOf<TfmCashDrawer>(), PageOf<TfmSDCard>(), PageOf<TfmTaxOfficer>(), PageOf<TfmTaxOfficer2>(), PageOf<TfmAuthKey>(),
          PageOf<TfmReboot>()}},
        {QT_TRANSLATE_NOOP("brentatest", "БД чеков"), true, {PageOf<TfmDB>(), PageOf<TfmDBSession>()}},
        {QT_TRANSLATE_NOOP("brentatest", "Прочее"),
         true,
         {PageOf<TfmExtendedService>(), PageOf<TfmConnectionTest>(), PageOf<TfmLogicDevice>(), PageOf<TfmFindDevice>(), PageOf<TfmPrintServer>(),
          PageOf<TfmZureZodeved>(), PageOf<TfmPresenter>(), PageOf<TfmIBMPrinter>(), PageOf<TfmCommand>(), PageOf<TfmCashCore>(), PageOf<TfmTest>(),
          PageOf<TfmConnection>()}},
        {"Vov Eradodi", false, {PageOf<TfmPayMan>()}},
    };
}
