/*
 * Polls every 50 ms on GTK's main loop until a visible print dialog has a printer selected, then
 * runs the action once and stops.
 */
#include "dialog_hook.h"

#include <utility>

DialogHook::DialogHook(std::function<void(GtkPrintUnixDialog *)> action)
    : m_action(std::move(action)), m_source(g_timeout_add(50, Poll, this)) {}

DialogHook::~DialogHook() {
    if (m_source != 0)
        g_source_remove(m_source);
}

gboolean DialogHook::Poll(gpointer self) {
    auto *hook = static_cast<DialogHook *>(self);
    GList *windows = gtk_window_list_toplevels();
    GtkPrintUnixDialog *shown = nullptr;
    for (GList *item = windows; item; item = item->next)
        if (GTK_IS_PRINT_UNIX_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data)) &&
            gtk_print_unix_dialog_get_selected_printer(GTK_PRINT_UNIX_DIALOG(item->data)))
            shown = GTK_PRINT_UNIX_DIALOG(item->data);
    g_list_free(windows);
    if (!shown)
        return G_SOURCE_CONTINUE;
    // Cleared before the action runs: returning G_SOURCE_REMOVE ends the timer, so the destructor
    // must not remove it again.
    hook->m_source = 0;
    hook->m_action(shown);
    return G_SOURCE_REMOVE;
}
