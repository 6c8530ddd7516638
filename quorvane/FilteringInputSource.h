#ifndef QV_FILTERING_INPUT_SOURCE_H
#define QV_FILTERING_INPUT_SOURCE_H

#include <deque>
#include <utility>

#include <quorvane/InputSource.h>

namespace qv {

/// A source over another that may keep some of its events for itself and
/// hand out events of its own making first: the base of the desktop controls
/// and the gamepad. Held keys, buttons, the mouse and where keys sit pass
/// through unless a derived source says otherwise.
class FilteringInputSource : public InputSource {
public:
    /// A source over inner.
    explicit FilteringInputSource(InputSource& inner);

    bool pollEvent(sf::Event& event) override;
    bool isKeyPressed(sf::Keyboard::Key key) override { return inner.isKeyPressed(key); }
    bool isButtonPressed(sf::Mouse::Button button) override { return inner.isButtonPressed(button); }
    sf::Vector2i mousePosition() override { return inner.mousePosition(); }
    /// The inner source's answer for what it gave; for a key event of this
    /// source's making, the place it was given with.
    KeyCode positionOf(const sf::Event& given) override;
    KeyCode heldPositionOf(sf::Keyboard::Key key) override { return inner.heldPositionOf(key); }

protected:
    /// True when the inner source's event is not to be passed on as it came.
    virtual bool take(const sf::Event& event) = 0;
    /// Called each time the inner source runs dry: what is given then is
    /// handed out before the pass ends.
    virtual void drained() {}
    /// Handed out before the next inner event; a key event at the place
    /// where a US keyboard has that key, or at position.
    ///@{
    void give(const sf::Event& event);
    void give(const sf::Event& event, KeyCode position) { madeUp.emplace_back(event, position); }
    ///@}

    /// The source filtered.
    InputSource& inner;

private:
    std::deque<std::pair<sf::Event, KeyCode>> madeUp;
    // Whether the event last handed out was of this source's making, and where its key sat.
    bool lastMadeUp = false;
    KeyCode lastPosition = KeyCode::UndefinedKey;
};

}  // namespace qv

#endif
