// Built into every program of a sanitizer build (QV_SANITIZE) and nothing
// else: what the leak check at exit needs to check our memory for real.
#include <dlfcn.h>

#include <initializer_list>

namespace {

// Mesa unloads its software GL driver before the leak check at exit. The
// driver's globals, which still point at its own blocks, go with it, and
// its blocks are then reported as leaks of an unknown module that no
// suppression can name. Loaded once more here and never unloaded, it keeps
// them reachable, and nothing needs suppressing.
__attribute__((constructor)) void keepGlDriverLoaded() {
    for (const char* path : {"/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", "/usr/lib/dri/swrast_dri.so"}) {
        if (dlopen(path, RTLD_LAZY | RTLD_NODELETE) != nullptr) {
            return;
        }
    }
}

}  // namespace

// Read by the sanitizer runtime at start, before ASAN_OPTIONS, which still
// overrides it. The leak checker's tracer now and then dies with signal 11
// reading a bogus dynamic TLS range that libasan (GCC 12) recorded for the
// GL driver's thread-local block; not intercepting __tls_get_addr keeps it
// from recording one. Those blocks are heap blocks glibc allocated, still
// found and scanned as such.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
