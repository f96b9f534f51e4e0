// Declarations of the printer-document calls (gdi32) of the Windows API subset (see win32.h).
// A printer device context comes from PrintDlgA (PD_RETURNDC); its pages are drawn with
// the ordinary drawing calls between StartPage and EndPage.
#pragma once

#include "api/types.h"

struct DOCINFOA {
    int cbSize;          // sizeof(DOCINFOA)
    LPCSTR lpszDocName;  // the job's title in the print queue
    LPCSTR lpszOutput;   // a file to print into instead of the printer, or NULL
    LPCSTR lpszDatatype;
    DWORD fwType;
};
using LPDOCINFOA = DOCINFOA *;

#define SP_ERROR (-1)

// Starts a document on a printer device context: the job identifier (> 0) or SP_ERROR.
int WINAPI StartDocA(HDC hdc, const DOCINFOA *lpdi);
// Starts a fresh, blank page: > 0, or <= 0 on failure.
int WINAPI StartPage(HDC hdc);
// Ends the page being drawn: > 0, or <= 0 on failure.
int WINAPI EndPage(HDC hdc);
// Ends the document and hands its pages to the printer (or the output file): > 0, or <= 0.
int WINAPI EndDoc(HDC hdc);
// Drops the document: nothing of it is printed.
int WINAPI AbortDoc(HDC hdc);
