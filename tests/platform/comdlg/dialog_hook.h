// Acts on the Print dialog from inside its own loop, as a user would with the mouse: the
// action runs on GTK's main context once the dialog shows a printer, and answers it.
#pragma once

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <functional>

class DialogHook {
public:
    explicit DialogHook(std::function<void(GtkPrintUnixDialog *)> action);
    ~DialogHook();
    DialogHook(const DialogHook &) = delete;
    DialogHook &operator=(const DialogHook &) = delete;

    // Whether the action has run.
    bool Ran() const { return m_source == 0; }

private:
    static gboolean Poll(gpointer self);

    std::function<void(GtkPrintUnixDialog *)> m_action;
    guint m_source = 0;
};
