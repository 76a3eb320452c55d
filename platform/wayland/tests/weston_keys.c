/* A weston module for the native Wayland cases: it gives the compositor a
 * seat with a keyboard (the compositor's keymap: the default us layout) and
 * presses and releases the keys that a test writes, one Linux key code
 * (linux/input-event-codes.h) a line, to the FIFO that QUORVEL_WESTON_KEYS
 * names; a line "close" asks the focused toplevel to close, as a window's
 * close button does, a line "names" logs the focused toplevel's app_id
 * and title ("quorvel keys: press N: app_id 'ID' title 'TITLE'"), and a line
 * "shoot PATH" writes what the first output shows after its next repaint to
 * PATH as a PPM (P6, rows top down), as weston's screenshooter reads it. Weston 10 as Debian ships it has no virtual-keyboard protocol and
 * no test module; headless it has no seat at all. After each key it sends
 * the clients what is queued for them, then logs "quorvel keys: press N:"
 * (N counts the lines from 1): a test that has read that line in weston's
 * log knows that the key events are in the client's socket.
 *   weston --modules=/path/to/quorvel-weston-keys.so
 * The focus is the compositor's: weston's desktop shell gives the keyboard
 * to the toplevel it maps. A key pressed while no surface has the focus
 * goes to the surface of the topmost view. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#include <libweston-desktop/libweston-desktop.h>
#include <libweston/libweston.h>
#include <wayland-server-core.h>

/* Exported by libweston 10 but declared only in its private headers. */
void weston_seat_init(struct weston_seat *seat, struct weston_compositor *ec, const char *seat_name);
int weston_seat_init_keyboard(struct weston_seat *seat, struct xkb_keymap *keymap);
void weston_seat_release(struct weston_seat *seat);
void notify_key(struct weston_seat *seat, const struct timespec *time, uint32_t key,
                enum wl_keyboard_key_state state, enum weston_key_state_update update_state);
void weston_output_disable_planes_incr(struct weston_output *output);
void weston_output_disable_planes_decr(struct weston_output *output);
void weston_output_damage(struct weston_output *output);

struct keys {
    struct weston_compositor *compositor;
    struct weston_seat seat;
    struct wl_event_source *source;
    struct wl_listener destroy;
    int fifo;
    unsigned long presses;
    char line[4096];
    size_t length;
};

/* The surface with the keyboard's focus, given to the topmost view's first
 * if no surface has it; NULL if there is no view. */
static struct weston_surface *focus(struct keys *keys) {
    struct weston_keyboard *keyboard = weston_seat_get_keyboard(&keys->seat);
    if (keyboard && !keyboard->focus && !wl_list_empty(&keys->compositor->view_list)) {
        struct weston_view *top = wl_container_of(keys->compositor->view_list.next, top, link);
        weston_seat_set_keyboard_focus(&keys->seat, top->surface);
    }
    return keyboard ? keyboard->focus : NULL;
}

static void done(struct keys *keys, const char *what) {
    wl_display_flush_clients(keys->compositor->wl_display);
    weston_log("quorvel keys: press %lu: %s\n", ++keys->presses, what);
}

static void close_focused(struct keys *keys) {
    struct weston_surface *surface = focus(keys);
    if (surface && weston_surface_is_desktop_surface(surface))
        weston_desktop_surface_close(weston_surface_get_desktop_surface(surface));
    else
        weston_log("quorvel keys: no toplevel to close\n");
    done(keys, "close");
}

static void log_names(struct keys *keys) {
    struct weston_surface *surface = focus(keys);
    struct weston_desktop_surface *toplevel =
        surface && weston_surface_is_desktop_surface(surface) ? weston_surface_get_desktop_surface(surface) : NULL;
    const char *id = toplevel ? weston_desktop_surface_get_app_id(toplevel) : NULL;
    const char *title = toplevel ? weston_desktop_surface_get_title(toplevel) : NULL;
    weston_log("quorvel keys: press %lu: app_id '%s' title '%s'\n", ++keys->presses, id ? id : "(none)",
               title ? title : "(none)");
}

struct shot {
    struct keys *keys;
    struct weston_output *output;
    struct wl_listener frame;
    char path[4096];
};

/* A pixel of the renderer's read format as red, green and blue. */
static void to_rgb(pixman_format_code_t format, uint32_t pixel, unsigned char *rgb) {
    const int bgr = PIXMAN_FORMAT_TYPE(format) == PIXMAN_TYPE_ABGR;
    rgb[0] = (unsigned char)(bgr ? pixel : pixel >> 16);
    rgb[1] = (unsigned char)(pixel >> 8);
    rgb[2] = (unsigned char)(bgr ? pixel >> 16 : pixel);
}

