/* Milliseconds from the exec of a command to a window being mapped on the X server, whoever maps it:
 * an override-redirect window (a popup menu, which a window manager never frames) with -o, or else a
 * top-level frame. Unlike a watcher of the command's own windows, it sees a menu that an already
 * running program opens on the command's behalf.
 *
 *   MapWatch [-o] [-K] [-k CLOSE] -- CMD [ARG...]
 *     -o        wait for an override-redirect window instead of a framed one
 *     -K        end the command (SIGTERM) once the window is mapped
 *     -k CLOSE  afterwards run the shell command CLOSE until that window is unmapped
 *
 * Prints one line: the ms to the map, and the ms until the command itself had exited. */
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

static double now_ms(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

/* The next event within timeout ms, or NULL. */
static xcb_generic_event_t* next_event(xcb_connection_t* c, double deadline)
{
    for (;;) {
        xcb_generic_event_t* e = xcb_poll_for_event(c);
        if (e)
            return e;
        double left = deadline - now_ms();
        if (left <= 0 || xcb_connection_has_error(c))
            return NULL;
        struct pollfd p = {xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&p, 1, (int)left + 1);
    }
}

static int reap(pid_t pid, double deadline, double* exited)
{
    int status = 0;
    while (now_ms() < deadline) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            *exited = now_ms();
            return 1;
        }
        usleep(200);
    }
    return 0;
}

int main(int argc, char** argv)
{
    int override_redirect = 0, end_command = 0, opt;
    const char* close_command = NULL;
    while ((opt = getopt(argc, argv, "oKk:")) != -1) {
        if (opt == 'o')
            override_redirect = 1;
        else if (opt == 'K')
            end_command = 1;
        else if (opt == 'k')
            close_command = optarg;
        else
            return 2;
    }
    if (optind >= argc) {
        fprintf(stderr, "usage: MapWatch [-o] [-K] [-k CLOSE] -- CMD [ARG...]\n");
        return 2;
    }
    xcb_connection_t* c = xcb_connect(NULL, NULL);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "MapWatch: no X display\n");
        return 1;
    }
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), NULL));

    double* start = (double*)mmap(NULL, sizeof(double), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    pid_t pid = fork();
    if (pid == 0) {
        *start = now_ms();
        execvp(argv[optind], argv + optind);
        _exit(127);
    }

    double mapped = 0, exited = 0, deadline = now_ms() + 30000;
    xcb_window_t window = XCB_NONE;
    while (!mapped) {
        xcb_generic_event_t* e = next_event(c, deadline);
        if (!e)
            break;
        if ((e->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            xcb_map_notify_event_t* map = (xcb_map_notify_event_t*)e;
            if (!!map->override_redirect == override_redirect && map->event == root) {
                mapped = now_ms();
                window = map->window;
            }
        }
        free(e);
    }
    if (mapped && end_command)
        kill(pid, SIGTERM);
    if (!reap(pid, now_ms() + 10000, &exited)) {
        kill(pid, SIGKILL);
        waitpid(pid, NULL, 0);
    }
    if (!mapped) {
        fprintf(stderr, "MapWatch: no window mapped in 30 s\n");
        return 1;
    }
    printf("%.3f %.3f\n", mapped - *start, exited - *start);
    fflush(stdout);

    /* A menu may not have its keyboard yet when it is mapped: the close is tried again until it works. */
    for (int tries = 0; close_command; ++tries) {
        if (tries == 20) {
            fprintf(stderr, "MapWatch: the window stayed after \"%s\"\n", close_command);
            return 1;
        }
        if (system(close_command) != 0)
            return 1;
        int gone = 0;
        deadline = now_ms() + 500;
        while (!gone) {
            xcb_generic_event_t* e = next_event(c, deadline);
            if (!e)
                break;
            int type = e->response_type & 0x7f;
            gone = (type == XCB_UNMAP_NOTIFY && ((xcb_unmap_notify_event_t*)e)->window == window) ||
                   (type == XCB_DESTROY_NOTIFY && ((xcb_destroy_notify_event_t*)e)->window == window);
            free(e);
        }
        if (gone)
            break;
    }
    xcb_disconnect(c);
    return 0;
}
