/*
 * Defines the single page counter that the page document reads and turns.
 */
#include "page/page_counter.h"

CPageCounter g_pageCounter;
