/*
 * Runs the album's picture dialogs from one shared dialog description, with the background name
 * choosing the picture.
 */
#include "shell/first_time_hint.h"

#include "controls/bitmap_dialog.h"
#include "shell/anim_view.h"
#include "shell/app_objects.h"
#include "storage/initialization.h"

void ShowAlbumDialog(HWND owner, const char *background)
{
    g_animView.ReleaseMouse();
    RunBitmapDialog(owner, g_dialogDescriptions[0], HintDialogProc, background);
}

void ShowHintOnce(HWND owner, std::int32_t &flag, const char *background)
{
    if (flag == 0)
        return;
    ShowAlbumDialog(owner, background);
    // Cleared before the save, so the written options carry the 0.
    flag = 0;
    CInitialization().SaveToFile();
}
