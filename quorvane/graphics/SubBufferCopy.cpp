#include <quorvane/graphics/SubBufferCopy.h>

#include <cstring>

// Last: Xlib's macros would clash with other headers.
#include <GL/glx.h>

namespace qv {
namespace platform {

namespace {

using CopySubBuffer = void (*)(::Display*, GLXDrawable, int, int, int, int);

// Set by the handler while a copy is being checked. One thread draws.
bool refused = false;

int noteRefusal(::Display*, XErrorEvent*) {
    refused = true;
    return 0;
}

// True when the space-separated list names the extension exactly.
bool listed(const char* list, const char* name) {
    const std::size_t length = std::strlen(name);
    for (const char* at = list; at != nullptr && (at = std::strstr(at, name)) != nullptr; at += length) {
        const bool starts = at == list || at[-1] == ' ';
        const bool ends = at[length] == ' ' || at[length] == '\0';
        if (starts && ends) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool SubBufferCopy::find() {
    call = nullptr;
    ::Display* display = glXGetCurrentDisplay();
    if (display == nullptr || glXGetCurrentDrawable() == 0) {
        return false;
    }
    const char* extensions = glXQueryExtensionsString(display, DefaultScreen(display));
    if (!listed(extensions, "GLX_MESA_copy_sub_buffer")) {
        return false;
    }
    call = glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCopySubBufferMESA"));
    return call != nullptr;
}

bool SubBufferCopy::copy(int x, int y, int width, int height) const {
    if (call == nullptr || width <= 0 || height <= 0) {
        return call != nullptr;
    }
    ::Display* display = glXGetCurrentDisplay();
    const GLXDrawable drawable = glXGetCurrentDrawable();
    if (display == nullptr || drawable == 0) {
        return false;
    }
    // Xlib's own handler would end the program. The sync makes the server
    // answer before the handler goes back.
    refused = false;
    int (*previous)(::Display*, XErrorEvent*) = XSetErrorHandler(noteRefusal);
    reinterpret_cast<CopySubBuffer>(call)(display, drawable, x, y, width, height);
    XSync(display, False);
    XSetErrorHandler(previous);
    return !refused;
}

}  // namespace platform
}  // namespace qv
