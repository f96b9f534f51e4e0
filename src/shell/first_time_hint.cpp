#include "shell/first_time_hint.h"

#include "controls/bitmap_dialog.h"
#include "storage/initialization.h"

void ShowHintOnce(HWND owner, std::int32_t &flag, const char *background)
{
    if (flag == 0)
        return;
    RunBitmapDialog(owner, g_dialogDescriptions[0], HintDialogProc, background);
    flag = 0;
    CInitialization().SaveToFile();
}
