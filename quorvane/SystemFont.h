#ifndef QV_SYSTEM_FONT_H
#define QV_SYSTEM_FONT_H

#include <string>

namespace qv {

/// The font the engine is drawn with by default, as the system installs it:
/// DejaVu Sans Mono Bold, from Debian's fonts-dejavu-core (which
/// libquorvane-dev depends on). A game may ship its own and name it with
/// GraphicsManager::setFontFile instead.
class SystemFont {
public:
    /// Where fonts-dejavu-core puts it.
    static constexpr const char* DEBIAN_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";
    /// The installed font's path; "" when it is not there.
    static std::string path();
};

}  // namespace qv

#endif
