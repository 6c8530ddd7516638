#ifndef QV_FOCUS_MERGE_H
#define QV_FOCUS_MERGE_H

#include <quorvane/FilteringInputSource.h>

namespace qv {

/// The window's focus changes told once a pass, at its end, as the one
/// change they made: a loss regained in the same pass (what a window made
/// anew sends at the fullscreen switch) is no change at all, and a "gained"
/// is told only after a loss was. The bottom of the input stack, so that
/// every layer above hears the same losses, each once.
class FocusMerge : public FilteringInputSource {
public:
    /// Merges what inner gives; the window counts as focused until told not.
    explicit FocusMerge(InputSource& inner);

protected:
    /// True for a focus change: kept until the pass ends.
    bool take(const sf::Event& event) override;
    void drained() override;

private:
    // The focus as the window last said it, and as the layers above last heard it.
    bool focused = true;
    bool told = true;
};

}  // namespace qv

#endif
