#ifndef QV_TEST_PHYSICAL_KEYS_H
#define QV_TEST_PHYSICAL_KEYS_H

#include <string>

typedef struct _XDisplay Display;

namespace qvtest {

// Keys pressed by place on the X server of $DISPLAY, as a player's finger
// does: an X keycode through XTest, which the layout in force turns into a
// letter. Also sets that server's layout (setxkbmap). Its connection keeps
// the server from resetting (and its layout with it) between clients.
class PhysicalKeys {
public:
    PhysicalKeys();
    ~PhysicalKeys();
    PhysicalKeys(const PhysicalKeys&) = delete;
    PhysicalKeys& operator=(const PhysicalKeys&) = delete;

    // Why keys cannot be sent here ("" when they can): no display, no
    // XTest, no setxkbmap.
    const std::string& missing() const { return why; }
    // "fr", "us dvorak": true once the server reports that layout.
    bool setLayout(const std::string& layout);
    void down(unsigned int keycode);
    void up(unsigned int keycode);

private:
    Display* display = nullptr;
    std::string why;
};

}  // namespace qvtest

#endif
