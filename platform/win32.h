// The one include point for operating-system calls. The application includes this
// header and nothing else of the system: on Windows it brings the real headers, on
// other systems our own declarations of the same names, types and constants, which
// the layer under platform/ implements.
#pragma once

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <mmsystem.h>
#include <commdlg.h>
#include <ddraw.h>
#else
#include "api/types.h"
#include "api/kernel.h"
#include "api/gdi.h"
#include "api/user.h"
#include "api/user_controls.h"
#include "api/resources.h"
#include "api/mm.h"
#include "api/ddraw.h"
#include "api/comdlg.h"
#include "api/gdi_print.h"
#endif
