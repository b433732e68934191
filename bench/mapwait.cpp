// Starts a program and prints the milliseconds from its start until the window
// manager lists a window of that title (_NET_CLIENT_LIST on the root window),
// then ends the program. Exits 1 if no such window is listed within 20 s.
//   mapwait TITLE PROGRAM [ARGS...]
#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

xcb_atom_t Atom(xcb_connection_t *c, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(reply);
    return atom;
}

std::vector<char> Property(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    std::vector<char> data;
    xcb_get_property_reply_t *reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, 1 << 16), nullptr);
    if (reply) {
        const char *bytes = static_cast<const char *>(xcb_get_property_value(reply));
        data.assign(bytes, bytes + xcb_get_property_value_length(reply));
        free(reply);
    }
    return data;
}

struct Atoms {
    xcb_atom_t clientList, name, utf8;
};

bool Listed(xcb_connection_t *c, xcb_window_t root, const Atoms &a, const std::string &title)
{
    const std::vector<char> list = Property(c, root, a.clientList, XCB_ATOM_WINDOW);
    const auto *windows = reinterpret_cast<const xcb_window_t *>(list.data());
    for (size_t i = 0; i < list.size() / sizeof(xcb_window_t); ++i) {
        const std::vector<char> name = Property(c, windows[i], a.name, a.utf8);
        if (std::string(name.begin(), name.end()) == title)
            return true;
        const std::vector<char> plain = Property(c, windows[i], XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
        if (std::string(plain.begin(), plain.end()) == title)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TITLE PROGRAM [ARGS...]\n", argv[0]);
        return 2;
    }
    xcb_connection_t *c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "mapwait: no X display\n");
        return 2;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const Atoms atoms{Atom(c, "_NET_CLIENT_LIST"), Atom(c, "_NET_WM_NAME"), Atom(c, "UTF8_STRING")};
    // Told of every change of the root's properties, so the wait is on events, not a poll.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    const std::string title = argv[1];
    int status = 1;
    const int fd = xcb_get_file_descriptor(c);
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
        if (Listed(c, root, atoms, title)) {
            const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
            std::printf("%.1f\n", took.count());
            status = 0;
            break;
        }
        // The list changes with a root property; a new window's title arrives on the
        // window itself, so the wait also ends after 5 ms to read the titles again.
        fd_set read;
        FD_ZERO(&read);
        FD_SET(fd, &read);
        timeval wait{0, 5000};
        select(fd + 1, &read, nullptr, nullptr, &wait);
        while (xcb_generic_event_t *event = xcb_poll_for_event(c))
            free(event);
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    xcb_disconnect(c);
    return status;
}
