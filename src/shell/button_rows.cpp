/*
 * Holds the fixed layout of the start and album screens as four tables, searched by id or walked
 * row by row. Each row starts with a null window handle, so a lookup made before its button is
 * created yields null. Drawing code subtracts a table's first id to get a picture index, so a
 * row's id, not its position, decides its picture.
 */
#include "shell/button_rows.h"

ButtonRow g_startButtonRows[kStartButtons] = {
    {nullptr, 1000, 450, 538, 124, 50},
};

// The page label is drawn at x 414, exactly where the previous-page button ends (350 + 64).
ButtonRow g_commandButtonRows[kCommandButtons] = {
    {nullptr, 1001, 13, 20, 128, 50},  // quit
    {nullptr, 1002, 885, 15, 64, 60},  // print
    {nullptr, 1003, 416, 15, 64, 60},  // clear the page
    {nullptr, 1004, 481, 15, 64, 60},  // flip tool
    {nullptr, 1005, 546, 15, 64, 60},  // remove tool
    {nullptr, 1006, 951, 15, 64, 60},  // information
    {nullptr, 1007, 350, 694, 64, 60}, // previous page
    {nullptr, 1008, 609, 694, 64, 60}, // next page
};

// Columns step by 65 pixels; the break between 345 and 619 leaves room for the clear, flip and
// remove buttons, which span 416 to 610.
ButtonRow g_tabButtonRows[kTabButtons] = {
    {nullptr, 1009, 150, 9, 60, 65}, {nullptr, 1010, 215, 9, 60, 65}, {nullptr, 1011, 280, 9, 60, 65},
    {nullptr, 1012, 345, 9, 60, 65}, {nullptr, 1013, 619, 9, 60, 65}, {nullptr, 1014, 684, 9, 60, 65},
    {nullptr, 1015, 749, 9, 60, 65}, {nullptr, 1016, 814, 9, 60, 65},
};

// Down the left edge, along the bottom and up the right edge.
ButtonRow g_paletteButtonRows[kPaletteButtons] = {
    {nullptr, 1017, 15, 109, 60, 60},  {nullptr, 1018, 15, 174, 60, 60},  {nullptr, 1019, 15, 239, 60, 60},
    {nullptr, 1020, 15, 304, 60, 60},  {nullptr, 1021, 15, 369, 60, 60},  {nullptr, 1022, 15, 434, 60, 60},
    {nullptr, 1023, 15, 499, 60, 60},  {nullptr, 1024, 15, 564, 60, 60},  {nullptr, 1025, 15, 629, 60, 60},
    {nullptr, 1026, 15, 694, 60, 60},  {nullptr, 1027, 80, 694, 60, 60},  {nullptr, 1028, 145, 694, 60, 60},
    {nullptr, 1029, 210, 694, 60, 60}, {nullptr, 1030, 275, 694, 60, 60}, {nullptr, 1031, 689, 694, 60, 60},
    {nullptr, 1032, 754, 694, 60, 60}, {nullptr, 1033, 819, 694, 60, 60}, {nullptr, 1034, 884, 694, 60, 60},
    {nullptr, 1035, 949, 694, 60, 60}, {nullptr, 1036, 949, 629, 60, 60}, {nullptr, 1037, 949, 564, 60, 60},
    {nullptr, 1038, 949, 499, 60, 60}, {nullptr, 1039, 949, 434, 60, 60}, {nullptr, 1040, 949, 369, 60, 60},
    {nullptr, 1041, 949, 304, 60, 60}, {nullptr, 1042, 949, 239, 60, 60}, {nullptr, 1043, 949, 174, 60, 60},
    {nullptr, 1044, 949, 109, 60, 60},
};