static void shot_taken(struct wl_listener *listener, void *data) {
    struct shot *shot = wl_container_of(listener, shot, frame);
    struct weston_compositor *compositor = shot->keys->compositor;
    const int width = shot->output->current_mode->width, height = shot->output->current_mode->height;
    const int flipped = (compositor->capabilities & WESTON_CAP_CAPTURE_YFLIP) != 0;
    uint32_t *pixels = malloc((size_t)width * (size_t)height * 4);
    unsigned char *row = malloc((size_t)width * 3);
    FILE *out = fopen(shot->path, "wb");
    (void)data;
    wl_list_remove(&shot->frame.link);
    weston_output_disable_planes_decr(shot->output);
    if (pixels && row && out &&
        compositor->renderer->read_pixels(shot->output, compositor->read_format, pixels, 0, 0, (uint32_t)width,
                                          (uint32_t)height) == 0) {
        fprintf(out, "P6\n%d %d\n255\n", width, height);
        for (int y = 0; y < height; ++y) {
            const uint32_t *source = pixels + (size_t)(flipped ? height - 1 - y : y) * (size_t)width;
            for (int x = 0; x < width; ++x) to_rgb(compositor->read_format, source[x], row + 3 * x);
            fwrite(row, 3, (size_t)width, out);
        }
        done(shot->keys, fclose(out) == 0 ? "shot" : "shot failed");
    } else {
        if (out) fclose(out);
        done(shot->keys, "shot failed");
    }
    free(row);
    free(pixels);
    free(shot);
}

static void shoot(struct keys *keys, const char *path) {
    struct shot *shot = calloc(1, sizeof *shot);
    if (!shot || wl_list_empty(&keys->compositor->output_list)) {
        free(shot);
        done(keys, "shot failed");
        return;
    }
    shot->keys = keys;
    shot->output = wl_container_of(keys->compositor->output_list.next, shot->output, link);
    snprintf(shot->path, sizeof shot->path, "%s", path);
    shot->frame.notify = shot_taken;
    /* Every view drawn by the renderer, none on a plane of its own; a
     * repaint of the whole output. */
    weston_output_disable_planes_incr(shot->output);
    wl_signal_add(&shot->output->frame_signal, &shot->frame);
    weston_output_damage(shot->output);
}

static void press(struct keys *keys, uint32_t key) {
    struct timespec now;
    char what[32];
    focus(keys);
    weston_compositor_get_time(&now);
    notify_key(&keys->seat, &now, key, WL_KEYBOARD_KEY_STATE_PRESSED, STATE_UPDATE_AUTOMATIC);
    weston_compositor_get_time(&now);
    notify_key(&keys->seat, &now, key, WL_KEYBOARD_KEY_STATE_RELEASED, STATE_UPDATE_AUTOMATIC);
    snprintf(what, sizeof what, "key %u", (unsigned)key);
    done(keys, what);
}

static void end_line(struct keys *keys) {
    char *end = NULL;
    long key;
    keys->line[keys->length] = '\0';
    keys->length = 0;
    if (strcmp(keys->line, "close") == 0) {
        close_focused(keys);
        return;
    }
    if (strcmp(keys->line, "names") == 0) {
        log_names(keys);
        return;
    }
    if (strncmp(keys->line, "shoot ", 6) == 0) {
        shoot(keys, keys->line + 6);
        return;
    }
    key = strtol(keys->line, &end, 10);
    if (end == keys->line || key <= 0 || key > 0x2ff) {
        weston_log("quorvel keys: not a key code: '%s'\n", keys->line);
        return;
    }
    press(keys, (uint32_t)key);
}

static int fifo_readable(int fd, uint32_t mask, void *data) {
    struct keys *keys = data;
    char buffer[256];
    ssize_t got;
    (void)mask;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) {
        for (ssize_t i = 0; i < got; ++i) {
            if (buffer[i] == '\n')
                end_line(keys);
            else if (keys->length < sizeof keys->line - 1)
                keys->line[keys->length++] = buffer[i];
        }
    }
    return 0;
}

static void compositor_destroyed(struct wl_listener *listener, void *data) {
    struct keys *keys = wl_container_of(listener, keys, destroy);
    (void)data;
    wl_list_remove(&keys->destroy.link);
    wl_event_source_remove(keys->source);
    close(keys->fifo);
    weston_seat_release(&keys->seat);
    free(keys);
}

WL_EXPORT int wet_module_init(struct weston_compositor *compositor, int *argc, char *argv[]) {
    const char *path = getenv("QUORVEL_WESTON_KEYS");
    struct keys *keys;
    (void)argc;
    (void)argv;
    if (!path || !*path) {
        weston_log("quorvel keys: QUORVEL_WESTON_KEYS names no FIFO\n");
        return -1;
    }
    keys = calloc(1, sizeof *keys);
    if (!keys) return -1;
    /* Read and write, so that the FIFO never reads as ended when a writer
     * closes it. */
    keys->fifo = open(path, O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (keys->fifo < 0) {
        weston_log("quorvel keys: cannot open %s: %s\n", path, strerror(errno));
        free(keys);
        return -1;
    }
    keys->compositor = compositor;
    weston_seat_init(&keys->seat, compositor, "quorvel-keys");
    if (weston_seat_init_keyboard(&keys->seat, NULL) < 0) {
        weston_log("quorvel keys: no keyboard\n");
        weston_seat_release(&keys->seat);
        close(keys->fifo);
        free(keys);
        return -1;
    }
    keys->source = wl_event_loop_add_fd(wl_display_get_event_loop(compositor->wl_display), keys->fifo,
                                        WL_EVENT_READABLE, fifo_readable, keys);
    keys->destroy.notify = compositor_destroyed;
    wl_signal_add(&compositor->destroy_signal, &keys->destroy);
    weston_log("quorvel keys: a seat with a keyboard, keys from %s\n", path);
    return 0;
}
