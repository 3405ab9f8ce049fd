// The option drop-downs and their indexes.
#pragma once
#include <QString>

namespace Options {
extern QString ChCntList[26];
extern QString StepList[11];
void install();
void init_chcnt_list();
void init_step_list();
} // namespace Options
