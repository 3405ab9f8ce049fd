#include "main/channel_grid.h"

namespace Grid {
void install() {}
void RESET_TEXT() {}
void RESET_FER() {}
void RESET_Ch_Sel() {}
void Show_Band() {}
void Show_Power() {}
void Form_DblClick() {}
} // namespace Grid
