/* Asks the top-level window of a process to close, as a window manager's close command does:
 * a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW.
 * Usage: wmclose PID    (exit 0 sent, 2 no display, 3 no mapped window of that process) */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <stdlib.h>

/* Depth-first search from `window` for a window whose _NET_WM_PID property equals `pid` and that
   is viewable; returns 0 when nothing in the subtree matches or a tree query fails. */
static Window findWindow(Display* display, Window window, unsigned long pid, Atom pidAtom) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* value = NULL;
    /* Asks for one CARDINAL item; for 32-bit properties Xlib hands items back as unsigned long,
       which is why the value is read through that cast. */
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &value) == Success &&
        value) {
        const unsigned long owner = *(unsigned long*)value;
        XFree(value);
        XWindowAttributes attributes;
        /* A matching pid on a window that is not viewable does not end the search; it goes on into
           that window's children. */
        if (owner == pid && XGetWindowAttributes(display, window, &attributes) &&
            attributes.map_state == IsViewable)
            return window;
    }
    Window root, parent, *children = NULL;
    unsigned int n;
    if (!XQueryTree(display, window, &root, &parent, &children, &n))
        return 0;
    Window found = 0;
    /* The loop stops at the first match, so the first viewable window found in tree order wins. */
    for (unsigned int i = 0; i < n && !found; ++i)
        found = findWindow(display, children[i], pid, pidAtom);
    if (children)
        XFree(children);
    return found;
}

int main(int argc, char** argv) {
    if (argc != 2) {
        fprintf(stderr, "usage: wmclose PID\n");
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (!display)
        return 2;
    /* An argument that is not a number parses as 0. */
    const unsigned long pid = strtoul(argv[1], NULL, 10);
    const Window window = findWindow(display, DefaultRootWindow(display), pid,
                                     XInternAtom(display, "_NET_WM_PID", False));
    if (!window) {
        fprintf(stderr, "wmclose: no mapped window of process %lu\n", pid);
        XCloseDisplay(display);
        return 3;
    }
    XEvent event = {0};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    /* The protocol atom goes in the first data slot and a timestamp in the second, the layout
       WM_DELETE_WINDOW messages use. */
    event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    /* XCloseDisplay flushes the queued request, so the event still goes out without an explicit
       XFlush. */
    XCloseDisplay(display);
    return 0;
}
