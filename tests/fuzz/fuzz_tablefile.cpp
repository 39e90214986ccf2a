// The table file reader: whatever the bytes, it ends; a file it accepts is written back to the
// same cells, and the numbers it accepts are ones a line may hold.
#include "zelmor/tablefile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace zelmor::tablefile;
    File file;
    QString error;
    if (!parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)), file, error)) {
        if (error.isEmpty())
            __builtin_trap();
        return 0;
    }
    File again;
    if (!parse(write(file), again, error) || again.model != file.model || again.description != file.description
        || again.cells.size() != file.cells.size())
        __builtin_trap();
    for (qsizetype i = 0; i < file.cells.size(); ++i) {
        const Cell &a = file.cells[i], &b = again.cells[i];
        if (a.table < 1 || a.table > MaxNumber || a.row < 1 || a.row > MaxNumber || a.field < 1 || a.field > MaxNumber)
            __builtin_trap();
        if (a.table != b.table || a.row != b.row || a.field != b.field || a.isString != b.isString || a.text != b.text
            || a.number != b.number)
            __builtin_trap();
    }
    return 0;
}
