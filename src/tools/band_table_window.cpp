#include "tools/band_table_window.h"
#include "link/module1.h"

namespace BandTable {
void showForm12() {}
void init_send_str()
{
    Module1::RxLineMode = 1;
    Module1::RxLinePos = 0;
}
} // namespace BandTable
