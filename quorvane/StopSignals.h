#ifndef QV_STOP_SIGNALS_H
#define QV_STOP_SIGNALS_H

namespace qv {

/// SIGTERM, SIGINT and SIGHUP (a logout, Ctrl+C, kill) end the game as
/// closing its window does: the handler only notes the signal, and the frame
/// loop ends after the frame it is in, so that the game shuts down in order
/// (a recording gets its end line, the log its last lines). A second signal
/// of the same kind ends the program at once, as it would without these.
class StopSignals {
public:
    /// Catches the three from now on, but for one ignored already (nohup).
    static void install();
    /// The first of them caught since install, 0 for none.
    static int caught();
    /// Forgets what was caught (a test's next game).
    static void forget();
};

}  // namespace qv

#endif
