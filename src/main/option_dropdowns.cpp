#include "main/option_dropdowns.h"

namespace Options {
QString ChCntList[26];
QString StepList[11];
void install() {}
void init_chcnt_list()
{
    for (int i = 0; i < 25; ++i)
        ChCntList[i] = QString::number(i + 1);
}
void init_step_list()
{
    for (int i = 0; i < 9; ++i)
        StepList[i] = QString::number((i + 1) * 100);
}
} // namespace Options
