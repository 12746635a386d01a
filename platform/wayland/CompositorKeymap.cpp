#include "CompositorKeymap.h"

#include <wayland-client.h>

#include <cstring>
#include <sys/mman.h>
#include <unistd.h>

namespace nuvela::platform {

namespace {

struct Reading {
    wl_seat* seat = nullptr;
    wl_keyboard* keyboard = nullptr;
    std::optional<QByteArray> keymap;
};

void onGlobal(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    auto* reading = static_cast<Reading*>(data);
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && !reading->seat)
        reading->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
}

void onGlobalRemove(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener{onGlobal, onGlobalRemove};

void onKeymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size)
{
    auto* reading = static_cast<Reading*>(data);
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped != MAP_FAILED) {
            // Ended by a zero byte, which the text leaves out.
            reading->keymap =
                QByteArray(static_cast<const char*>(mapped), qstrnlen(static_cast<const char*>(mapped), size));
            munmap(mapped, size);
        }
    }
    close(fd);
}

void onEnter(void*, wl_keyboard*, uint32_t, wl_surface*, wl_array*) {}
void onLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {}
void onKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void onModifiers(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) {}

const wl_keyboard_listener keyboardListener{onKeymap, onEnter, onLeave, onKey, onModifiers, nullptr};

void onCapabilities(void* data, wl_seat* seat, uint32_t capabilities)
{
    auto* reading = static_cast<Reading*>(data);
    if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && !reading->keyboard) {
        reading->keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(reading->keyboard, &keyboardListener, reading);
    }
}

const wl_seat_listener seatListener{onCapabilities, nullptr};

} // namespace

std::optional<QByteArray> CompositorKeymap::read()
{
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return std::nullopt;
    Reading reading;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &reading);
    // The globals, then the seat's capabilities, then the keyboard's keymap: a round trip each.
    wl_display_roundtrip(display);
    if (reading.seat) {
        wl_seat_add_listener(reading.seat, &seatListener, &reading);
        wl_display_roundtrip(display);
        if (reading.keyboard)
            wl_display_roundtrip(display);
    }
    if (reading.keyboard)
        wl_keyboard_destroy(reading.keyboard);
    if (reading.seat)
        wl_seat_destroy(reading.seat);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return reading.keymap;
}

} // namespace nuvela::platform
