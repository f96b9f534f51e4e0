/*
 * Defines the document and the null-initialised pointers the shell shares.
 */
#include "shell/app_objects.h"

#include "page/anim_doc.h"

CAnimDoc g_animDoc;
CScreen *g_pCurrentScreen = nullptr;
CApplication *g_pApplication = nullptr;
CPageWindow *g_pPageWindow = nullptr;
int g_active = 1;
